// What a transform takes from a layer and what it makes of it: the pixels
// of the selection (or of the painted part of the layer without one) taken
// aside, resampled through a map, with the selection's coverage beside them.
// Plain values: the resampling may run on any thread.
#pragma once

#include <optional>

#include "document/document.h"
#include "paint/transform_picture.h"

namespace colvaro {

// The smallest rectangle holding every pixel of `layer` with some alpha.
Rect PaintedBounds(const Image& layer);

struct TransformSource {
  LayerId layer = 0;
  Rect bounds;   // where the pixels were in the document
  Image pixels;  // the layer's pixels there, each alpha scaled by the coverage
  // The selection's coverage there as alphas (white colour); empty without one.
  Image coverage;
  int documentWidth = 0, documentHeight = 0;
  // A floating picture's: its result is not cut at the document's edges.
  bool floating = false;
};

// What Transform takes from layer `id`: the selection's bounds, or the layer's
// painted bounds without one; nothing when that is empty.
std::optional<TransformSource> TakeTransformSource(const Document& doc, LayerId id);

// The map of the source's own picture (its pixel (0, 0) at bounds' top-left)
// that leaves everything where it is.
inline Affine PlacedAsTaken(const TransformSource& s) { return Translation(s.bounds.x, s.bounds.y); }

// Whether a map may be applied: its box (the source's corners mapped) at
// least 1 px and at most kMaxTransformSide across and down.
constexpr double kMaxTransformSide = 100000.0;
enum class TransformVerdict { kFits, kTooSmall, kTooLarge };
TransformVerdict CheckTransform(const TransformSource& s, const Affine& t);

struct TransformResult {
  PlacedPicture picture;   // inside the document
  PlacedPicture coverage;  // the coverage's alphas; empty without a selection
};
// The source resampled through `t` (whole-pixel maps copied), kept to the
// document unless it floats; `progress` follows it (empty when stopped).
TransformResult ResampleTransform(const TransformSource& s, const Affine& t, int threads = 0,
                                  TransformProgress* progress = nullptr);

// The coverage of a resampled selection as the document's selection.
Selection PlacedSelection(const PlacedPicture& coverage, int width, int height);

}  // namespace colvaro
