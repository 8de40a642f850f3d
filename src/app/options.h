// options.ini: the user's settings.
#pragma once

#include <string>

#include "document/document_limits.h"
#include "document/workspace.h"

namespace colvaro {

// The file's path: "options.ini" in the data folder, or the one in the
// user's settings folder (SetOptionsPath) for the installed program.
const std::string& OptionsPath();
void SetOptionsPath(const std::string& path);
void ReadOptions();  // "options.ini" into GlobalState
// GlobalState back into "options.ini". False when the file was there but its
// rewrite failed (a full disk, a read-only mount); a read-only file is left
// alone without a word, and a missing one is reported here. `errorNumber`
// says why a rewrite failed (as WriteFileAtomically).
bool WriteOptions(int* errorNumber = nullptr);
// The end of the run: options.ini and colvaro.ini written back; a failed
// rewrite of either (not a read-only file) shows the write-failure box once,
// with the reason.
void WriteSettingsAtExit();

// The document size read from the file is used only when both sides are in
// 1..kMaxDocumentSide; otherwise the current document becomes 2000 x 2000 and
// the result is true (the caller tells the user).
bool SanitizeDocumentSize();

}  // namespace colvaro
