// Reading a document file, and the document it replaces.
#pragma once

#include <string>

#include "io/file_failure.h"
#include "io/ora_format.h"

namespace colvaro {

// Reads `path`: an OpenRaster archive, or the .ora beside a .cvd, into `doc`
// (nothing of the document in use changes). False with `failure` saying why
// when the file is missing or bad. `oraPath` is the archive that was read.
bool ReadDocumentFile(const std::string& path, OraDocument& doc, std::string& oraPath, FileFailure& failure);

// The document read from `oraPath` replaces the one in use: it takes the
// file's name, and the file heads the recent list.
void TakeDocument(OraDocument doc, const std::string& oraPath);

}  // namespace colvaro
