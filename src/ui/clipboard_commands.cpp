/*
 * Moves pixels between the document and the system clipboard. Copies take the active layer or the
 * merged picture, cut to the selection if there is one. Both pastes fetch their picture through
 * TakeClipboardPicture, which reports a failure in the status bar; one then hands it to the
 * floating paste, the other writes it into a layer of its own.
 */
#include "ui/clipboard_commands.h"

#include <algorithm>
#include <utility>

#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "document/canvas.h"
#include "document/canvas_show.h"
#include "document/history.h"
#include "document/layers.h"
#include "document/selection_copy.h"
#include "document/workspace.h"
#include "platform/toolkit.h"
#include "ui/canvas_view.h"
#include "ui/layer_commands.h"
#include "ui/layer_panel_view.h"
#include "ui/tools/tool_controller.h"

namespace colvaro {

namespace {

constexpr int kMessageField = 3;  // the status bar's free field

// The clipboard's picture; false, with a short message, without one.
bool TakeClipboardPicture(Image& picture) {
  const ClipboardPicture taken = Tk().ClipboardImage(picture);
  if (taken == ClipboardPicture::kTaken) return true;
  Tk().StatusBarText(kMessageField, LookUpText(taken == ClipboardPicture::kTooLarge ? "msg_clipboardImageTooLarge"
                                                                                    : "msg_noClipboardImage"));
  return false;
}

}  // namespace

void CopyLayer() {
  const Image* layer = ActiveLayerImage();
  if (layer == nullptr) return;
  const Selection* s = CurrentDocument().ActiveSelection();
  if (s == nullptr) {
    Tk().SetClipboardImage(*layer);
    return;
  }
  const Image selected = SelectedPixels(*layer, *s);
  // A selection that yields no pixels leaves the clipboard as it was.
  if (selected.width > 0) Tk().SetClipboardImage(selected);
}

void CopyMerged() {
  const Image merged = MergedPixels(CurrentDocument(), CurrentDocument().ActiveSelection());
  if (merged.width > 0) Tk().SetClipboardImage(merged);
}

void PasteFloating(Image picture) {
  // In document coordinates, so the paste lands in view at any scroll position, zoom or turn.
  const ViewPoint centre = VisibleDocumentCentre();
  tools::StartFloatingPaste(std::move(picture), centre.x, centre.y);
}

void PasteLayer() {
  Image picture;
  if (TakeClipboardPicture(picture)) PasteFloating(std::move(picture));
}

void PasteAsNewLayer() {
  Image picture;
  if (!TakeClipboardPicture(picture)) return;
  if (RefuseNewLayer()) return;  // nothing made, no step
  // Stays open until the function returns, so adding the layer and filling it fall into the same
  // step.
  const HistoryStep step;
  if (!AddLayer()) {  // just above the active layer (on top without one), and active
    ReportLayerNotMade();
    return;
  }
  Image* layer = ActiveLayerImage();
  if (layer == nullptr) return;
  // Must come before the rows are written, while the layer still has its old pixels.
  BeforeLayerChange(CurrentDocument().activeLayer, layer->Bounds());
  // The common part keeps both rows within bounds: a 300 x 200 picture on a 200 x 400 layer copies
  // 200 x 200. Pixels are replaced, alpha included, not blended.
  const Rect area = Intersect(layer->Bounds(), picture.Bounds());
  for (int y = area.y; y < area.y + area.h; ++y) {
    std::copy_n(picture.Row(y), area.w, layer->Row(y));
  }
  CurrentDocument().modified = true;
  MarkCanvasAll();
  RefreshLayerPanel();
  RefreshCanvas();
}

void CopyLayerBeforeCut() {
  if (CurrentDocument().ActiveLayerPaintable()) CopyLayer();
}

}  // namespace colvaro
