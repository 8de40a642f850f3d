/*
 * Draws anti-aliased shapes into float pictures. A shape is a closure giving a signed distance,
 * and the combinators wrap closures in further closures, so nothing is evaluated until a fill.
 * Fill asks Coverage how much of each pixel lies inside, then passes the paint colour and that
 * fraction to Blend, which composites over what is there. Later drawing therefore lands on top of
 * earlier drawing.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace colvaro::tools {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The edges must differ, as their difference is the divisor. With edges 2 and 6, v = 3 gives t =
// 0.25 and a result of 0.15625.
float SmoothStep(float edge0, float edge1, float v) {
  const float t = Clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

Color Rgb(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Shape Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Shape Ellipse(float cx, float cy, float rx, float ry) {
  // Scaled distance: exact on the axes, close enough elsewhere for mild ratios.
  return [=](float x, float y) {
    const float dx = (x - cx) / rx;
    const float dy = (y - cy) / ry;
    return (std::hypot(dx, dy) - 1.0f) * std::min(rx, ry);
  };
}

Shape RoundRect(float x0, float y0, float x1, float y1, float radius) {
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  // Half sizes of the inner box left after taking the radius off each side; the radius is added
  // back as a distance below.
  const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
  return [=](float x, float y) {
    const float qx = std::fabs(x - cx) - hx;
    const float qy = std::fabs(y - cy) - hy;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    // The first term measures points beyond the inner box, the second those within it. For a 10 x
    // 6 box with radius 2, the middle of the right edge gives 2 + 0 - 2 = 0 and the centre gives 0
    // - 1 - 2 = -3.
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Shape Segment(float ax, float ay, float bx, float by, float half_width) {
  return [=](float x, float y) {
    const float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
    const float len2 = vx * vx + vy * vy;
    // Clamping t to the end points gives round caps; a zero-length segment takes t = 0 and becomes
    // a disc.
    const float t = len2 > 0 ? std::clamp((px * vx + py * vy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - vx * t, py - vy * t) - half_width;
  };
}

Shape Ring(Shape s, float half_width) {
  // The band reaches half_width to both sides of the edge, so it is twice that wide.
  return [=](float x, float y) { return std::fabs(s(x, y)) - half_width; };
}

Shape Union(Shape a, Shape b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Shape Intersect(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Shape Subtract(Shape a, Shape b) {
  // Negating b swaps its inside and outside, leaving the part of a that is not in b.
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

float Coverage(const Shape& shape, int x, int y) {
  constexpr int kGrid = 4;
  int inside = 0;
  for (int j = 0; j < kGrid; ++j) {
    for (int i = 0; i < kGrid; ++i) {
      // Samples sit at the centres of the sub-cells: offsets 0.125, 0.375, 0.625 and 0.875.
      const float sx = x + (i + 0.5f) / kGrid;
      const float sy = y + (j + 0.5f) / kGrid;
      if (shape(sx, sy) <= 0.0f) ++inside;
    }
  }
  return static_cast<float>(inside) / (kGrid * kGrid);
}

Raster::Raster(int width, int height, Color fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Raster::Blend(int x, int y, Color c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float sa = Clamp01(c.a * coverage);
  // Leaves the pixel as it was, and keeps out_a from being zero through an empty source.
  if (sa <= 0.0f) return;
  Color& d = at(x, y);
  const float out_a = sa + d.a * (1.0f - sa);
  if (out_a <= 0.0f) {
    d = {0, 0, 0, 0};
    return;
  }
  // Straight alpha needs the division by out_a. Half-opaque over half-opaque gives out_a = 0.75,
  // so the new colour weighs 2/3 and the old 1/3.
  const auto channel = [&](float s, float t) { return (s * sa + t * d.a * (1.0f - sa)) / out_a; };
  d = {channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), out_a};
}

void Raster::Fill(const Shape& shape, Color c) {
  Fill(shape, [c](float, float) { return c; });
}

void Raster::Fill(const Shape& shape, const std::function<Color(float, float)>& paint) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const float cover = Coverage(shape, x, y);
      // Paint is called only for touched pixels, at their centre rather than their corner.
      if (cover > 0.0f) Blend(x, y, paint(x + 0.5f, y + 0.5f), cover);
    }
  }
}

void Raster::Paint(const std::function<Color(float, float)>& paint) {
  for (int y = 0; y < height_; ++y) {
    // Goes through Blend, so a translucent paint lets the old picture show through.
    for (int x = 0; x < width_; ++x) Blend(x, y, paint(x + 0.5f, y + 0.5f), 1.0f);
  }
}

float AlphaMap::Sample(float x, float y) const {
  // Stored values sit at whole coordinates. Floor, unlike a cast, rounds negatives down: x = -0.25
  // gives column -1 and tx = 0.75, fading the border out smoothly.
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = x - fx, ty = y - fy;
  const auto value = [&](int px, int py) {
    return (px < 0 || py < 0 || px >= width_ || py >= height_) ? 0.0f : at(px, py);
  };
  const float top = value(ix, iy) * (1 - tx) + value(ix + 1, iy) * tx;
  const float bottom = value(ix, iy + 1) * (1 - tx) + value(ix + 1, iy + 1) * tx;
  return top * (1 - ty) + bottom * ty;
}

}  // namespace colvaro::tools
