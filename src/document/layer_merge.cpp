#include "document/layer_merge.h"

#include <algorithm>
#include <new>
#include <utility>

#include "document/blend_modes.h"
#include "document/canvas.h"
#include "document/canvas_reference.h"
#include "document/canvas_show.h"
#include "document/canvas_stack.h"
#include "document/document_observer.h"
#include "document/history.h"
#include "document/layer_tree.h"
#include "document/layers.h"
#include "document/workspace.h"

namespace colvaro {

namespace {

void Recompose() {
  MarkCanvasAll();
  RefreshCanvas();
}

bool HasPixels(const Layer& layer) { return !layer.pixels.pixels.empty(); }

// The layer at `index` taken out of the stack, its pixels handed to the step.
void RemoveLayerAt(Document& doc, std::size_t index) {
  const auto at = doc.layers.begin() + static_cast<std::ptrdiff_t>(index);
  LayerRemoved(at->id, std::move(at->pixels));
  doc.layers.erase(at);
}

}  // namespace

namespace {

// The picture the active layer adds when merged into `lower`: its pixels
// with its mask applied and, when it clips to `lower`, scaled by lower's own
// alpha (lower's mask, which stays, then applies to both). Clipping to the
// same base as `lower` is kept by lower's clipping.
Image MergedPicture(const std::vector<Layer>& layers, std::size_t top, const Layer& lower) {
  const Layer& upper = layers[top];
  Image picture = upper.pixels;
  const std::size_t mask = MaskIndex(layers, top);
  const bool masked = mask != layers.size() && upper.maskEnabled != 0;
  const bool clipsToLower = upper.clip == 1 && lower.clip == 0;
  if (!masked && !clipsToLower) return picture;
  const Image* maskPixels = masked ? &layers[mask].pixels : nullptr;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      Color& p = picture.Row(y)[x];
      std::uint32_t a = Alpha(p);
      if (maskPixels != nullptr) {
        a = ScaleAlpha(a, x < maskPixels->width && y < maskPixels->height ? MaskValue(maskPixels->At(x, y)) : 0);
      }
      if (clipsToLower)
        a = ScaleAlpha(a, x < lower.pixels.width && y < lower.pixels.height ? Alpha(lower.pixels.At(x, y)) : 0);
      p = (p & 0xFFFFFFu) | a << 24;
    }
  }
  return picture;
}

// The place of the entry the active layer of `doc` would be merged into, or
// layers.size() when Merge Down refuses.
std::size_t MergeTarget(const Document& doc) {
  const std::size_t none = doc.layers.size();
  const std::size_t top = doc.ActiveIndex();
  if (top == none || doc.layers[top].kind != LayerKind::kPaint) return none;
  // The entry under it in its own stack: a paint layer receives it; a group
  // or an adjustment layer has no pixels to, and is refused.
  const std::vector<std::size_t> stack = StackEntries(doc.layers, doc.layers[top].parent);
  const auto at = std::find(stack.begin(), stack.end(), top);
  if (at == stack.begin() || at == stack.end()) return none;
  const std::size_t below = *(at - 1);
  const Layer& upper = doc.layers[top];
  const Layer& lower = doc.layers[below];
  if (lower.kind != LayerKind::kPaint || upper.locked == 1 || lower.locked == 1 || !HasPixels(upper) ||
      !HasPixels(lower)) {
    return none;
  }
  // A layer that shows everywhere merged into one that shows only over its
  // base would lose what lies outside the base.
  if (upper.clip == 0 && lower.clip == 1) return none;
  return below;
}

// The lowest paint layer, which Flatten Image keeps.
std::size_t FlattenTarget(const Document& doc) {
  const auto kept = std::find_if(doc.layers.begin(), doc.layers.end(),
                                 [](const Layer& l) { return l.kind == LayerKind::kPaint && HasPixels(l); });
  return static_cast<std::size_t>(kept - doc.layers.begin());
}

}  // namespace

bool CanMergeDown(const Document& doc) { return MergeTarget(doc) != doc.layers.size(); }

bool CanFlatten(const Document& doc) { return FlattenTarget(doc) != doc.layers.size(); }

bool MergeLayerDown() try {
  Document& doc = CurrentDocument();
  const std::size_t below = MergeTarget(doc);
  if (below == doc.layers.size()) return false;
  const std::size_t top = doc.ActiveIndex();
  Layer& upper = doc.layers[top];
  Layer& lower = doc.layers[below];
  const Image picture = MergedPicture(doc.layers, top, lower);
  HistoryStep step;
  if (upper.visible == 1 && upper.opacity > 0) {
    BeforeLayerChange(lower.id, lower.pixels.Bounds());
    BlendLayerOverPicture(lower.pixels, picture, upper.blendMode, upper.opacity);
  }
  doc.activeLayer = lower.id;
  const std::size_t mask = MaskIndex(doc.layers, top);
  const bool hasMask = mask != doc.layers.size();
  RemoveLayerAt(doc, top);
  if (hasMask) RemoveLayerAt(doc, mask);  // its mask goes with it
  doc.modified = true;
  NotifyLayersChanged();
  Recompose();
  return true;
} catch (const std::bad_alloc&) {
  return false;  // nothing was changed yet
}

bool FlattenImage() try {
  Document& doc = CurrentDocument();
  // The lowest paint layer receives the composite and stays.
  const std::size_t keep = FlattenTarget(doc);
  if (keep == doc.layers.size()) return false;
  const Layer* kept = &doc.layers[keep];
  Image composite;
  ComposeStackImage(MakeStackPlan(doc.layers), LayerVectorPixels(doc.layers),
                    Intersect(kept->pixels.Bounds(), {0, 0, doc.width, doc.height}), 0u, composite);
  if (composite.pixels.empty()) return false;
  HistoryStep step;
  Layer& bottom = doc.layers[keep];
  BeforeLayerChange(bottom.id, bottom.pixels.Bounds());
  std::fill(bottom.pixels.pixels.begin(), bottom.pixels.pixels.end(), RGBA(0, 0, 0, 0));
  for (int y = 0; y < composite.height; ++y) std::copy_n(composite.Row(y), composite.width, bottom.pixels.Row(y));
  for (std::size_t i = doc.layers.size(); i-- > 0;) {
    if (i != keep) RemoveLayerAt(doc, i);
  }
  Layer& only = doc.layers[0];
  only.blendMode = kBlendNormal;
  only.opacity = 255;
  only.visible = 1;
  only.locked = 0;
  only.keepAlpha = 0;
  only.parent = 0;
  only.clip = 0;
  only.maskEnabled = 1;
  only.otherCompositeOp.clear();
  doc.activeLayer = only.id;
  doc.modified = true;
  NotifyLayersChanged();
  Recompose();
  return true;
} catch (const std::bad_alloc&) {
  return false;  // nothing was changed yet
}

}  // namespace colvaro
