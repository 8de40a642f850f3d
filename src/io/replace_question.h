// The question asked before a save or an export replaces a file that exists.
#pragma once

#include <string>

namespace colvaro {

// Save and Save As to `path` (with its extension): true when nothing that
// exists would be replaced, when the document is being saved over its own
// file, or when the painter agrees to replace the file.
bool ConfirmReplacingForSave(const std::string& path);
// An export to `path`: true when the file does not exist or the painter
// agrees to replace it.
bool ConfirmReplacingForExport(const std::string& path);

}  // namespace colvaro
