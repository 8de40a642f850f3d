// The document description file (.cvd) and the window title.
#pragma once

#include <string>

namespace colvaro {

void SaveDocument();
void OpenDocument();
void SetDocumentTitle();

std::string DocumentFileText();  // the file's bytes for the present layer stack
// A path without extension gets `extension` (".cvd"); any other keeps its own.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

}  // namespace colvaro
