// Data paths as the program writes them ("txt\lang\eng.ini") on this system.
#pragma once

#include <string>

namespace colvaro {

// Turns "\" into "/" and, where a component does not exist with the exact
// case, finds it without regard to case (as the data folder names are written
// in mixed case in places). The result is a path to open on this system.
std::string NativePath(const std::string& programPath);

}  // namespace colvaro
