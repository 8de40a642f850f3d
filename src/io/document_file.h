// The document description file (.cvd), the document's name and its file.
#pragma once

#include <string>

namespace colvaro {

class Document;

// The document's name from the file part of `path` (at most 40 characters);
// `path` becomes the document's own file (its path). The window's side shows
// the new title (ui/file_commands.h).
void NameDocumentAfter(const std::string& path);
// The document's name = `name` cut to its first 40 characters; the document
// has no file of its own (path "").
void SetDocumentName(const std::string& name);
// The same for any open document.
void NameDocumentAfter(Document& doc, const std::string& path);
void SetDocumentName(Document& doc, const std::string& name);
// The main window's title for the document: "Colvaro <version> - [<name>]".
std::string DocumentTitleText();

std::string DocumentFileText();  // the file's bytes for the present layer stack
// A path without extension gets `extension` (".cvd"); any other keeps its own.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

}  // namespace colvaro
