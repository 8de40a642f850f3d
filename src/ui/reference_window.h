// The reference picture: a picture the painter looks at while painting, in a
// window of its own, kept with the document (its .ora holds it and its place).
#pragma once

#include "platform/toolkit.h"

namespace colvaro {

// View > Reference...: chooses a picture (any the import reads) and shows it
// in the reference window; it becomes the document's reference picture.
void OpenReferencePicture(MenuItemNumber command);
// What the window tells: a Ctrl + click picks its colour as the front colour
// (as the canvas pick does), a move is remembered, a close drops the picture.
void OnReferenceEvent(const Event& e);
// Shows the document's reference picture where it was (after an open), or
// closes the window when the document has none; a picture that cannot be
// decoded is dropped without a word.
void ShowDocumentReference();

}  // namespace colvaro
