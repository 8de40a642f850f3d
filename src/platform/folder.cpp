#include "platform/folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "platform/text.h"

namespace colvaro {
namespace {

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Length of the UTF-8 character starting at name[i] (a stray byte counts as one).
std::size_t CharLength(const std::string& name, std::size_t i) {
  const auto b = static_cast<unsigned char>(name[i]);
  std::size_t n = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  n = std::min(n, name.size() - i);
  for (std::size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(name[i + k]) & 0xC0) != 0x80) return k;
  }
  return n;
}

}  // namespace

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  // "*.*" is the usual "every name", dotted or not.
  if (pattern == "*.*") return true;
  // Greedy match with one remembered star: linear in practice, never exponential.
  std::size_t p = 0, n = 0;
  std::size_t starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n += CharLength(name, n);
    } else if (p < pattern.size() && Fold(pattern[p]) == Fold(name[n])) {
      ++p;
      ++n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      starN += CharLength(name, starN);
      n = starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder, const std::string& pattern) {
  namespace fs = std::filesystem;
  const std::string native = NativePath(folder);
  const fs::path dir = native.empty() ? fs::path(".") : fs::path(native);
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return std::nullopt;
  std::vector<FolderEntry> entries;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return std::nullopt;
    std::string name = it->path().filename().string();
    if (!WildcardMatch(pattern, name)) continue;
    std::error_code typeError;
    entries.push_back({std::move(name), it->is_directory(typeError)});
  }
  // A stable order whatever the file system hands out: by name, without case first.
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
    const std::string la = ToLowerAscii(a.name), lb = ToLowerAscii(b.name);
    return la != lb ? la < lb : a.name < b.name;
  });
  return entries;
}

}  // namespace colvaro
