// What the New Document dialog does: its size text follows the fields, and
// its "Ok" makes the new document.
#pragma once

#include "platform/toolkit.h"

namespace colvaro {

// A control event of the dialog: a change of the width or height field
// rewrites the size text.
void OnNewDocumentControl(const Event& e);

// "Ok": a width and height of 1..8192 make a new document after the open
// ones, shown (they stay as they are), and close the dialog; anything else, and a
// layer the free memory cannot hold (CheckNewDocument), is refused in an
// "Erreur" box and the dialog stays (false).
bool AcceptNewDocument();

}  // namespace colvaro
