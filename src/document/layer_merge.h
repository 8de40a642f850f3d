// Layers made from layers: the active layer merged into the one below it,
// and the whole stack flattened into one layer (a copy of an entry is
// DuplicateEntry, layer_groups.h). Each is one undo step and recomposes the
// canvas.
#pragma once

#include "document/document.h"

namespace colvaro {

// The active paint layer laid into the entry under it in its stack with its
// blend mode and opacity (BlendLayerOverPicture), as the canvas shows it: its
// mask applied (the mask goes with it) and, when it clips to that entry, its
// alpha scaled by that entry's; when both clip to the same base the merged
// layer keeps clipping to it. Where the layer below is opaque, Normal, fully
// opaque, shown and without a mask, the canvas is the same pixel for pixel
// before and after. A hidden active layer adds nothing. The layer below keeps
// its name and attributes and becomes active. False, and nothing changes, for
// the bottom of a stack, no active paint layer, a locked one of the two, an
// entry below that is a group or an adjustment layer (no pixels to receive
// it), or a layer that does not clip over one that does (it would lose what
// lies outside the base).
bool MergeLayerDown();
// True when MergeLayerDown would merge the active layer of `doc` (the menu
// entry is greyed otherwise).
bool CanMergeDown(const Document& doc);

// The whole stack composed from transparent (canvas_reference.h's rules) into
// the lowest paint layer, which is left alone in the document's stack
// (Normal, fully opaque, shown, unlocked, clipping nothing); every other entry
// goes. False, and nothing changes, with no paint layer.
bool FlattenImage();
// True when `doc` has a paint layer to flatten into.
bool CanFlatten(const Document& doc);

}  // namespace colvaro
