// Opening a document: the Open command and the file behind it.
#pragma once

#include <string>

namespace colvaro {

void OpenDocument();  // command 21

// Opens `path` in place of the document: an OpenRaster archive, or the .ora
// beside a .cvd. Reading comes first; the document is replaced only when the
// file is good and the painter lets unsaved changes go. Bad files are
// reported in an "Erreur" box and change nothing. True when it was opened.
bool OpenDocumentFile(const std::string& path);

// The rule of the quit question for every command that replaces the
// document: true when there is nothing unsaved or the painter lets it go.
bool ConfirmDiscardChanges();

}  // namespace colvaro
