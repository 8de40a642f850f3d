// The drawing facility: a pass of plots, shapes, images and text on one image
// in a drawing mode, and the rasteriser of its text.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/image.h"

namespace colvaro {

enum DrawingMode : int {
  kModeDefault = 0,       // writes colour, keeps the target's alpha
  kModeAlphaChannel = 8,  // writes only the alpha
  kModeAlphaBlend = 16,   // blends the source over the target by alpha
  kModeCustom = 128,      // the custom filter gives the new target pixel
};

// (x, y, source colour, target colour) -> new target colour, all four channels.
// On a 24-bit target the filter sees the target's alpha as 255 (opaque) and
// what it returns keeps alpha 255.
using CustomFilter = std::function<Color(int x, int y, Color source, Color target)>;

// A drawing pass on one image (a layer, a swatch) or on the canvas surface (a
// 24-bit image: colour only, the composite is opaque). Shapes and images are
// clipped to the target. The pass remembers the rectangle it touched.
class Drawing {
 public:
  explicit Drawing(Image& target) : target_(target) {}
  Image& Target() { return target_; }

  void SetMode(int mode) { mode_ = mode; }
  int Mode() const { return mode_; }
  void SetCustomFilter(CustomFilter filter) { filter_ = std::move(filter); }
  // Limits every following drawing operation to `r` (as well as to the
  // target), for redrawing only part of a picture; Point still reads anywhere.
  void SetClip(const Rect& r);
  void ResetClip();

  void Plot(int x, int y, Color c);
  Color Point(int x, int y) const;  // 0 outside; a 24-bit target gives alpha 0
  void Box(int x, int y, int w, int h, Color c);
  // Extent form: (x, y) to (x + w - 1, y + h - 1); a negative extent runs left
  // or up (to x + w + 1), a zero one draws nothing. Bresenham between the ends.
  void Line(int x, int y, int w, int h, Color c);
  // Filled circle, midpoint fill: radius r covers exactly the pixels with
  // dx*dx + dy*dy < r*r + r around the centre (radius 20: 1313 pixels).
  // Radius 0 is the centre pixel alone; a negative radius draws nothing.
  void Circle(int cx, int cy, int r, Color c);
  void DrawImage(const Image& source, int x, int y);
  // Constant alpha k: every source alpha A becomes floor(k * A / 255) (a 24-bit
  // source counts as opaque), then blends as in the alpha-blend mode whatever
  // the mode; in the custom mode the filter receives the reduced source.
  void DrawAlphaImage(const Image& source, int x, int y, int k);
  // White (or the given colour) text on a transparent background, default font:
  // the glyph coverage blends the colour over the target whatever the mode (in
  // the custom mode the filter gets the colour with the coverage as alpha).
  void Text(int x, int y, const std::string& utf8, Color c = RGB(255, 255, 255));

  // The union of every rectangle the pass has drawn on so far, clipped to the target.
  Rect Touched() const { return touched_; }

 private:
  Color Apply(int x, int y, Color source, Color target) const;
  void Span(int x0, int x1, int y, Color c);
  void Touch(const Rect& r);
  Rect Area() const;  // the target's bounds within the clip
  Image& target_;
  int mode_ = kModeDefault;
  CustomFilter filter_;
  Rect touched_;
  Rect clip_;
  bool clipped_ = false;
};

// Text in the default font: the toolkit installs its own rasteriser (white
// glyph coverage in the alpha of a 32-bit image); without one a small built-in
// pixel font serves.
using TextRasterizer = std::function<Image(const std::string& utf8)>;
void SetTextRasterizer(TextRasterizer rasterizer);

}  // namespace colvaro
