// Edit > Copy (42), Copy Merged, Paste (43), Paste as New Layer and Cut (44)
// through the system clipboard.
#pragma once

#include "platform/image.h"
#include "platform/toolkit.h"

namespace colvaro {

constexpr MenuItemNumber kCommandPasteAsNewLayer = 258;
constexpr MenuItemNumber kCommandCopyMerged = 259;

// The active layer's pixels onto the clipboard as a picture with alpha; with
// a selection, those in its bounds, each alpha scaled by its coverage.
void CopyLayer();
// What the canvas shows (the visible layers composed, their alpha kept) in
// the selection's bounds, scaled by its coverage, or all of it without one.
void CopyMerged();
// The clipboard's picture floating in the middle of the view over the active
// layer (tools/move_tool.h), the Move tool chosen. Without a picture, or with
// one past the program's picture limits: nothing but a short message in the
// status bar.
void PasteLayer();
// The clipboard's picture into a new layer just above the active one, its
// top-left corner at (0, 0), cut at the document's edges; as Paste without a
// picture. One undo step.
void PasteAsNewLayer();
// `picture` floating in the middle of the view, as Paste lays it.
void PasteFloating(Image picture);
// Cut's first half: the active layer copied when the erase that follows will
// clear it (a visible, unlocked layer); the erase refuses the others.
void CopyLayerBeforeCut();

}  // namespace colvaro
