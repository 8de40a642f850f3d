// Which file a save or an export would replace (the window's side asks first).
#pragma once

#include <string>

namespace colvaro {

// Save and Save As to `path` (with its extension) of a document whose own
// file is `ownPath` ("" for none): the first existing file the save would
// write over, or "" when it replaces nothing or only the document's own file.
std::string FileReplacedBySave(const std::string& path, const std::string& ownPath);
// An export to `path`: `path` when that file exists, otherwise "".
std::string FileReplacedByExport(const std::string& path);

}  // namespace colvaro
