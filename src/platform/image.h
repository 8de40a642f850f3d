// Numbered raster images: the pixel and rectangle types, the numbered store.
//
// Every image of the program is named by an ImageNumber. A pixel is a 32-bit
// colour value: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31, not
// premultiplied. A 24-bit image holds colour only: its alpha byte is kept at 255
// (it counts as opaque wherever it is a source), and reading one of its pixels
// gives the colour with alpha 0.
#pragma once

#include <cstdint>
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
Image* GetImage(ImageNumber n);             // nullptr when the number has no image
bool PutImage(ImageNumber n, Image image);  // stores a ready image under n
int ImageWidth(ImageNumber n);              // 0 without an image
int ImageHeight(ImageNumber n);
int ImageDepth(ImageNumber n);

// Whoever holds pixels that must outlive the image they belong to (a file
// being written from them) is told just before the store lets an image's
// pixels go (freed, or replaced under its number): the hook may take them,
// moving them out of `leaving`. One hook for the program, on the main thread;
// PixelsLeaving calls it for holders outside the store.
using PixelsLeavingHook = void (*)(Image& leaving);
void SetPixelsLeavingHook(PixelsLeavingHook hook);
void PixelsLeaving(Image& leaving);

// Smooth resize (ResizeImageData of resize.h). Resizing to the present size
// changes nothing; a width or height below 1 fails and the number loses its image.
bool ResizeImage(ImageNumber n, int width, int height);

// The pixel formulas the drawing modes share, exposed for tests and kernels.
// Alpha blend of source s (alpha a) over target d (alpha Ad), 32-bit target:
//   a = 0: d; Ad = 0: colour S, alpha a;
//   else each channel floor((S*a*255 + D*Ad*(255-a)) / (a*255 + Ad*(255-a))),
//   alpha floor((a*255 + Ad*(255-a)) / 255).
Color BlendPixel(Color source, std::uint32_t a, Color target);
// Over an opaque (24-bit) target: each channel floor((S*a + D*(255-a)) / 255).
Color BlendPixelOpaque(Color source, std::uint32_t a, Color target);

}  // namespace colvaro
