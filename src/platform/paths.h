// Data paths as the program writes them ("txt\lang\eng.ini") on this system.
#pragma once

#include <string>

namespace colvaro {

// Turns "\" into "/" and, where a component does not exist with the exact
// case, finds it without regard to case (as the data folder names are written
// in mixed case in places). The result is a path to open on this system.
// An absolute path of this system (a chooser's answer or a command-line
// argument) that exists as written, or that holds no "\", comes back as given.
std::string NativePath(const std::string& programPath);

// The folder relative program paths start from: the working folder until one
// is set ("" sets the working folder again). The installed program reads its
// shipped data from beside its binary, wherever it was started.
void SetDataFolder(const std::string& folder);
const std::string& DataFolder();

// True for an absolute path without "\": one of this system's own, never a
// program path.
bool IsSystemPath(const std::string& path);

}  // namespace colvaro
