// Changing a document's selection, each change one undo step of its own.
#pragma once

#include <memory>

#include "document/document.h"
#include "document/selection.h"

namespace colvaro {

// The document's selection becomes `s` (an empty one: none) as one step.
void SetSelection(Document& doc, Selection s);
// None, as one step (nothing when there was none).
void Deselect(Document& doc);
void SelectAll(Document& doc);
// Inverted: what was not selected (with none: nothing; Invert of everything).
void InvertSelection(Document& doc);
void FeatherSelection(Document& doc, int radius);
void GrowSelection(Document& doc, int pixels);
void ShrinkSelection(Document& doc, int pixels);
// A new shape joined to the selection there is by `mode`.
void JoinSelection(Document& doc, const Selection& shape, SelectionMode mode);

// The document's selection coverage at every pixel, 255 everywhere without one.
Selection SelectionOrAll(const Document& doc);

}  // namespace colvaro
