// The drawing pass: plots, shapes, images and text in the drawing modes.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/blend_alpha.h"
#include "platform/image.h"

namespace colvaro {

namespace {

TextRasterizer& InstalledRasterizer() {
  static TextRasterizer rasterizer;
  return rasterizer;
}

enum class Rule { kDefault, kAlphaChannel, kAlphaBlend, kCustom };

// The mode values are flags; the highest one set decides.
Rule RuleOf(int mode) {
  if (mode & kModeCustom) return Rule::kCustom;
  if (mode & kModeAlphaBlend) return Rule::kAlphaBlend;
  if (mode & kModeAlphaChannel) return Rule::kAlphaChannel;
  return Rule::kDefault;
}

constexpr Color kColorBits = 0x00FFFFFFu;
constexpr Color kAlphaBits = 0xFF000000u;

}  // namespace

void SetTextRasterizer(TextRasterizer rasterizer) { InstalledRasterizer() = std::move(rasterizer); }

// One target pixel under source colour `s` (with its alpha) in the pass's mode.
// A 24-bit target keeps its alpha byte at 255 whatever is written; its custom
// filter sees that 255 (the target counts as opaque).
Color Drawing::Apply(int x, int y, Color s, Color d) const {
  const bool opaque = target_.depth == 24;
  switch (RuleOf(mode_)) {
    case Rule::kDefault:
      return (s & kColorBits) | (d & kAlphaBits);
    case Rule::kAlphaChannel:
      return opaque ? d : (d & kColorBits) | (s & kAlphaBits);
    case Rule::kAlphaBlend:
      return opaque ? BlendPixelOpaque(s, Alpha(s), d) : BlendPixel(s, Alpha(s), d);
    case Rule::kCustom:
      if (!filter_) return d;
      return opaque ? filter_(x, y, s, d) | kAlphaBits : filter_(x, y, s, d);
  }
  return d;
}

void Drawing::Touch(const Rect& r) { touched_ = Unite(touched_, r); }

void Drawing::Span(int x0, int x1, int y, Color c) {
  if (y < 0 || y >= target_.height) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, target_.width - 1);
  if (x0 > x1) return;
  Color* row = target_.Row(y);
  for (int x = x0; x <= x1; ++x) row[x] = Apply(x, y, c, row[x]);
  Touch({x0, y, x1 - x0 + 1, 1});
}

void Drawing::Plot(int x, int y, Color c) { Span(x, x, y, c); }

Color Drawing::Point(int x, int y) const {
  if (x < 0 || y < 0 || x >= target_.width || y >= target_.height) return 0;
  const Color c = target_.At(x, y);
  return target_.depth == 24 ? c & kColorBits : c;
}

void Drawing::Box(int x, int y, int w, int h, Color c) {
  const Rect area = Intersect({x, y, w, h}, target_.Bounds());
  if (area.Empty()) return;
  for (int ty = area.y; ty < area.y + area.h; ++ty) {
    Color* row = target_.Row(ty);
    for (int tx = area.x; tx < area.x + area.w; ++tx) row[tx] = Apply(tx, ty, c, row[tx]);
  }
  Touch(area);
}

void Drawing::Line(int x, int y, int w, int h, Color c) {
  if (w == 0 || h == 0) return;
  // The far end in the extent form; a negative extent runs left or up.
  const long long x1 = static_cast<long long>(x) + (w > 0 ? w - 1 : w + 1);
  const long long y1 = static_cast<long long>(y) + (h > 0 ? h - 1 : h + 1);
  // Bresenham over 64-bit error terms: every step plots one pixel, clipped.
  long long px = x, py = y;
  const long long dx = std::llabs(x1 - px), dy = -std::llabs(y1 - py);
  const int sx = px < x1 ? 1 : -1, sy = py < y1 ? 1 : -1;
  long long err = dx + dy;
  const long long w64 = target_.width, h64 = target_.height;
  for (;;) {
    if (px >= 0 && py >= 0 && px < w64 && py < h64) Plot(static_cast<int>(px), static_cast<int>(py), c);
    if (px == x1 && py == y1) break;
    // Once the line has left the target for good, stop walking.
    if ((sx > 0 ? px >= w64 : px < 0) || (sy > 0 ? py >= h64 : py < 0)) break;
    const long long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      px += sx;
    }
    if (e2 <= dx) {
      err += dx;
      py += sy;
    }
  }
}

void Drawing::Circle(int cx, int cy, int r, Color c) {
  if (r < 0) return;
  if (r == 0) {
    Plot(cx, cy, c);
    return;
  }
  // Row by row, the span of the pixels with dx*dx + dy*dy < r*r + r: each
  // covered pixel is visited exactly once.
  const long long limit = static_cast<long long>(r) * r + r;
  long long half = r;  // largest dx on the current row, shrinking as |dy| grows
  for (long long dy = 0; dy <= r; ++dy) {
    while (half >= 0 && half * half + dy * dy >= limit) --half;
    if (half < 0) break;
    const long long x0 = std::max<long long>(cx - half, 0);
    const long long x1 = std::min<long long>(cx + half, target_.width - 1);
    if (x0 > x1) continue;
    for (const long long yy : {cy - dy, cy + dy}) {
      if (yy >= 0 && yy < target_.height) Span(static_cast<int>(x0), static_cast<int>(x1), static_cast<int>(yy), c);
      if (dy == 0) break;
    }
  }
}

void Drawing::DrawImage(const Image& source, int x, int y) {
  if (&source == &target_) {
    const Image copy = source;
    DrawImage(copy, x, y);
    return;
  }
  const Rect area = Intersect({x, y, source.width, source.height}, target_.Bounds());
  if (area.Empty()) return;
  const Color forced = source.depth == 24 ? kAlphaBits : 0;
  for (int ty = area.y; ty < area.y + area.h; ++ty) {
    const Color* from = source.Row(ty - y);
    Color* row = target_.Row(ty);
    for (int tx = area.x; tx < area.x + area.w; ++tx) row[tx] = Apply(tx, ty, from[tx - x] | forced, row[tx]);
  }
  Touch(area);
}

void Drawing::DrawAlphaImage(const Image& source, int x, int y, int k) {
  if (&source == &target_) {
    const Image copy = source;
    DrawAlphaImage(copy, x, y, k);
    return;
  }
  k = std::clamp(k, 0, 255);
  if (RuleOf(mode_) != Rule::kCustom) {
    Touch(BlendAlphaImage(target_, source, x, y, k));
    return;
  }
  // The custom filter gets the source colour with its reduced alpha.
  const Rect area = Intersect({x, y, source.width, source.height}, target_.Bounds());
  if (area.Empty()) return;
  const bool opaqueSource = source.depth == 24;
  for (int ty = area.y; ty < area.y + area.h; ++ty) {
    const Color* from = source.Row(ty - y);
    Color* row = target_.Row(ty);
    for (int tx = area.x; tx < area.x + area.w; ++tx) {
      const Color s = from[tx - x];
      const std::uint32_t a = static_cast<std::uint32_t>(k) * (opaqueSource ? 255 : Alpha(s)) / 255;
      row[tx] = Apply(tx, ty, (s & kColorBits) | (a << 24), row[tx]);
    }
  }
  Touch(area);
}

void Drawing::Text(int x, int y, const std::string& utf8, Color c) {
  const TextRasterizer& rasterizer = InstalledRasterizer();
  const Image glyphs = rasterizer ? rasterizer(utf8) : PixelFontText(utf8);
  const Rect area = Intersect({x, y, glyphs.width, glyphs.height}, target_.Bounds());
  if (area.Empty() || glyphs.pixels.size() != static_cast<std::size_t>(glyphs.width) * glyphs.height) return;
  // The glyph coverage is the alpha of the text colour, blended over the target
  // (or handed to the custom filter) whatever the mode.
  const bool custom = RuleOf(mode_) == Rule::kCustom;
  const bool opaque = target_.depth == 24;
  for (int ty = area.y; ty < area.y + area.h; ++ty) {
    const Color* from = glyphs.Row(ty - y);
    Color* row = target_.Row(ty);
    for (int tx = area.x; tx < area.x + area.w; ++tx) {
      const std::uint32_t coverage = glyphs.depth == 24 ? 255 : Alpha(from[tx - x]);
      const Color s = (c & kColorBits) | (coverage << 24);
      if (custom) {
        row[tx] = Apply(tx, ty, s, row[tx]);
      } else {
        row[tx] = opaque ? BlendPixelOpaque(s, coverage, row[tx]) : BlendPixel(s, coverage, row[tx]);
      }
    }
  }
  Touch(area);
}

}  // namespace colvaro
