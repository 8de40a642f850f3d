/*
 * Blends a finished picture into a layer as one history step, and turns painting away from a layer
 * that cannot take it. LayPicture does not ask that question itself, so callers go through
 * ActiveLayerRefused first. An unknown layer or an empty area returns before a step is opened.
 */
#include "ui/tools/lay_picture.h"

#include "app/global_state.h"
#include "app/language.h"
#include "app/state_values.h"
#include "document/canvas.h"
#include "document/history.h"
#include "document/selection_limit.h"
#include "document/workspace.h"
#include "paint/alpha_keep.h"
#include "platform/blend_alpha.h"
#include "platform/toolkit.h"
#include "ui/canvas_frames.h"

namespace colvaro::tools {

void RefuseLayer() {
  Tk().MessageRequester(LookUpText("box_layerError"), LookUpText("box_noDraw"), MessageIcon::kNone);
  G().canvasGuard = guard::kAfterControl;
}

bool ActiveLayerRefused() {
  if (CurrentDocument().ActiveLayerPaintable()) return false;
  RefuseLayer();
  return true;
}

Rect LayPicture(Document& doc, LayerId id, const Image& picture, int x, int y, const Rect& area, int opacity) {
  Image* layer = doc.PixelsOf(id);
  const Layer* info = doc.FindLayer(id);
  if (layer == nullptr || info == nullptr || area.Empty()) return {};
  BeginStep(doc);
  BeforeLayerChange(doc, id, area);
  // The history, the selection limit and the alpha keeper are all set up before the blend, while
  // the layer still holds its old pixels.
  const SelectionLimit limit(doc, *layer, area);
  AlphaKeeper keeper(*layer, nullptr);
  if (info->keepAlpha == 1) keeper.BeforeChange(area);
  const Rect changed = BlendAlphaImage(*layer, picture, x, y, opacity == kBrushOpacity ? G().brushAlpha : opacity);
  keeper.Restore();
  limit.Apply(*layer);
  CommitStep(doc);
  MarkCanvasDirty(changed, id);
  doc.modified = true;
  ShowCanvas();
  return changed;
}

}  // namespace colvaro::tools
