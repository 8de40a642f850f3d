// The error boxes the file operations show, and why a file failed in words.
#pragma once

#include <string>

#include "app/file_errors.h"  // FileErrorText, FailureReason

namespace colvaro {

// "Erreur" box (error icon): the file at `path` could not be written, and
// `reason` (when given) says why.
void ReportWriteFailure(const std::string& path, const std::string& reason = "");
// "Erreur" box (error icon): the picture at `path` could not be loaded, and
// `reason` (when given) says why.
void ReportLoadFailure(const std::string& path, const std::string& reason = "");

}  // namespace colvaro
