/*
 * Limits a change by mixing each pixel between its old and new colour. The change is written in
 * full first and pulled back afterwards, so the old pixels must be kept before the write.
 * BlendRectByCoverage gets them from its caller, while CoverageClip collects them in BeforeChange
 * and blends in Finish.
 */
#include "paint/coverage_blend.h"

#include <algorithm>

namespace colvaro {

Color CoverageBlend(Color was, Color now, std::uint32_t c) {
  if (c == 0) return was;
  if (c >= 255) return now;
  const std::uint32_t w = 255 - c;
  const std::uint32_t aw = Alpha(was), an = Alpha(now);
  const std::uint32_t d = aw * w + an * c;
  const std::uint32_t alpha = (d + 127) / 255;
  // Both weights of alpha are 0, so the division by d below has to be avoided.
  if (d == 0) return ((c >= 128 ? now : was) & 0xFFFFFFu) | (alpha << 24);
  Color out = alpha << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t cw = (was >> shift) & 255u, cn = (now >> shift) & 255u;
    // Weighting by alpha keeps a transparent pixel's colour out of the mix: opaque red 200 against
    // alpha 0 at c = 128 stays 200, with alpha 127.
    const std::uint64_t v =
        (static_cast<std::uint64_t>(cw) * aw * w + static_cast<std::uint64_t>(cn) * an * c + d / 2) / d;
    out |= static_cast<Color>(v) << shift;
  }
  return out;
}

void BlendRectByCoverage(Image& layer, const Rect& r, const std::vector<Color>& was, const CoveragePlane& plane) {
  for (int y = 0; y < r.h; ++y) {
    Color* row = layer.Row(r.y + y) + r.x;
    const Color* old = was.data() + static_cast<std::size_t>(y) * r.w;
    const std::uint8_t* cover = plane.values + static_cast<std::size_t>(r.y + y) * plane.width + r.x;
    for (int x = 0; x < r.w; ++x) {
      if (cover[x] != 255) row[x] = CoverageBlend(old[x], row[x], cover[x]);
    }
  }
}

// The sizes must match because the plane is indexed with layer coordinates. Finish reads the plane
// without a null check, so this has to hold first.
bool ClipsByCoverage(const PaintSurface& surface) {
  const CoveragePlane* p = surface.coverage;
  return p != nullptr && p->values != nullptr && p->width == surface.pixels.width &&
         p->height == surface.pixels.height && p->width > 0 && p->height > 0;
}

void CoverageClip::BeforeChange(const Rect& asked) {
  const Rect r = Intersect(asked, surface_.pixels.Bounds());
  if (r.Empty()) return;
  // The surface's own observer hears of the clipped rectangle while the layer still holds its old
  // pixels.
  if (surface_.before != nullptr) surface_.before->BeforeChange(r);
  Kept kept{r, {}};
  kept.pixels.resize(static_cast<std::size_t>(r.w) * r.h);
  for (int y = 0; y < r.h; ++y) {
    const Color* row = surface_.pixels.Row(r.y + y) + r.x;
    std::copy(row, row + r.w, kept.pixels.begin() + static_cast<std::ptrdiff_t>(y) * r.w);
  }
  kept_.push_back(std::move(kept));
}

// A pixel told twice (overlapping rectangles, as mirrored stamps near their
// axis give) is blended from what the first rectangle kept: the layer as it
// was before the dab.
void CoverageClip::Finish() {
  const CoveragePlane& plane = *surface_.coverage;
  Image& layer = surface_.pixels;
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    const Kept& k = kept_[i];
    for (int y = 0; y < k.r.h; ++y) {
      const int py = k.r.y + y;
      Color* row = layer.Row(py);
      const Color* old = k.pixels.data() + static_cast<std::size_t>(y) * k.r.w;
      for (int x = 0; x < k.r.w; ++x) {
        const int px = k.r.x + x;
        // Blending a shared pixel again would take the blended value as the new one: 0 changed to
        // 255 at coverage 128 gives 128, and a second pass would give 64.
        const bool earlier = std::any_of(
            kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(i),
            [&](const Kept& e) { return px >= e.r.x && px < e.r.x + e.r.w && py >= e.r.y && py < e.r.y + e.r.h; });
        if (!earlier) row[px] = CoverageBlend(old[x], row[px], plane.At(px, py));
      }
    }
  }
  kept_.clear();
}

}  // namespace colvaro
