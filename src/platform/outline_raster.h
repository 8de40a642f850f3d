// The lines of a canvas overlay (a brush's outline, a tool's preview) drawn
// over the screen's pixels: a light line 3 pixels wide under a dark one 1
// pixel wide, antialiased, so that they show on any picture. They are turned
// once into runs of coverage on the pixels they touch, a sprite that is
// blended wherever it is shown, and that tells which screen rows and columns
// it reaches, so that moving it repaints only its ring and not its box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/canvas_overlay.h"
#include "platform/image.h"

namespace colvaro {

// The light line's alpha and the dark one's, at full coverage.
constexpr unsigned kOutlineLightAlpha = 200;
constexpr unsigned kOutlineDarkAlpha = 230;

class OutlineSprite {
 public:
  // The paths' lines in pixels, a pixel's centre at (x + 0.5, y + 0.5); with
  // a clip, only the pixels inside it.
  static OutlineSprite Render(const std::vector<OverlayPath>& paths, const Rect* clip = nullptr);

  bool Empty() const { return runs_.empty(); }
  // Whether the clip it was rendered with left pixels out, and that clip.
  bool Cut() const { return cut_; }
  const Rect& Clip() const { return clip_; }
  // What the runs cover, drawn with the sprite's (0, 0) at `origin`.
  Rect Bounds(int originX, int originY) const;
  // Blends the sprite drawn at the origin over the pixels of `area`, whose
  // top-left pixel is `pixels[0]`, rows `stride` pixels apart (32-bit, the
  // colour in the low three bytes; the high byte is kept).
  void Blend(std::uint32_t* pixels, std::ptrdiff_t stride, const Rect& area, int originX, int originY) const;
  // Rectangles holding every pixel of the sprite drawn at the origin: the
  // rows in bands of `bandRows` (bands from y = 0 on), in each band the runs'
  // columns joined where less than `gap` pixels apart. Sorted by band, then
  // by x, neither overlapping nor touching within a band. Worked out once for
  // each place of the rows within their bands, then moved.
  std::vector<Rect> Bands(int originX, int originY, int bandRows, int gap) const;

 private:
  struct Run {
    int y = 0, x = 0, length = 0;
    std::uint32_t at = 0;  // its first pixel's coverage in `light_` and `dark_`
  };
  std::vector<Run> runs_;                   // by row, then x
  std::vector<std::uint8_t> light_, dark_;  // alpha of each covered pixel, 0..kOutline*Alpha
  int top_ = 0, bottom_ = 0;                // rows [top_, bottom_)
  std::vector<std::uint32_t> rowStart_;     // first run of each row top_.., one past the end last
  bool cut_ = false;                        // the clip left pixels out
  Rect clip_;
  // Bands drawn with the origin at (0, phase), phase within 0..bandRows - 1.
  struct KeptBands {
    int bandRows = 0, gap = 0, phase = 0;
    std::vector<Rect> bands;
  };
  mutable std::vector<KeptBands> keptBands_;  // the most recently used first
  std::vector<Rect> BandsAt(int phase, int bandRows, int gap) const;
};

// The straightforward twin: every pixel of `area` against every segment.
void BlendOutlineReference(const std::vector<OverlayPath>& paths, std::uint32_t* pixels, std::ptrdiff_t stride,
                           const Rect& area);

// The sprites of the last shapes seen, whatever their place: an overlay that
// is a shape seen before moved (a brush's outline following the pointer) takes
// its sprite again. The place is kept to a quarter of a pixel.
class OutlineCache {
 public:
  struct Placed {
    std::shared_ptr<const OutlineSprite> sprite;
    int x = 0, y = 0;  // where the sprite's (0, 0) goes
  };
  // The paths' sprite and its origin; `scale` multiplies every point first
  // (the screen's device pixels per logical pixel). With `shown` (what the
  // screen shows of them), a shape larger than that is rendered within it
  // only when first seen, and when seen again for more of the screen within
  // `margin` pixels around it; it is taken again while what is shown stays
  // within what was rendered.
  Placed For(const std::vector<OverlayPath>& paths, double scale = 1.0, const Rect* shown = nullptr, int margin = 0);

 private:
  struct Entry {
    std::vector<OverlayPath> shape;  // the paths less their anchor, quarter-pixel phase added
    int phaseX = 0, phaseY = 0;      // quarters of a pixel
    std::shared_ptr<const OutlineSprite> sprite;
  };
  std::vector<Entry> entries_;  // the most recently used first
};

}  // namespace colvaro
