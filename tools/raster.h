// Float pictures and anti-aliased shape filling for the data generator.
#pragma once

#include <functional>
#include <vector>

namespace colvaro::tools {

// A colour with straight (not premultiplied) alpha, every channel in 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
};

Color Rgb(int r, int g, int b, float a = 1.0f);
Color Mix(Color a, Color b, float t);

// A signed distance in pixels from a point to a shape's edge: negative inside.
using Shape = std::function<float(float x, float y)>;

Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry);
Shape RoundRect(float x0, float y0, float x1, float y1, float radius);
Shape Segment(float ax, float ay, float bx, float by, float half_width);
Shape Ring(Shape s, float half_width);  // the outline of `s`
Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);

// A colour picture. Drawing composites source-over.
class Raster {
 public:
  Raster(int width, int height, Color fill);

  int width() const { return width_; }
  int height() const { return height_; }
  Color& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const Color& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

  // Blends `c` over the pixel, `coverage` scaling its alpha.
  void Blend(int x, int y, Color c, float coverage);
  // Fills `shape` with `c`, each pixel covered by the part of it inside the shape
  // (estimated on a 4 x 4 grid of sample points, which also smooths corners).
  void Fill(const Shape& shape, Color c);
  // Fills `shape` with a colour that depends on the position.
  void Fill(const Shape& shape, const std::function<Color(float x, float y)>& paint);
  // Fills every pixel with `paint` at its centre.
  void Paint(const std::function<Color(float x, float y)>& paint);

 private:
  int width_;
  int height_;
  std::vector<Color> pixels_;
};

// A coverage (alpha) map, 0..1.
class AlphaMap {
 public:
  AlphaMap(int width, int height) : width_(width), height_(height), values_(static_cast<size_t>(width) * height) {}
  int width() const { return width_; }
  int height() const { return height_; }
  float& at(int x, int y) { return values_[static_cast<size_t>(y) * width_ + x]; }
  float at(int x, int y) const { return values_[static_cast<size_t>(y) * width_ + x]; }
  // Bilinear sample with zero outside the map.
  float Sample(float x, float y) const;

 private:
  int width_;
  int height_;
  std::vector<float> values_;
};

// Fraction of the pixel (x, y) inside `shape`, on a 4 x 4 sample grid.
float Coverage(const Shape& shape, int x, int y);

float Clamp01(float v);
float SmoothStep(float edge0, float edge1, float v);

}  // namespace colvaro::tools
