#include "platform/paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/text.h"

namespace colvaro {
namespace {

namespace fs = std::filesystem;

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// The name of the entry of `folder` that equals `name` without regard to case
// (the smallest one if several do), or "" when there is none.
std::string FindNoCase(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) return {};
  std::string best;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::string entry = it->path().filename().string();
    if (EqualsNoCase(entry, name) && (best.empty() || entry < best)) best = std::move(entry);
  }
  return best;
}

std::string& DataFolderValue() {
  static std::string folder;
  return folder;
}

}  // namespace

void SetDataFolder(const std::string& folder) { DataFolderValue() = folder; }
const std::string& DataFolder() { return DataFolderValue(); }

bool IsSystemPath(const std::string& path) {
  return !path.empty() && path.front() == '/' && path.find('\\') == std::string::npos;
}

std::string NativePath(const std::string& programPath) {
  // An absolute path without "\" (a file chooser's answer, a command-line
  // argument) is this system's own, and so is one that exists as written; any
  // other absolute path is a program path too (a configured brush folder
  // followed by "\brush4.png").
  if (IsSystemPath(programPath)) return programPath;
  if (!programPath.empty() && programPath.front() == '/' && Exists(fs::path(programPath))) return programPath;

  std::string path = programPath;
  std::replace(path.begin(), path.end(), '\\', '/');

  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }

  // A relative path starts from the data folder when one is set.
  const bool fromData = !DataFolder().empty() && !path.empty() && path.front() != '/';
  std::string result = fromData ? DataFolder() + "/" : "";
  fs::path here = fromData ? fs::path(DataFolder()) : fs::path();  // the folder reached so far
  bool lookUp = true;                                              // false once a component is found neither way
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string part = parts[i];
    const bool last = i + 1 == parts.size();
    if (!part.empty() && part != "." && part != ".." && lookUp) {
      if (!Exists(here / part)) {
        std::string found = FindNoCase(here, part);
        if (found.empty()) {
          lookUp = false;
        } else {
          part = std::move(found);
        }
      }
    }
    if (i == 0 && part.empty()) here = "/";  // a leading "\" starts at the root
    if (!part.empty()) here /= part;
    result += part;
    if (!last) result += '/';
  }
  return result;
}

}  // namespace colvaro
