/*
 * Reads memory figures from sysconf, /proc/meminfo and the cgroup v2 files. AvailableMemoryBytes
 * takes the kernel's estimate, falls back to free pages, and then lowers the result to what the
 * memory group has left. Zero means that a source gave no figure, and the next one is then tried
 * or the limit left out.
 */
#include "platform/machine.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

namespace colvaro {

namespace {

// A file that cannot be opened gives an empty string, which LeadingNumber then refuses.
std::string SmallFile(const char* path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A whole number at the start of `text` after blanks; false without one.
bool LeadingNumber(std::string_view text, std::uint64_t& value) {
  const std::size_t at = text.find_first_not_of(" \t");
  if (at == std::string_view::npos) return false;
  const char* first = text.data() + at;
  return std::from_chars(first, text.data() + text.size(), value).ec == std::errc{};
}

// What the process's memory group (cgroup v2) still allows; 0 without a limit.
std::uint64_t GroupMemoryLeft() {
  std::uint64_t max = 0, current = 0;
  if (!LeadingNumber(SmallFile("/sys/fs/cgroup/memory.max"), max)) return 0;  // "max": no limit
  if (!LeadingNumber(SmallFile("/sys/fs/cgroup/memory.current"), current)) return 0;
  // A group at or over its limit gives 1, since 0 would read as no limit.
  return max > current ? max - current : 1;
}

}  // namespace

std::uint64_t PhysicalMemoryBytes() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

std::uint64_t MemAvailableFromMeminfo(std::string_view meminfo) {
  constexpr std::string_view kKey = "MemAvailable:";
  for (std::size_t at = 0; at < meminfo.size();) {
    const std::size_t end = std::min(meminfo.find('\n', at), meminfo.size());
    const std::string_view line = meminfo.substr(at, end - at);
    std::uint64_t kib = 0;
    // The line counts in KiB, and parsing stops before the unit: "MemAvailable: 2048 kB" gives
    // 2097152.
    if (line.starts_with(kKey) && LeadingNumber(line.substr(kKey.size()), kib)) return kib * 1024;
    at = end + 1;
  }
  return 0;
}

std::uint64_t AvailableMemoryBytes() {
  std::uint64_t bytes = MemAvailableFromMeminfo(SmallFile("/proc/meminfo"));
  if (bytes == 0) {
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) bytes = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
  }
  const std::uint64_t group = GroupMemoryLeft();
  // The test for bytes == 0 lets the group's figure stand alone when the system gave none.
  if (group != 0 && (bytes == 0 || group < bytes)) bytes = group;
  return bytes;
}

}  // namespace colvaro
