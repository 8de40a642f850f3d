// The File menu's document commands: the choosers, the questions and the
// boxes around saving and opening (the reading and writing is io/'s).
#pragma once

#include <cstddef>
#include <string>

#include "io/file_failure.h"

namespace colvaro {

// Command 22: a document with a file of its own is written there at once;
// one without asks for a path first (a .cvd, with its .ora beside it, or an .ora).
void SaveDocument();
// Command 30: always asks for a path, OpenRaster first.
void SaveDocumentAs();
void OpenDocument();  // command 21

// Opens `path` as a document of its own after the others, made current: an
// OpenRaster archive, or the .ora beside a .cvd. The documents open stay as
// they are; a file open already is made current instead. Bad files are
// reported in an "Erreur" box and change nothing. True when it was opened
// (or shown).
bool OpenDocumentFile(const std::string& path);

// The open document whose file `path` is (the same file by another path
// too), or DocumentCount() when none is.
std::size_t OpenDocumentIndex(const std::string& path);

// The question for every command that replaces the document: true when
// nothing is unsaved or the painter lets it go.
bool ConfirmDiscardChanges();

// Save and Save As to `path`: true when nothing that exists would be
// replaced, when the document is saved over its own file, or when the
// painter agrees. An export to `path`: true when no file is there or the
// painter agrees to replace it.
bool ConfirmReplacingForSave(const std::string& path);
bool ConfirmReplacingForExport(const std::string& path);

// The window's title after the document's name.
void SetDocumentTitle();

// "Erreur" box (error icon) for a file that failed.
void ShowFileFailure(const FileFailure& failure);

// Where a chooser starts: the document's folder, else the folder of the file
// last chosen, else "" (the working folder).
std::string ChooserFolder();
// The folder of a chosen `path` becomes the last one used.
void NoteChosenFolder(const std::string& path);
// The document's name as a chooser offers it: its file's name, or its name
// when it has no file; with its extension replaced by `extension` when given.
std::string OfferedName(const std::string& extension = "");

}  // namespace colvaro
