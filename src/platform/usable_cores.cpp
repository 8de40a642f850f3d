/*
 * Combines two limits, the affinity mask and the control group quota, into one processor count.
 * QuotaCores turns each line of /proc/self/cgroup into a chain of folders, reads their quota files
 * as text and lets CoresFromQuota convert each one. Throughout, 0 means "no answer from here": a
 * file that can't be read becomes empty text, which fails to parse and so sets no limit.
 */
#include "platform/usable_cores.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace colvaro {
namespace {

std::string ReadSmallFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

bool ParseWhole(std::string_view s, long long& out) {
  s = Trimmed(s);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The number must fill the trimmed text, so "100000\n" passes while "100000 5" and empty text
  // fail.
  return ec == std::errc() && end == s.data() + s.size();
}

int AffinityCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  return CPU_COUNT(&set);
}

// The folder and its parents up to `root`: a parent's quota limits its children too.
std::vector<std::string> FolderAndParents(const std::string& root, std::string relative) {
  std::vector<std::string> folders;
  while (true) {
    folders.push_back(root + relative);
    if (relative.empty() || relative == "/") break;
    const auto slash = relative.find_last_of('/');
    // "/a/b" gives root/a/b, then root/a, then the root itself, whose empty remainder ends the
    // loop.
    relative = slash == std::string::npos ? std::string() : relative.substr(0, slash);
  }
  return folders;
}

// The smallest quota on the way from the process's control group to the root,
// in whole processors (0: none). Reads the unified hierarchy's cpu.max and the
// older cpu controller's cfs files.
int QuotaCores() {
  int cores = 0;
  const auto take = [&cores](int c) {
    // A 0 is skipped rather than compared, or one folder without a limit would erase the others:
    // 4, 0, 2 leaves 2.
    if (c > 0) cores = cores == 0 ? c : std::min(cores, c);
  };
  std::istringstream lines(ReadSmallFile("/proc/self/cgroup"));
  for (std::string line; std::getline(lines, line);) {
    // "id:controllers:path"
    const auto first = line.find(':');
    // Only the first two colons split the line, so a path may contain more.
    const auto second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    if (controllers.empty()) {
      for (const auto& folder : FolderAndParents("/sys/fs/cgroup", path)) {
        const std::string max = ReadSmallFile(folder + "/cpu.max");
        const auto space = max.find(' ');
        if (space != std::string::npos) take(CoresFromQuota(max.substr(0, space), max.substr(space + 1)));
      }
      continue;
    }
    std::istringstream names(controllers);
    for (std::string name; std::getline(names, name, ',');) {
      // The whole name must match, so "cpuacct" and "cpuset" are passed over.
      if (name != "cpu") continue;
      for (const char* mount : {"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct"}) {
        for (const auto& folder : FolderAndParents(mount, path)) {
          take(CoresFromQuota(ReadSmallFile(folder + "/cpu.cfs_quota_us"),
                              ReadSmallFile(folder + "/cpu.cfs_period_us")));
        }
      }
    }
  }
  return cores;
}

}  // namespace

int CoresFromQuota(std::string_view quota, std::string_view period) {
  long long q = 0, p = 0;
  if (Trimmed(quota) == "max" || !ParseWhole(quota, q) || !ParseWhole(period, p)) return 0;
  if (q <= 0 || p <= 0) return 0;
  // 150000 over 100000 gives 249999 / 100000 = 2. The cap is applied before the cast, so a huge
  // quota still fits an int.
  return static_cast<int>(std::min<long long>((q + p - 1) / p, 1 << 20));
}

int UsableCores() {
  int cores = AffinityCores();
  if (cores <= 0) cores = static_cast<int>(std::thread::hardware_concurrency());
  const int quota = QuotaCores();
  if (quota > 0) cores = std::min(cores, quota);
  // hardware_concurrency may itself return 0 when the count is unknown, hence the floor of 1.
  return std::max(1, cores);
}

}  // namespace colvaro
