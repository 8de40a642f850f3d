// Layers made from layers: a copy of the active layer, the active layer
// merged into the one below it, and the whole stack flattened into one layer.
// Each is one undo step and recomposes the canvas.
#pragma once

namespace colvaro {

// A copy of the active layer (pixels and attributes, named "<name> copy")
// directly above it, made active; false, and nothing changes, without an
// active layer or when CheckNewLayer refuses one more layer.
bool DuplicateLayer();

// The active layer laid into the layer below it with its blend mode and
// opacity (BlendLayerOverPicture), as the canvas shows it: where the layer
// below is opaque, Normal, fully opaque and shown, the canvas is the same
// pixel for pixel before and after. A hidden active layer adds nothing. The
// layer below keeps its name and attributes and becomes active. False, and
// nothing changes, for the bottom layer, no active layer, or a locked one of
// the two.
bool MergeLayerDown();

// Every shown layer composed in its mode and opacity, from transparent, into
// the bottom layer (Normal, fully opaque, shown, unlocked); the hidden layers
// go. False, and nothing changes, with no layer.
bool FlattenImage();

}  // namespace colvaro
