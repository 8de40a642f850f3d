// options.ini: the user's settings.
#pragma once

namespace colvaro {

void ReadOptions();   // "options.ini" into GlobalState
void WriteOptions();  // GlobalState back into "options.ini"

// Largest document side the program accepts from the settings file.
constexpr int kMaxDocumentSide = 8192;
// The document size read from the file is used only when both sides are in
// 1..kMaxDocumentSide; otherwise G().docWidth/docHeight become 2000 x 2000 and
// the result is true (the caller tells the user).
bool SanitizeDocumentSize();

}  // namespace colvaro
