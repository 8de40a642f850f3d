/*
 * Shows the numbered brushes as a grid of framed or plain pictures. BuildBrushThumbnails refreshes
 * a cache of unframed pictures and then makes the controls anew from it, while MarkSelectedBrush
 * only swaps the pictures of the old and the new selection. One number ties everything together:
 * brush n has its picture at plain[n - 1], and its image and control at their first number plus n.
 */
#include "ui/brush_tab.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "paint/brush.h"
#include "platform/image_load.h"
#include "platform/resize.h"
#include "ui/brush_library.h"
#include "ui/brush_preview.h"
#include "ui/panel_numbers.h"

namespace colvaro {

namespace {

constexpr int kThumb = 38;  // a thumbnail's side, its frame included
constexpr int kColumns = 4;
constexpr int kGap = 2;
constexpr Color kGround = RGB(240, 240, 240);
constexpr Color kFrame = RGB(0, 120, 215);
constexpr ImageNumber kScratch = img::kFirstBrushThumbnail;  // brush 0 is none

struct Thumbnails {
  std::string folder;
  std::vector<Image> plain;  // brush n at n - 1, without the frame
  // Runs on over every rebuild; clearing the cache does not reset it.
  int made = 0;
  int marked = 0;  // the brush shown framed (0: none)
};

Thumbnails& T() {
  static Thumbnails t;
  return t;
}

// The brush picture fitted into the thumbnail, over the panel's ground.
Image MakeThumbnail(int n) {
  Image out;
  MakeImage(out, kThumb, kThumb, 24);
  std::fill(out.pixels.begin(), out.pixels.end(), kGround);
  // A brush that cannot be loaded still yields an empty tile, so the later brushes keep their
  // places in the list.
  if (!LoadImageFile(kScratch, BrushFilePath(n))) return out;
  Image* source = GetImage(kScratch);
  if (source == nullptr || source->width <= 0 || source->height <= 0) return out;
  BrushAlphaFromLuminance(*source);
  // Leaves 3 pixels on each side, so the 2-pixel frame never covers the brush.
  const int room = kThumb - 6;
  // The smaller ratio keeps the proportions: a 64 x 32 picture gets scale 0.5, becomes 32 x 16 and
  // sits at (3, 11). The minimum of 1 below keeps a very thin picture from vanishing.
  const double scale = std::min(static_cast<double>(room) / source->width, static_cast<double>(room) / source->height);
  const int w = std::max(1, static_cast<int>(source->width * scale + 0.5));
  const int h = std::max(1, static_cast<int>(source->height * scale + 0.5));
  Image fitted;
  if (!ResizeImageData(*source, fitted, w, h)) return out;
  FreeImage(kScratch);
  const int ox = (kThumb - w) / 2, oy = (kThumb - h) / 2;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Color s = fitted.At(x, y);
      const std::uint32_t a = fitted.depth == 32 ? Alpha(s) : 255;
      Color& d = out.Row(oy + y)[ox + x];
      const auto mixed = [a](std::uint32_t top, std::uint32_t ground) {
        // Adding 127 rounds to the nearest value: black at alpha 128 over the ground's 240 gives
        // 30607 / 255 = 120.
        return (top * a + ground * (255 - a) + 127) / 255;
      };
      d = RGB(mixed(Red(s), Red(d)), mixed(Green(s), Green(d)), mixed(Blue(s), Blue(d)));
    }
  }
  return out;
}

// Works on a copy, so the cached picture stays plain and the frame can be taken off again.
Image Framed(const Image& plain) {
  Image out = plain;
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      if (x < 2 || y < 2 || x >= out.width - 2 || y >= out.height - 2) out.Row(y)[x] = kFrame;
    }
  }
  return out;
}

void ShowThumbnail(int n, bool framed) {
  Thumbnails& t = T();
  // Number 0 (nothing marked yet) and brushes beyond the thumbnails end here, so MarkSelectedBrush
  // need not check them.
  if (n < 1 || n > static_cast<int>(t.plain.size())) return;
  const ImageNumber image = img::kFirstBrushThumbnail + n;
  const Image& plain = t.plain[static_cast<std::size_t>(n - 1)];
  if (!PutImage(image, framed ? Framed(plain) : plain)) return;
  Tk().SetGadgetImage(ctl::kFirstBrushThumbnail + n, GetImage(image));
}

}  // namespace

void BuildBrushThumbnails() {
  Thumbnails& t = T();
  CountBrushes();
  const int count = std::min<int>(G().brushCount, kMaxBrushThumbnails);
  if (t.folder != G().brushDirectory || static_cast<int>(t.plain.size()) != count) {
    t.folder = G().brushDirectory;
    t.plain.clear();
    for (int n = 1; n <= count; ++n) {
      t.plain.push_back(MakeThumbnail(n));
      ++t.made;
    }
  }
  // Without the scroll area only the cache is brought up to date; the controls wait for a later
  // call.
  if (!Tk().IsGadget(ctl::kBrushArea)) return;
  // Goes through the whole number range, not just `count`, because the previous folder may have
  // had more brushes.
  for (int n = 1; n <= kMaxBrushThumbnails; ++n) {
    if (Tk().IsGadget(ctl::kFirstBrushThumbnail + n)) Tk().FreeGadget(ctl::kFirstBrushThumbnail + n);
  }
  // Rounds up to whole rows: 9 brushes need 3 rows, 120 pixels high.
  const int rows = (count + kColumns - 1) / kColumns;
  Tk().SetGadgetAttribute(ctl::kBrushArea, Attribute::kInnerWidth, kColumns * (kThumb + kGap));
  Tk().SetGadgetAttribute(ctl::kBrushArea, Attribute::kInnerHeight, std::max(1, rows * (kThumb + kGap)));
  Tk().OpenGadgetList(ctl::kBrushArea);
  for (int n = 1; n <= count; ++n) {
    // Brush numbers start at 1, cells at 0: brush 6 lands in column 1, row 1, at (40, 40).
    const int x = ((n - 1) % kColumns) * (kThumb + kGap), y = ((n - 1) / kColumns) * (kThumb + kGap);
    const ImageNumber image = img::kFirstBrushThumbnail + n;
    PutImage(image, t.plain[static_cast<std::size_t>(n - 1)]);
    Tk().ImageGadget(ctl::kFirstBrushThumbnail + n, x, y, kThumb, kThumb, GetImage(image), 0);
    Tk().GadgetToolTip(ctl::kFirstBrushThumbnail + n,
                       LookUpText("pan_brushHover", {std::to_string(n)}) + ": brush" + std::to_string(n));
  }
  Tk().CloseGadgetList();
  // The new controls all show plain pictures. Without this reset an unchanged selection would look
  // already marked and lose its frame.
  t.marked = 0;
  MarkSelectedBrush();
}

void MarkSelectedBrush() {
  Thumbnails& t = T();
  const int selected = G().brushIndex;
  if (selected == t.marked) return;
  ShowThumbnail(t.marked, false);
  ShowThumbnail(selected, true);
  // Recorded even when the selected brush has no thumbnail; the next call then has no frame to
  // take off.
  t.marked = selected;
}

bool OnBrushThumbnail(ControlNumber control) {
  const int n = control - ctl::kFirstBrushThumbnail;
  if (n < 1 || n > static_cast<int>(T().plain.size())) return false;
  // Selection goes first, since MarkSelectedBrush reads the brush number it sets.
  SelectBrush(n);
  UpdateBrushPreview();
  MarkSelectedBrush();
  return true;
}

int BrushThumbnailsMade() { return T().made; }

}  // namespace colvaro
