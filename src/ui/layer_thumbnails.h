// The small pictures in the layer rows: a paint layer's pixels reduced over a
// grey checkerboard, a mask in its greys, a folder for a group and a letter
// for an adjustment layer's kind. Each is kept between redraws and brought up
// to date only where its entry changed.
#pragma once

#include <cstddef>

#include "document/layer.h"
#include "platform/image.h"

namespace colvaro {

constexpr int kThumbnailSide = 19;

// `thumbnail` (kThumbnailSide square, 24 bits) gets the part of `pixels`
// within `changed` reduced into it: each thumbnail pixel is the rounded mean
// of up to 6 x 6 samples spread over the block of `pixels` it stands for, a
// paint layer's laid over the checkerboard, a mask's as their MaskValue grey.
// The document fits the square, centred; the rest shows the checkerboard.
void ReduceIntoThumbnail(const Image& pixels, bool mask, const Rect& changed, Image& thumbnail);

// The thumbnail of the current document's entry at `index` (of its mask when
// `ofMask`), up to date; nullptr without such an entry or mask.
const Image* LayerThumbnail(std::size_t index, bool ofMask);

// The active entry's pixels (or its mask's) changed within `documentRect`:
// its thumbnails follow, and its row is drawn again when they changed.
void FollowLayerChange(const Rect& documentRect);

// For measuring: thumbnails that follow the strokes, or not (on by default).
void SetThumbnailsFollowStrokes(bool on);

}  // namespace colvaro
