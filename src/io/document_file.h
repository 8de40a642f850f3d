// The document description file (.cvd) and the window title.
#pragma once

#include <string>

namespace colvaro {

// The file chooser, then StartSave (io/save_job.h): the document as it is
// now, written while the painter goes on.
void SaveDocument();    // command 22: .cvd (with its .ora beside it) or .ora
void SaveDocumentAs();  // command 30: the same, OpenRaster first
void SetDocumentTitle();
// the document's name from the file part of `path` (at most 40 characters), and the title;
// `path` becomes the document's own file (its path).
void NameDocumentAfter(const std::string& path);
// the document's name = `name` cut to its first 40 characters, and the title; the
// document has no file of its own (path "").
void SetDocumentName(const std::string& name);

std::string DocumentFileText();  // the file's bytes for the present layer stack
// A path without extension gets `extension` (".cvd"); any other keeps its own.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

}  // namespace colvaro
