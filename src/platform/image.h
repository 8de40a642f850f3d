// Numbered raster images and the drawing facility.
//
// Every image of the program is named by an ImageNumber. A pixel is a 32-bit
// colour value: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31, not
// premultiplied. A 24-bit image holds colour only: its alpha byte is kept at 255
// (it counts as opaque wherever it is a source), and reading one of its pixels
// gives the colour with alpha 0.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace colvaro {

using ImageNumber = std::int32_t;
using Color = std::uint32_t;

constexpr Color RGB(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (r & 255u) | ((g & 255u) << 8) | ((b & 255u) << 16);
}
constexpr Color RGBA(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return RGB(r, g, b) | ((a & 255u) << 24);
}
constexpr std::uint32_t Red(Color c) { return c & 255u; }
constexpr std::uint32_t Green(Color c) { return (c >> 8) & 255u; }
constexpr std::uint32_t Blue(Color c) { return (c >> 16) & 255u; }
constexpr std::uint32_t Alpha(Color c) { return c >> 24; }

// A rectangle of pixels, x and y of its top-left corner; empty when w or h <= 0.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  friend bool operator==(const Rect&, const Rect&) = default;
};
Rect Intersect(const Rect& a, const Rect& b);
Rect Unite(const Rect& a, const Rect& b);  // smallest rectangle holding both; an empty one is ignored

// Largest image the program makes or decodes: a picture past it is refused.
constexpr int kMaxImageSide = 16384;
constexpr std::uint64_t kMaxImageBytes = std::uint64_t{1} << 30;  // 1 GiB of 32-bit pixels

struct Image {
  int width = 0;
  int height = 0;
  int depth = 32;             // 24 or 32
  std::vector<Color> pixels;  // row by row from the top, width * height values

  Color* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
  const Color* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
  Color At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  Rect Bounds() const { return {0, 0, width, height}; }
};

// Makes a width x height image: 24-bit black or 32-bit opaque black. Fails
// (returns false, leaves `out` alone) for a side below 1 or past the limits.
bool MakeImage(Image& out, int width, int height, int depth);

// --- The numbered store -----------------------------------------------------
// Creating, loading or copying into a number in use replaces the old image; a
// failed load or resize leaves the number without an image.
bool CreateImage(ImageNumber n, int width, int height, int depth);
ImageNumber CreateImageAnyNumber(int width, int height, int depth);  // 0 on failure; numbers from 1000000 up
bool IsImage(ImageNumber n);
void FreeImage(ImageNumber n);
void FreeAllImages();
bool CopyImage(ImageNumber source, ImageNumber target);
Image* GetImage(ImageNumber n);                              // nullptr when the number has no image
bool LoadImageFile(ImageNumber n, const std::string& path);  // any supported picture; see codecs/codecs.h
bool PutImage(ImageNumber n, Image image);                   // stores a ready image under n
int ImageWidth(ImageNumber n);                               // 0 without an image
int ImageHeight(ImageNumber n);
int ImageDepth(ImageNumber n);

// Smooth resize (separable Mitchell-Netravali cubic). Resizing to the present
// size changes nothing; a width or height below 1 fails and the number loses its image.
bool ResizeImage(ImageNumber n, int width, int height);
bool ResizeImageData(const Image& source, Image& out, int width, int height);

// --- Drawing ------------------------------------------------------------------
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
// The built-in pixel font (5 x 9 cells, 6 pixels a character): printable
// ASCII, accented Latin letters as their base letter ("é" as "e"), anything
// else as "?"; white coverage in the alpha of a 32-bit image. An empty text
// gives a 1 x 1 transparent image.
Image PixelFontText(const std::string& utf8);

// The pixel formulas the drawing modes share, exposed for tests and kernels.
// Alpha blend of source s (alpha a) over target d (alpha Ad), 32-bit target:
//   a = 0: d; Ad = 0: colour S, alpha a;
//   else each channel floor((S*a*255 + D*Ad*(255-a)) / (a*255 + Ad*(255-a))),
//   alpha floor((a*255 + Ad*(255-a)) / 255).
Color BlendPixel(Color source, std::uint32_t a, Color target);
// Over an opaque (24-bit) target: each channel floor((S*a + D*(255-a)) / 255).
Color BlendPixelOpaque(Color source, std::uint32_t a, Color target);

}  // namespace colvaro
