// What Copy takes with a selection: the layer's pixels inside the
// selection's bounds, each one's alpha scaled by its coverage.
#pragma once

#include "document/document.h"
#include "document/selection.h"
#include "platform/image.h"

namespace colvaro {

// The pixels of `layer` (of the selection's size) in the bounds of `s`, a
// picture of the bounds' size whose every alpha is a * coverage / 255
// rounded to nearest and its colour as it was (a transparent pixel keeps its
// colour at alpha 0). An empty picture for an empty selection.
Image SelectedPixels(const Image& layer, const Selection& s);

// What Copy Merged takes: the stack of `doc` composed as the canvas shows it
// (groups, masks, clipping and adjustment layers included) but from
// transparent, the alpha kept, as the exports compose it; in the bounds of
// `s` with each alpha scaled by its coverage, or the whole picture without a
// selection (nullptr). An empty picture when there is no memory for it.
Image MergedPixels(const Document& doc, const Selection* s);

}  // namespace colvaro
