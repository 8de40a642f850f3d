// Symmetry painting: each stamp of a stroke laid again mirrored across the
// document's vertical axis, its horizontal one, or both (then also across
// their crossing). A mirrored stamp is the stamp's picture flipped, placed on
// the mirrored pixels: on a layer of width W, pixel x mirrors to W - 1 - x.
#pragma once

#include <array>
#include <cstdint>

#include "paint/surface.h"
#include "platform/image.h"

namespace colvaro {

class Rotator;

namespace mirror {
constexpr std::uint8_t kVertical = 1u << 0;    // left and right swap
constexpr std::uint8_t kHorizontal = 1u << 1;  // top and bottom swap
}  // namespace mirror

// `source` flipped left to right and/or top to bottom into `out`.
bool FlipImage(const Image& source, bool leftRight, bool topBottom, Image& out);

// The rectangles a stamp and its mirrored copies changed, one by one.
struct MirrorParts {
  std::array<Rect, 4> rects;
  int count = 0;
  void Add(const Rect& r) {
    if (!r.Empty() && count < static_cast<int>(rects.size())) rects[static_cast<std::size_t>(count++)] = r;
  }
};

// How a stamp is laid on the layer.
enum class StampMode { kBlend, kErase };

// The mirrored copies, for the axes of `axes`, of `stamp` laid at (left,
// top) with the constant alpha `k` (kBlend: the brush's blend; kErase: the
// brush eraser's); each is told to the surface's observer first. Returns
// what they changed together, and each copy's change added to `parts` (when given).
Rect LayMirroredStamps(const PaintSurface& surface, std::uint8_t axes, const Image& stamp, int left, int top,
                       StampMode mode, int k, MirrorParts* parts = nullptr);

// The same for the turned stamp `rotator` holds, laid at (left, top): each
// mirrored copy is the turned stamp flipped, laid on the rows straight from
// the rotator as the stamp itself is.
Rect LayMirroredTurnedStamps(const PaintSurface& surface, std::uint8_t axes, const Rotator& rotator, int left, int top,
                             StampMode mode, int k, MirrorParts* parts = nullptr);

// The same for the circle eraser's circle of radius `r` about pixel (cx, cy), keeping `keep` of the alpha.
Rect LayMirroredCircles(const PaintSurface& surface, std::uint8_t axes, int cx, int cy, int r, std::uint32_t keep,
                        MirrorParts* parts = nullptr);

}  // namespace colvaro
