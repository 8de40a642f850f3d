/*
 * Floats a picture over a layer by writing into the layer's own pixels and keeping a copy of what
 * it covers. Show saves the covered rectangle and blends the picture in, TakeBack copies the saved
 * pixels back, and MoveTo and Replace run that pair around the change. Layer writes are announced
 * through BeforeLayerChange first, so an open history step can keep the old tiles.
 */
#include "document/floating.h"

#include <algorithm>
#include <utility>

#include "document/history.h"
#include "paint/alpha_keep.h"
#include "platform/blend_alpha.h"

namespace colvaro {

FloatingPicture::FloatingPicture(Image picture, int x, int y, LayerId layer, bool keepAlpha)
    : picture_(std::move(picture)), x_(x), y_(y), layer_(layer), keepAlpha_(keepAlpha) {}

Rect LayFloating(Image& layer, const Image& picture, int x, int y, bool keepAlpha) {
  const Rect area = Intersect(layer.Bounds(), {x, y, picture.width, picture.height});
  if (area.Empty()) return {};
  AlphaKeeper keeper(layer, nullptr);
  if (keepAlpha) keeper.BeforeChange(area);
  const Rect changed = BlendAlphaImage(layer, picture, x, y, 255);
  keeper.Restore();
  return changed;
}

Rect FloatingPicture::Show(Document& doc) {
  if (shown_) return {};
  Image* layer = doc.PixelsOf(layer_);
  if (layer == nullptr) return {};
  // Set even when the picture lies wholly off the layer, so that a later MoveTo still shows it.
  shown_ = true;
  // Clipped to the layer: 30 pixels wide at x = 90 on a 100-wide layer covers 10 columns.
  covered_ = Intersect(layer->Bounds(), Place());
  coveredPixels_.clear();
  if (covered_.Empty()) return {};
  coveredPixels_.resize(static_cast<std::size_t>(covered_.w) * covered_.h);
  for (int y = 0; y < covered_.h; ++y) {
    const Color* row = layer->Row(covered_.y + y) + covered_.x;
    std::copy_n(row, covered_.w, coveredPixels_.begin() + static_cast<std::ptrdiff_t>(y) * covered_.w);
  }
  BeforeLayerChange(doc, layer_, covered_);
  LayFloating(*layer, picture_, x_, y_, keepAlpha_);
  return covered_;
}

Rect FloatingPicture::TakeBack(Document& doc) {
  if (!shown_) return {};
  // Cleared before the checks: if the layer is gone or too small now, nothing is restored, but
  // Show can run again.
  shown_ = false;
  Image* layer = doc.PixelsOf(layer_);
  if (layer == nullptr || covered_.Empty() || layer->width < covered_.x + covered_.w ||
      layer->height < covered_.y + covered_.h) {
    return {};
  }
  BeforeLayerChange(doc, layer_, covered_);
  for (int y = 0; y < covered_.h; ++y) {
    std::copy_n(coveredPixels_.begin() + static_cast<std::ptrdiff_t>(y) * covered_.w, covered_.w,
                layer->Row(covered_.y + y) + covered_.x);
  }
  const Rect was = covered_;
  covered_ = {};
  coveredPixels_.clear();
  return was;
}

std::vector<Rect> FloatingPicture::MoveTo(Document& doc, int x, int y) {
  if (x == x_ && y == y_) return {};
  const bool wasShown = shown_;
  std::vector<Rect> changed;
  // Must come before Show, which returns at once while shown_ is set.
  if (wasShown) changed.push_back(TakeBack(doc));
  x_ = x;
  y_ = y;
  if (wasShown) changed.push_back(Show(doc));
  // A side that wrote nothing gave an empty rectangle; moving in from off the layer leaves one.
  std::erase_if(changed, [](const Rect& r) { return r.Empty(); });
  return changed;
}

std::vector<Rect> FloatingPicture::Replace(Document& doc, Image picture, int x, int y) {
  const bool wasShown = shown_;
  std::vector<Rect> changed;
  // Restores by covered_, not Place(), so the new picture's size plays no part.
  if (wasShown) changed.push_back(TakeBack(doc));
  picture_ = std::move(picture);
  x_ = x;
  y_ = y;
  if (wasShown) changed.push_back(Show(doc));
  std::erase_if(changed, [](const Rect& r) { return r.Empty(); });
  return changed;
}

}  // namespace colvaro
