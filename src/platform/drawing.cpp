// The drawing pass: plots, shapes, images and text in the drawing modes.
#include "platform/drawing.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/blend_alpha.h"
#include "platform/pixel_font.h"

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
  if (target_.depth == 24) {
    switch (RuleOf(mode_)) {
      case Rule::kDefault:
        return s | kAlphaBits;
      case Rule::kAlphaChannel:
        return d | kAlphaBits;
      case Rule::kAlphaBlend:
        return BlendPixelOpaque(s, Alpha(s), d) | kAlphaBits;
      case Rule::kCustom:
        return (filter_ ? filter_(x, y, s, d | kAlphaBits) : d) | kAlphaBits;
    }
  }
  switch (RuleOf(mode_)) {
    case Rule::kDefault:
      return (s & kColorBits) | (d & kAlphaBits);
    case Rule::kAlphaChannel:
      return (d & kColorBits) | (s & kAlphaBits);
    case Rule::kAlphaBlend:
      return BlendPixel(s, Alpha(s), d);
    case Rule::kCustom:
      return filter_ ? filter_(x, y, s, d) : d;
  }
  return d;
}

void Drawing::Touch(const Rect& r) { touched_ = Unite(touched_, r); }

void Drawing::SetClip(const Rect& r) {
  clip_ = r;
  clipped_ = true;
}

void Drawing::ResetClip() { clipped_ = false; }

Rect Drawing::Area() const { return clipped_ ? Intersect(clip_, target_.Bounds()) : target_.Bounds(); }

void Drawing::Span(int x0, int x1, int y, Color c) {
  const Rect area = Area();
  if (y < area.y || y >= area.y + area.h) return;
  x0 = std::max(x0, area.x);
  x1 = std::min(x1, area.x + area.w - 1);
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
  const Rect area = Intersect({x, y, w, h}, Area());
  if (area.Empty()) return;
  Touch(area);
  // The rules that do not depend on the pixel's position run as plain row loops.
  const bool opaque = target_.depth == 24;
  const Rule rule = RuleOf(mode_);
  for (int ty = area.y; ty < area.y + area.h; ++ty) {
    Color* row = target_.Row(ty) + area.x;
    Color* const end = row + area.w;
    switch (rule) {
      case Rule::kDefault:
        if (opaque) {
          std::fill(row, end, (c & kColorBits) | kAlphaBits);
        } else {
          for (; row != end; ++row) *row = (c & kColorBits) | (*row & kAlphaBits);
        }
        break;
      case Rule::kAlphaChannel:
        if (!opaque) {
          for (; row != end; ++row) *row = (*row & kColorBits) | (c & kAlphaBits);
        }
        break;
      case Rule::kAlphaBlend:
        for (; row != end; ++row) *row = opaque ? BlendPixelOpaque(c, Alpha(c), *row) : BlendPixel(c, Alpha(c), *row);
        break;
      case Rule::kCustom:
        for (int tx = area.x; row != end; ++row, ++tx) *row = Apply(tx, ty, c, *row);
        break;
    }
  }
}

void Drawing::Line(int x, int y, int w, int h, Color c) {
  if (w == 0 || h == 0) return;
  // The far end in the extent form; a negative extent runs left or up.
  const long long x0 = x, y0 = y;
  const long long x1 = x0 + (w > 0 ? w - 1 : w + 1);
  const long long y1 = y0 + (h > 0 ? h - 1 : h + 1);
  // Bresenham's line in closed form: one pixel per step along the major axis;
  // after n steps the minor axis has moved round(n * minor / major), halves
  // going on. Extents are below 2^31, so 2 * n * minor + major stays below 2^64.
  // Only the steps whose major coordinate lies on the target are walked.
  const bool steep = std::llabs(y1 - y0) > std::llabs(x1 - x0);
  const long long major0 = steep ? y0 : x0, minor0 = steep ? x0 : y0;
  const long long majorDelta = steep ? y1 - y0 : x1 - x0, minorDelta = steep ? x1 - x0 : y1 - y0;
  const Rect area = Area();
  if (area.Empty()) return;
  const long long majorLow = steep ? area.y : area.x, majorHigh = majorLow + (steep ? area.h : area.w) - 1;
  const long long minorLow = steep ? area.x : area.y, minorHigh = minorLow + (steep ? area.w : area.h) - 1;
  const std::uint64_t major = static_cast<std::uint64_t>(std::llabs(majorDelta));
  const std::uint64_t minor = static_cast<std::uint64_t>(std::llabs(minorDelta));
  const long long majorStep = majorDelta < 0 ? -1 : 1, minorStep = minorDelta < 0 ? -1 : 1;
  // Steps n in 0..major with major0 + majorStep * n inside majorLow..majorHigh.
  long long first = majorStep > 0 ? majorLow - major0 : major0 - majorHigh;
  long long last = majorStep > 0 ? majorHigh - major0 : major0 - majorLow;
  first = std::max<long long>(first, 0);
  last = std::min<long long>(last, static_cast<long long>(major));
  for (long long n = first; n <= last; ++n) {
    const std::uint64_t moved = major == 0 ? 0 : (2 * static_cast<std::uint64_t>(n) * minor + major) / (2 * major);
    const long long m = minor0 + minorStep * static_cast<long long>(moved);
    if (m < minorLow || m > minorHigh) continue;
    const long long along = major0 + majorStep * n;
    if (steep) {
      Plot(static_cast<int>(m), static_cast<int>(along), c);
    } else {
      Plot(static_cast<int>(along), static_cast<int>(m), c);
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
  const Rect area = Area();
  const long long limit = static_cast<long long>(r) * r + r;
  long long half = r;  // largest dx on the current row, shrinking as |dy| grows
  for (long long dy = 0; dy <= r; ++dy) {
    while (half >= 0 && half * half + dy * dy >= limit) --half;
    if (half < 0) break;
    const long long x0 = std::max<long long>(cx - half, area.x);
    const long long x1 = std::min<long long>(cx + half, static_cast<long long>(area.x) + area.w - 1);
    if (x0 > x1) continue;
    for (const long long yy : {cy - dy, cy + dy}) {
      if (yy >= area.y && yy < static_cast<long long>(area.y) + area.h) {
        Span(static_cast<int>(x0), static_cast<int>(x1), static_cast<int>(yy), c);
      }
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
  if (RuleOf(mode_) == Rule::kAlphaBlend) {
    // floor(255 * A / 255) = A: the constant-alpha kernel at k = 255 is this blend.
    Touch(BlendAlphaImage(target_, source, x, y, 255, Area()));
    return;
  }
  const Rect area = Intersect({x, y, source.width, source.height}, Area());
  if (area.Empty()) return;
  const Color forced = source.depth == 24 ? kAlphaBits : 0;
  const bool opaque = target_.depth == 24;
  const Rule rule = RuleOf(mode_);
  for (int ty = area.y; ty < area.y + area.h; ++ty) {
    const Color* from = source.Row(ty - y) + (area.x - x);
    Color* row = target_.Row(ty) + area.x;
    if (rule == Rule::kDefault) {
      for (int i = 0; i < area.w; ++i) row[i] = (from[i] & kColorBits) | (opaque ? kAlphaBits : row[i] & kAlphaBits);
    } else if (rule == Rule::kAlphaChannel) {
      if (!opaque) {
        for (int i = 0; i < area.w; ++i) row[i] = (row[i] & kColorBits) | ((from[i] | forced) & kAlphaBits);
      }
    } else {
      for (int i = 0; i < area.w; ++i) row[i] = Apply(area.x + i, ty, from[i] | forced, row[i]);
    }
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
    Touch(BlendAlphaImage(target_, source, x, y, k, Area()));
    return;
  }
  // The custom filter gets the source colour with its reduced alpha.
  const Rect area = Intersect({x, y, source.width, source.height}, Area());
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
  const Rect area = Intersect({x, y, glyphs.width, glyphs.height}, Area());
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
