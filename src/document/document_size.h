// The document's size: every layer scaled to a new size (Image Size, Resize
// the Image), or the canvas made larger or smaller around the pixels (Canvas
// Size). Each is one undo step.
#pragma once

#include "document/document_limits.h"

namespace colvaro {

// Scales every layer to width x height with the smooth (Mitchell) resize and
// gives the document that size. False, and nothing changed, when CheckNewSize
// refuses the size or a layer cannot be scaled (memory).
bool ResizeDocument(int width, int height);

// Where the pixels stay when the canvas changes size: anchor = 3 * row +
// column, row 0 top .. 2 bottom, column 0 left .. 2 right (4 is the centre).
constexpr int kAnchorCentre = 4;
// Where the old picture's left (or top) edge lies in the new canvas: 0 for
// column 0, floor((newSize - oldSize) / 2) for 1, newSize - oldSize for 2.
int AnchorOffset(int oldSize, int newSize, int column);

// Gives the document the size width x height: each layer keeps its pixels
// where the anchor puts them, cut at the new edges, and the new area is
// transparent. False, and nothing changed, as for ResizeDocument.
bool ResizeCanvas(int width, int height, int anchor);

}  // namespace colvaro
