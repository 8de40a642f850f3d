/*
 * Draws the small row pictures and caches them by layer id for one document at a time.
 * LayerThumbnail is the full path: it drops the cache when the current document is another one,
 * and reduces an entry's pixels again once the document's change count has moved on.
 * FollowLayerChange is the quick path: it reduces just the changed rectangle into pictures already
 * made and asks for a row redraw if they came out different. Both go through ReduceIntoThumbnail.
 */
#include "ui/layer_thumbnails.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "document/history.h"
#include "document/layer_groups.h"
#include "document/layer_tree.h"
#include "document/workspace.h"
#include "platform/drawing.h"
#include "ui/layer_panel_view.h"

namespace colvaro {

namespace {

constexpr int kMaxSamples = 6;  // per side of a thumbnail pixel's block
constexpr int kCheckerSquare = 4;

// Gives the grey level of the square that holds (x, y): 204 at (0, 0), 153 at (4, 0), 204 again at
// (4, 4).
std::uint32_t Checker(int x, int y) { return ((x / kCheckerSquare + y / kCheckerSquare) & 1) != 0 ? 153 : 204; }

// The thumbnail's pixels that show the document: w x h from (x, y).
Rect Fitted(int width, int height) {
  // The longer side fills the square and the shorter is scaled with rounding: 200 x 100 gives h =
  // (1900 + 100) / 200 = 10, placed at y = (19 - 10) / 2 = 4. The minimum of 1 keeps a very long,
  // thin document visible.
  int w = kThumbnailSide, h = kThumbnailSide;
  if (width >= height) {
    h = std::max(1, (height * kThumbnailSide + width / 2) / width);
  } else {
    w = std::max(1, (width * kThumbnailSide + height / 2) / height);
  }
  return {(kThumbnailSide - w) / 2, (kThumbnailSide - h) / 2, w, h};
}

// The samples of block [from, to) of a side: up to kMaxSamples, spread evenly.
int SampleCount(int from, int to) { return std::min(kMaxSamples, std::max(1, to - from)); }
// Takes the middle of n equal parts: a block from 0 to 12 with n = 6 gives 1, 3, 5, 7, 9 and 11.
// An empty block, which occurs when the image is smaller than the square, counts as one pixel
// long.
int Sample(int from, int to, int k, int n) { return from + (std::max(1, to - from) * (2 * k + 1)) / (2 * n); }

struct Kept {
  Image picture;
  std::uint64_t changes = 0;  // DocumentChanges() when it was reduced
  bool made = false;
};

struct Thumbnails {
  const Document* document = nullptr;
  std::unordered_map<LayerId, Kept> kept;
  bool followStrokes = true;
};

Thumbnails& T() {
  static Thumbnails thumbnails;
  return thumbnails;
}

void Plain(Image& picture, Color c) {
  for (Color& p : picture.pixels) p = c;
}

void DrawGroupMark(Image& picture) {
  Plain(picture, RGB(90, 90, 90));
  Drawing drawing(picture);
  drawing.Box(3, 5, 6, 2, RGB(200, 160, 70));   // the folder's tab
  drawing.Box(3, 7, 13, 8, RGB(230, 190, 90));  // its body
}

void DrawAdjustmentMark(Image& picture, AdjustmentKind kind) {
  static constexpr const char* kLetters[] = {"L", "C", "S", "B", "F", "N", "P"};
  Plain(picture, RGB(60, 60, 60));
  Drawing drawing(picture);
  drawing.Box(2, 2, 7, 15, RGB(20, 20, 20));  // a dark and a light half: an adjustment
  drawing.Box(9, 2, 8, 15, RGB(220, 220, 220));
  // Clamping keeps the index within the letter table whatever value the kind has.
  const int letter = std::clamp(static_cast<int>(kind), 0, 6);
  drawing.Text(6, 4, kLetters[letter], RGB(255, 80, 80));
}

}  // namespace

void ReduceIntoThumbnail(const Image& pixels, bool mask, const Rect& changed, Image& thumbnail) {
  if (pixels.width <= 0 || pixels.height <= 0 || thumbnail.width != kThumbnailSide ||
      thumbnail.height != kThumbnailSide)
    return;
  const Rect fit = Fitted(pixels.width, pixels.height);
  const Rect part = Intersect(changed, pixels.Bounds());
  if (part.w <= 0 || part.h <= 0) return;
  // The thumbnail pixels whose blocks may hold a changed pixel, a margin
  // of one for the rounding of the blocks' edges.
  const int tx0 = std::max(0, part.x * fit.w / pixels.width - 1);
  // With a width of 1900 and fit.w = 19, a change over pixels 250 to 349 falls in columns 2 and 3,
  // and the margin widens that to 1 to 4.
  const int tx1 = std::min(fit.w - 1, (part.x + part.w - 1) * fit.w / pixels.width + 1);
  const int ty0 = std::max(0, part.y * fit.h / pixels.height - 1);
  const int ty1 = std::min(fit.h - 1, (part.y + part.h - 1) * fit.h / pixels.height + 1);
  for (int ty = ty0; ty <= ty1; ++ty) {
    // A block ends where the next begins, so no source row is left out: 50 rows over 19 give 0 to
    // 2, then 2 to 5.
    const int y0 = ty * pixels.height / fit.h, y1 = (ty + 1) * pixels.height / fit.h;
    const int ny = SampleCount(y0, y1);
    for (int tx = tx0; tx <= tx1; ++tx) {
      const int x0 = tx * pixels.width / fit.w, x1 = (tx + 1) * pixels.width / fit.w;
      const int nx = SampleCount(x0, x1);
      // The checker is looked up at the square's own coordinates, so it continues the pattern
      // LayerThumbnail lays around the fitted part.
      const std::uint32_t grey = Checker(fit.x + tx, fit.y + ty);
      std::uint32_t sum[3] = {0, 0, 0};
      for (int ky = 0; ky < ny; ++ky) {
        const Color* row = pixels.Row(std::min(pixels.height - 1, Sample(y0, y1, ky, ny)));
        for (int kx = 0; kx < nx; ++kx) {
          const Color p = row[std::min(pixels.width - 1, Sample(x0, x1, kx, nx))];
          if (mask) {
            const std::uint32_t v = MaskValue(p);
            sum[0] += v, sum[1] += v, sum[2] += v;
            continue;
          }
          const std::uint32_t a = Alpha(p);
          // Blends over the checker with rounding: red 255 at alpha 128 over 204 gives (32640 +
          // 25908 + 127) / 255 = 230.
          sum[0] += (Red(p) * a + grey * (255 - a) + 127) / 255;
          sum[1] += (Green(p) * a + grey * (255 - a) + 127) / 255;
          sum[2] += (Blue(p) * a + grey * (255 - a) + 127) / 255;
        }
      }
      const std::uint32_t n = static_cast<std::uint32_t>(nx * ny);
      thumbnail.Row(fit.y + ty)[fit.x + tx] = RGB((sum[0] + n / 2) / n, (sum[1] + n / 2) / n, (sum[2] + n / 2) / n);
    }
  }
}

const Image* LayerThumbnail(std::size_t index, bool ofMask) {
  const Document& doc = CurrentDocument();
  if (T().document != &doc) {
    T().kept.clear();
    T().document = &doc;
  }
  const std::size_t at = ofMask ? MaskIndex(doc.layers, index) : index;
  if (at >= doc.layers.size()) return nullptr;
  const Layer& entry = doc.layers[at];
  Kept& kept = T().kept[entry.id];
  if (kept.picture.width != kThumbnailSide && !MakeImage(kept.picture, kThumbnailSide, kThumbnailSide, 24))
    return nullptr;
  if (entry.kind == LayerKind::kGroup) {
    DrawGroupMark(kept.picture);
    // Marks are drawn on every call. Leaving made false keeps FollowLayerChange from reducing
    // pixels over them.
    kept.made = false;
  } else if (entry.kind == LayerKind::kAdjustment) {
    DrawAdjustmentMark(kept.picture, entry.adjustment.kind);
    kept.made = false;
  } else if (!kept.made || kept.changes != DocumentChanges()) {
    // The whole square is filled first because the reduction writes just the fitted part.
    for (int y = 0; y < kThumbnailSide; ++y)
      for (int x = 0; x < kThumbnailSide; ++x)
        kept.picture.Row(y)[x] = RGB(Checker(x, y), Checker(x, y), Checker(x, y));
    ReduceIntoThumbnail(entry.pixels, entry.kind == LayerKind::kMask, entry.pixels.Bounds(), kept.picture);
    kept.made = true;
    kept.changes = DocumentChanges();
  }
  // The pointer leads into the cache and is good until the cache is cleared for another document;
  // adding entries to an unordered_map does not move the existing ones.
  return &kept.picture;
}

void FollowLayerChange(const Rect& documentRect) {
  // A cache that still belongs to another document is left for LayerThumbnail to reset.
  if (!T().followStrokes || T().document != &CurrentDocument()) return;
  const Document& doc = CurrentDocument();
  const std::size_t owner = ActiveEntryIndex(doc);
  if (owner >= doc.layers.size()) return;
  bool changed = false;
  for (const std::size_t at : {owner, MaskIndex(doc.layers, owner)}) {
    if (at >= doc.layers.size() || doc.layers[at].pixels.pixels.empty()) continue;
    const auto found = T().kept.find(doc.layers[at].id);
    if (found == T().kept.end() || !found->second.made) continue;  // the row is not drawn yet
    Image& picture = found->second.picture;
    // A small stroke can leave the rounded means as they were; comparing with the old pixels
    // spares the row a redraw then.
    const std::vector<Color> before = picture.pixels;
    ReduceIntoThumbnail(doc.layers[at].pixels, doc.layers[at].kind == LayerKind::kMask, documentRect, picture);
    changed = changed || picture.pixels != before;
  }
  if (changed) RedrawLayerRow(owner);
}

void SetThumbnailsFollowStrokes(bool on) { T().followStrokes = on; }

}  // namespace colvaro
