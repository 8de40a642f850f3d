// The window's side of the document: the layer panel follows the layer
// stack, and the canvas takes the size of a document that replaced the last one.
#pragma once

namespace colvaro {

// From now on the document's changes show in the window (start-up calls it
// before the first layer).
void InstallDocumentView();
// The document's changes are no longer shown (shut-down, a test's end).
void RemoveDocumentView();

}  // namespace colvaro
