// An OpenRaster document read from a file.
#pragma once

#include <string>

#include "io/ora_format.h"

namespace colvaro {

// Reads the file (a program path) and decodes it; `error` says what failed and
// why, in the interface's language where the reason is a common one. A file
// larger than the free memory is refused before it is read.
bool LoadOra(const std::string& path, OraDocument& out, std::string& error);

}  // namespace colvaro
