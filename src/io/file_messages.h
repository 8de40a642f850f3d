// The error boxes the file operations show.
#pragma once

#include <string>

namespace colvaro {

// "Erreur" box (error icon): the file at `path` could not be written.
void ReportWriteFailure(const std::string& path);
// "Erreur" box (error icon): the picture at `path` could not be loaded.
void ReportLoadFailure(const std::string& path);

}  // namespace colvaro
