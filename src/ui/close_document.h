// Closing a document, and the quit question over every open one.
#pragma once

#include <string>

namespace colvaro {

// Command 298 (Ctrl+W): a save or export running ends first; with unsaved
// changes a Yes/No box asks; then the current document goes (the next one
// becomes current; closing the last leaves one new Untitled document), its
// recovery copy with it, and the window shows the one now current.
void CloseCurrentDocument();

// The quit question's text: the open documents with unsaved changes, one
// name a line, between its two texts (with one document open, the plain
// question); "" when none has any.
std::string UnsavedDocumentsQuestion();

}  // namespace colvaro
