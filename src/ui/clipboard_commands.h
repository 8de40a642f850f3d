// Edit > Copy (42), Paste (43) and Cut (44) through the system clipboard.
#pragma once

namespace colvaro {

// The active layer's pixels onto the clipboard as a picture with alpha; with
// a selection, those in its bounds, each alpha scaled by its coverage.
void CopyLayer();
// The clipboard's picture into a new layer just above the active one, its
// top-left corner at (0, 0), cut at the document's edges. Without a picture,
// or with one past the program's picture limits: nothing but a short message
// in the status bar. One undo step.
void PasteLayer();
// Cut's first half: the active layer copied when the erase that follows will
// clear it (a visible, unlocked layer); the erase refuses the others.
void CopyLayerBeforeCut();

}  // namespace colvaro
