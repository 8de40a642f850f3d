// Stamps of a turned dab drawn row by row straight from the rotation engine,
// without making the turned image: each row of the square is sampled only
// where the brush can be non-zero, and only pixels whose stamped alpha is
// above 0 are touched (the others are left as they are by both operations).
#pragma once

#include <vector>

#include "paint/rotate.h"
#include "platform/image.h"

namespace colvaro {

// A stamp laid mirrored across the layer's vertical middle (left and right
// swap: pixel x goes to width - 1 - x), its horizontal one, or both: the
// same bits as flipping the turned image and drawing it at the mirrored place.
struct StampFlip {
  bool leftRight = false;
  bool topBottom = false;
};

// As drawing the turned image at (x, y) with constant alpha k in the
// alpha-blend mode (mirrored by `flip`). Returns the rectangle of the layer
// pixels it changed (within the layer; empty when none).
Rect StampRotated(Image& layer, const Rotator& rotator, int x, int y, int k, StampFlip flip = {});

// As the brush eraser with the turned image at (x, y) and constant alpha k:
// A <- A - floor(k * t / 255), or 0 below (mirrored by `flip`). 32-bit
// layers only. Returns the rectangle it may have changed.
Rect EraseRotated(Image& layer, const Rotator& rotator, int x, int y, int k, StampFlip flip = {});

// The parts of the layer that StampRotated or EraseRotated at (x, y) may
// write, one rectangle per band of `band` layer rows (bands start at multiples
// of it) that the stamp reaches: every pixel either writes lies in one of
// them, and they are as narrow as the brush's rows in the band allow.
std::vector<Rect> TurnedFootprint(const Image& layer, const Rotator& rotator, int x, int y, int band);

// Large turned stamps run their rows on several cores; off, on the calling
// thread alone (for the tests, which check one against the other).
void UseParallelStamps(bool on);

}  // namespace colvaro
