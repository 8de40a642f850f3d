/*
 * Turns the Select menu's numbers into calls on the current document, and paints a flat colour
 * over the active layer's selected pixels. RunSelectCommand passes the plain selection changes
 * straight on, asks for an amount through AskAmount before a feather, grow or shrink, and sends
 * fill and clear to FillWith, where a clear is a fill with colour 0. FillWith runs in a fixed
 * order: the history, the selection limit and the alpha keeper take what they need before the
 * pixels change, then the last two put back what must stay, and the canvas is marked and shown at
 * the end.
 */
#include "ui/select_commands.h"

#include <optional>
#include <string>

#include "app/global_state.h"
#include "app/language.h"
#include "app/state_values.h"
#include "document/canvas.h"
#include "document/history.h"
#include "document/layer_masks.h"
#include "document/selection_limit.h"
#include "document/selection_steps.h"
#include "document/workspace.h"
#include "paint/alpha_keep.h"
#include "ui/canvas_frames.h"

namespace colvaro {

namespace {

// A number from 1 to `largest` asked for; nothing when cancelled, and a box
// when the answer is not such a number.
std::optional<int> AskAmount(const char* titleKey, const char* promptKey, int largest, int start) {
  const ModalAnswer a = Tk().InputRequester(LookUpText(titleKey), LookUpText(promptKey, {std::to_string(largest)}),
                                            std::to_string(start));
  G().canvasGuard = guard::kAfterControl;
  if (!a.accepted) return std::nullopt;
  const std::optional<int> amount = ParseSelectionAmount(a.text, largest);
  if (!amount) {
    Tk().MessageRequester(LookUpText(titleKey), LookUpText("sel_badAmount", {std::to_string(largest)}),
                          MessageIcon::kWarning);
  }
  return amount;
}

void FillWith(Color colour) {
  Document& doc = CurrentDocument();
  Layer* layer = doc.ActiveLayer();
  if (layer == nullptr) return;
  if (!doc.ActiveLayerPaintable()) {
    Tk().MessageRequester(LookUpText("box_layerError"), LookUpText("sel_layerLocked"), MessageIcon::kNone);
    G().canvasGuard = guard::kAfterControl;
    return;
  }
  // A layer that keeps its transparency takes the fill's colour only where it
  // has paint, and has no colour to lose to a clear: a clear leaves it alone.
  const bool keepAlpha = layer->keepAlpha == 1;
  if (keepAlpha && Alpha(colour) == 0) return;
  Image& pixels = layer->pixels;
  const Selection* s = doc.ActiveSelection();
  // Trims the selection's bounds to the layer's image, so the row writes below stay inside it; a
  // selection wholly off the layer leaves an empty area and no undo step.
  const Rect area = s != nullptr ? Intersect(s->Bounds(), pixels.Bounds()) : pixels.Bounds();
  if (area.Empty()) return;
  const HistoryStep step(doc);
  BeforeLayerChange(doc, layer->id, area);
  const SelectionLimit limit(doc, pixels, area);
  AlphaKeeper keeper(pixels, nullptr);
  if (keepAlpha) keeper.BeforeChange(area);
  for (int y = area.y; y < area.y + area.h; ++y) {
    Color* row = pixels.Row(y);
    for (int x = area.x; x < area.x + area.w; ++x) row[x] = colour;
  }
  keeper.Restore();
  // Comes after the alpha is restored: the loop filled the whole rectangle, and this applies the
  // selection to the finished colours.
  limit.Apply(pixels);
  doc.modified = true;
  MarkCanvasDirty(area, layer->id);
  ShowCanvas();
}

}  // namespace

void FillSelected(Color colour) { FillWith(colour); }
void ClearSelected() { FillWith(0); }

bool RunSelectCommand(MenuItemNumber n) {
  Document& doc = CurrentDocument();
  // The last accepted amounts, offered as the next prompt's start while the program runs. Grow and
  // Shrink share one, so 5 typed for Grow is offered for Shrink.
  static int feather = 4, grow = 2;
  switch (n) {
    case kCommandSelectAll:
      SelectAll(doc);
      return true;
    case kCommandDeselect:
      Deselect(doc);
      return true;
    case kCommandInvertSelection:
      InvertSelection(doc);
      return true;
    case kCommandFeather:
      if (doc.ActiveSelection() == nullptr) return true;
      if (const auto r = AskAmount("sel_featherTitle", "sel_featherPrompt", kMaxFeatherRadius, feather)) {
        feather = *r;
        FeatherSelection(doc, *r);
      }
      return true;
    case kCommandGrow:
    case kCommandShrink:
      if (doc.ActiveSelection() == nullptr) return true;
      if (const auto p = AskAmount(n == kCommandGrow ? "sel_growTitle" : "sel_shrinkTitle", "sel_pixelsPrompt",
                                   kMaxGrowPixels, grow)) {
        grow = *p;
        if (n == kCommandGrow) {
          GrowSelection(doc, *p);
        } else {
          ShrinkSelection(doc, *p);
        }
      }
      return true;
    case kCommandFillSelection:
      // Forces full alpha on the front colour: 0x00123456 becomes 0xFF123456. With alpha 0,
      // FillWith would take it for a clear on a layer that keeps its transparency.
      FillSelected(TargetColour(CurrentDocument(), (G().colorFG & 0xFFFFFFu) | 0xFF000000u));
      return true;
    case kCommandClearSelection:
      ClearSelected();
      return true;
    default:
      return false;
  }
}

}  // namespace colvaro
