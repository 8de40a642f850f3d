// The canvas composite.
//
// RedrawCanvas gives, pixel for pixel, what ComposeReference gives, but only
// recomposes what changed. It keeps `below`, the composite of white and every
// shown layer under the active one, which a stroke on the active layer leaves
// alone: a dab's rectangle is then the cached pixels with the active layer and
// the layers above it blended on top. Anything that changes the picture's stack
// (a layer shown, hidden, added, removed, its opacity, an image replaced) is
// seen by comparing the stack with the one the canvas was composed from, and
// leads to a full recomposition, as does MarkCanvasAll; another active layer
// only rebuilds the cached lower part.
#include "document/canvas.h"

#include <algorithm>
#include <map>
#include <vector>

#include "app/global_state.h"
#include "document/blend_modes.h"
#include "document/compose_row.h"

namespace colvaro {

namespace {

constexpr Color kWhite = 0xFFFFFFFFu;  // a white canvas pixel (the 24-bit surface keeps its alpha byte at 255)

// One layer as the composite sees it.
struct ShownLayer {
  ImageNumber image = 0;
  const Color* pixels = nullptr;
  int width = 0;
  int height = 0;
  std::uint32_t opacity = 0;
  int blendMode = kBlendNormal;
  friend bool operator==(const ShownLayer&, const ShownLayer&) = default;
};

// The layers that show (visible, opacity above 0, with an image), bottom first,
// and how many of them lie under the active layer.
struct Stack {
  std::vector<ShownLayer> shown;
  std::size_t split = 0;
};

struct Compositor {
  Image surface;                      // what the canvas control shows
  Image below;                        // white + shown[0 .. split)
  Stack stack;                        // the stack `below` and `surface` were composed from
  bool everything = true;             // the next redraw recomposes the whole canvas
  std::map<ImageNumber, Rect> marks;  // changed rectangles per layer image
};

Compositor& C() {
  static Compositor compositor;
  return compositor;
}

Stack CurrentStack() {
  Stack stack;
  bool activeSeen = false;
  for (const Layer& layer : G().layers) {
    const bool active = !activeSeen && layer.imageNumber == G().activeLayerImage;
    if (active) {
      activeSeen = true;
      stack.split = stack.shown.size();
    }
    if (layer.visible != 1 || layer.opacity == 0) continue;
    const Image* image = GetImage(layer.imageNumber);
    if (image == nullptr || image->pixels.empty()) continue;
    stack.shown.push_back({layer.imageNumber, image->pixels.data(), image->width, image->height, layer.opacity,
                           ValidBlendMode(layer.blendMode)});
  }
  if (!activeSeen) stack.split = stack.shown.size();
  return stack;
}

// out[0 .. n) = layer row y from column x0 over under[0 .. n); the part of the
// span outside the layer's image shows `under` unchanged.
void ComposeLayerSpan(const ShownLayer& layer, int y, int x0, int n, const Color* under, Color* out) {
  int covered = 0;
  if (y < layer.height && x0 < layer.width) {
    covered = std::min(n, layer.width - x0);
    ComposeRowMode(layer.pixels + static_cast<std::size_t>(y) * layer.width + x0, under, out, covered, layer.opacity,
                   layer.blendMode);
  }
  if (under != out && covered < n) std::copy(under + covered, under + n, out + covered);
}

// Recomposes `area` row by row: the cached lower part (when `lower`), then the
// canvas from it (when `upper`). One row at a time keeps it in the cache.
void ComposeArea(Compositor& c, const Rect& area, bool lower, bool upper) {
  const std::vector<ShownLayer>& shown = c.stack.shown;
  for (int y = area.y; y < area.y + area.h; ++y) {
    Color* base = c.below.Row(y) + area.x;
    if (lower) {
      std::fill_n(base, area.w, kWhite);
      for (std::size_t i = 0; i < c.stack.split; ++i) ComposeLayerSpan(shown[i], y, area.x, area.w, base, base);
    }
    if (!upper) continue;
    Color* out = c.surface.Row(y) + area.x;
    const Color* under = base;
    for (std::size_t i = c.stack.split; i < shown.size(); ++i) {
      ComposeLayerSpan(shown[i], y, area.x, area.w, under, out);
      under = out;
    }
    if (under == base) std::copy(base, base + area.w, out);
  }
}

}  // namespace

Image& CanvasSurface() { return C().surface; }

void ResetCanvasSurface(int width, int height) {
  Compositor& c = C();
  if (!MakeImage(c.surface, width, height, 24)) c.surface = Image{};
  std::fill(c.surface.pixels.begin(), c.surface.pixels.end(), kWhite);
  c.everything = true;
  c.marks.clear();
}

void MarkCanvasDirty(const Rect& documentRect) {
  if (documentRect.Empty()) return;
  Rect& mark = C().marks[G().activeLayerImage];
  mark = Unite(mark, documentRect);
}

void MarkCanvasAll() { C().everything = true; }

Rect RedrawCanvas() {
  Compositor& c = C();
  const int width = G().docWidth, height = G().docHeight;
  if (c.surface.width != width || c.surface.height != height || c.surface.depth != 24) {
    ResetCanvasSurface(width, height);
  }
  if (c.surface.pixels.empty()) return {};
  const Rect bounds = c.surface.Bounds();

  Stack stack = CurrentStack();
  const bool sized = c.below.width == width && c.below.height == height;
  Rect changed;
  if (c.everything || !sized || stack.shown != c.stack.shown) {
    if (!sized && !MakeImage(c.below, width, height, 24)) return {};
    c.stack = std::move(stack);
    ComposeArea(c, bounds, true, true);
    changed = bounds;
  } else {
    if (stack.split != c.stack.split) {
      // Another layer became active: the picture is the same, only the cached
      // lower part moves.
      c.stack.split = stack.split;
      ComposeArea(c, bounds, true, false);
    }
    Rect lower;
    for (const auto& mark : c.marks) {
      const ImageNumber image = mark.first;
      const Rect& rect = mark.second;
      const auto& shown = c.stack.shown;
      const auto it =
          std::find_if(shown.begin(), shown.end(), [image](const ShownLayer& l) { return l.image == image; });
      if (it == shown.end()) continue;  // a layer that does not show changes nothing
      const Rect r = Intersect(rect, bounds);
      if (static_cast<std::size_t>(it - shown.begin()) < c.stack.split) lower = Unite(lower, r);
      changed = Unite(changed, r);
    }
    if (!lower.Empty()) ComposeArea(c, lower, true, false);
    if (!changed.Empty()) ComposeArea(c, changed, false, true);
  }
  c.everything = false;
  c.marks.clear();
  return changed;
}

}  // namespace colvaro
