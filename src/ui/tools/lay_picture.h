// Laying a tool's finished picture (a filled shape, a set of bands) on the
// active layer: as one undo step, at the brush opacity, inside the selection
// (blended by its coverage) and keeping the layer's transparency when it is
// to be kept; the canvas marked and shown.
#pragma once

#include "document/document.h"
#include "platform/image.h"

namespace colvaro::tools {

// `picture`'s top-left corner goes to (x, y) of the layer `id` of `doc`;
// `area` (inside the layer) is what it may change; `opacity` 0..255, or
// kBrushOpacity for the brush's. The rectangle changed.
constexpr int kBrushOpacity = -1;
Rect LayPicture(Document& doc, LayerId id, const Image& picture, int x, int y, const Rect& area,
                int opacity = kBrushOpacity);

// The "Layer Error" box a stroke on a hidden or locked layer gets, with the
// canvas guarded against the box's closing click.
void RefuseLayer();
// True, after RefuseLayer, when the active layer cannot be painted.
bool ActiveLayerRefused();

}  // namespace colvaro::tools
