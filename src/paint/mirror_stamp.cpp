/*
 * Repeats a stamp, a turned stamp or an eraser circle on the mirrored side or sides of the layer.
 * The three Lay functions share EachMirror, which picks the flips from the axes, calls back once
 * per copy and gathers the changed rectangles. Each callback works out the mirrored place, tells
 * the surface's observer through BeforeChange, and only then touches pixels, because the observer
 * has to hear of an area before it is altered. Copies are laid one after another on the same
 * layer, so where they overlap, a later one works on what the earlier ones left.
 */
#include "paint/mirror_stamp.h"

#include "paint/eraser.h"
#include "paint/eraser_filters.h"
#include "paint/rotate.h"
#include "paint/stamp.h"
#include "paint/stroke_steps.h"
#include "platform/blend_alpha.h"

namespace colvaro {

namespace {

// The mirror images other than the stamp itself: (flip left-right, flip top-bottom).
template <typename Lay>
Rect EachMirror(std::uint8_t axes, MirrorParts* parts, Lay lay) {
  Rect changed;
  const auto one = [&](bool leftRight, bool topBottom) {
    const Rect r = lay(leftRight, topBottom);
    if (parts != nullptr) parts->Add(r);
    changed = Unite(changed, r);
  };
  const bool vertical = (axes & mirror::kVertical) != 0, horizontal = (axes & mirror::kHorizontal) != 0;
  if (vertical) one(true, false);
  if (horizontal) one(false, true);
  // With both axes on, the copy across the crossing is needed too, which makes three copies
  // besides the stamp itself.
  if (vertical && horizontal) one(true, true);
  return changed;
}

}  // namespace

bool FlipImage(const Image& source, bool leftRight, bool topBottom, Image& out) {
  const int w = source.width, h = source.height;
  // `out` must be another image than `source`: it is remade here, and the loops below read source
  // pixels after writing others.
  if (!MakeImage(out, w, h, source.depth)) return false;
  // The product is taken in size_t so that large sides don't overflow int, and a source holding
  // fewer pixels than its sides promise is refused before the loops read past its end.
  if (out.pixels.size() < static_cast<std::size_t>(w) * h || source.pixels.size() < out.pixels.size()) return false;
  for (int y = 0; y < h; ++y) {
    const Color* from = source.pixels.data() + static_cast<std::size_t>(topBottom ? h - 1 - y : y) * w;
    Color* to = out.pixels.data() + static_cast<std::size_t>(y) * w;
    if (leftRight) {
      for (int x = 0; x < w; ++x) to[x] = from[w - 1 - x];
    } else {
      for (int x = 0; x < w; ++x) to[x] = from[x];
    }
  }
  return true;
}

Rect LayMirroredStamps(const PaintSurface& surface, std::uint8_t axes, const Image& stamp, int left, int top,
                       StampMode mode, int k, MirrorParts* parts) {
  Image* layer = SurfacePixels(surface);
  if (layer == nullptr || axes == 0) return {};
  static thread_local Image flipped;  // kept: a stroke flips one stamp after another
  return EachMirror(axes, parts, [&](bool leftRight, bool topBottom) -> Rect {
    if (!FlipImage(stamp, leftRight, topBottom, flipped)) return {};
    // The copy's left edge is the mirror of the stamp's right edge: on a layer 100 wide, a stamp 5
    // wide at 10 covers 10 to 14, and its copy starts at 100 - 10 - 5 = 85 and ends at 89.
    const int x = leftRight ? layer->width - left - stamp.width : left;
    const int y = topBottom ? layer->height - top - stamp.height : top;
    BeforeChange(surface, Intersect({x, y, stamp.width, stamp.height}, layer->Bounds()));
    return mode == StampMode::kBlend ? BlendAlphaImage(*layer, flipped, x, y, k) : EraseImage(*layer, flipped, x, y, k);
  });
}

Rect LayMirroredTurnedStamps(const PaintSurface& surface, std::uint8_t axes, const Rotator& rotator, int left, int top,
                             StampMode mode, int k, MirrorParts* parts) {
  Image* layer = SurfacePixels(surface);
  if (layer == nullptr || axes == 0) return {};
  const int side = rotator.Side();
  return EachMirror(axes, parts, [&](bool leftRight, bool topBottom) -> Rect {
    const int x = leftRight ? layer->width - left - side : left;
    const int y = topBottom ? layer->height - top - side : top;
    // What the plain stamp's footprint tells, mirrored: the parts the copy can reach.
    const int tile = surface.before != nullptr ? surface.before->TileSide() : 0;
    // Without an observer, or with one that has no tiles, the whole square is announced in one
    // piece.
    if (tile <= 0) {
      BeforeChange(surface, Intersect({x, y, side, side}, layer->Bounds()));
    } else {
      // The footprint is found for the plain stamp's place and each part is then mirrored, so
      // `part` is a copy that may be changed. A part 16 wide at 10 moves to 100 - 10 - 16 = 74 on
      // a layer 100 wide.
      for (Rect part : TurnedFootprint(*layer, rotator, left, top, tile)) {
        if (leftRight) part.x = layer->width - part.x - part.w;
        if (topBottom) part.y = layer->height - part.y - part.h;
        BeforeChange(surface, part);
      }
    }
    const StampFlip flip{leftRight, topBottom};
    // Unlike the unturned stamps, left and top are passed as they are for the plain stamp, not as
    // x and y; the flip goes along with them.
    return mode == StampMode::kBlend ? StampRotated(*layer, rotator, left, top, k, flip)
                                     : EraseRotated(*layer, rotator, left, top, k, flip);
  });
}

Rect LayMirroredCircles(const PaintSurface& surface, std::uint8_t axes, int cx, int cy, int r, std::uint32_t keep,
                        MirrorParts* parts) {
  Image* layer = SurfacePixels(surface);
  if (layer == nullptr || axes == 0) return {};
  return EachMirror(axes, parts, [&](bool leftRight, bool topBottom) -> Rect {
    // A centre is a single pixel without a width, hence the - 1: on a layer 100 wide, pixel 10
    // mirrors to 89.
    const int x = leftRight ? layer->width - 1 - cx : cx, y = topBottom ? layer->height - 1 - cy : cy;
    BeforeChange(surface, CircleBounds(*layer, x, y, r));
    return EraseCircle(*layer, x, y, r, keep);
  });
}

}  // namespace colvaro
