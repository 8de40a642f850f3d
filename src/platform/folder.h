// Folder listing with a wildcard pattern.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace colvaro {

struct FolderEntry {
  std::string name;
  bool isDirectory = false;
};

// The entries of `folder` (a program path, "\" allowed) whose names match
// `pattern` ("*" any run, "?" one character), without regard to case.
// Empty optional when the folder cannot be listed.
std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder, const std::string& pattern);
bool WildcardMatch(const std::string& pattern, const std::string& name);  // without regard to case

}  // namespace colvaro
