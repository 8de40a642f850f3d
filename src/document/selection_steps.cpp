/*
 * Each selection command computes a new coverage and passes it to SetSelection, which stores it or
 * stores none; Deselect clears directly. The stored selection is const, so a command replaces it
 * rather than editing it. The history step is opened before the selection is touched.
 */
#include "document/selection_steps.h"

#include <utility>

#include "document/history.h"

namespace colvaro {

void SetSelection(Document& doc, Selection s) {
  HistoryStep step(doc);
  // A coverage of another size than the document's is dropped like an empty one, so a selection
  // stored here matches the document pixel for pixel.
  if (s.Width() != doc.width || s.Height() != doc.height || s.Empty()) {
    doc.selection.reset();
  } else {
    doc.selection = std::make_shared<const Selection>(std::move(s));
  }
}

void Deselect(Document& doc) {
  HistoryStep step(doc);
  doc.selection.reset();
}

void SelectAll(Document& doc) { SetSelection(doc, Selection(doc.width, doc.height, 255)); }

Selection SelectionOrAll(const Document& doc) {
  if (const Selection* s = doc.ActiveSelection()) return *s;
  return Selection(doc.width, doc.height, 255);
}

// Without a selection, full coverage is inverted to nothing, which SetSelection stores as none.
void InvertSelection(Document& doc) { SetSelection(doc, Inverted(SelectionOrAll(doc))); }

void FeatherSelection(Document& doc, int radius) {
  // Without a selection no step is opened.
  if (const Selection* s = doc.ActiveSelection()) SetSelection(doc, Feathered(*s, radius));
}

void GrowSelection(Document& doc, int pixels) {
  if (const Selection* s = doc.ActiveSelection()) SetSelection(doc, Grown(*s, pixels));
}

void ShrinkSelection(Document& doc, int pixels) {
  if (const Selection* s = doc.ActiveSelection()) SetSelection(doc, Shrunk(*s, pixels));
}

void JoinSelection(Document& doc, const Selection& shape, SelectionMode mode) {
  if (mode == SelectionMode::kReplace || doc.ActiveSelection() == nullptr) {
    // Subtracting from or meeting nothing leaves nothing; adding to it is the shape.
    SetSelection(doc, mode == SelectionMode::kReplace || mode == SelectionMode::kAdd ? shape : Selection());
    return;
  }
  SetSelection(doc, Combine(*doc.ActiveSelection(), shape, mode));
}

}  // namespace colvaro
