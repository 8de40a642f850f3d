// The rows of the layer panel: one image control per layer in the layer
// scroll area, the top layer's row first, each showing a picture composed for
// it; the active layer's opacity on the track bar and in its field.
#include "ui/layer_panel_view.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "app/global_state.h"
#include "app/numbers.h"
#include "document/blend_modes.h"
#include "document/document_observer.h"
#include "document/history.h"
#include "document/layer_blend.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "platform/drawing.h"
#include "platform/toolkit.h"
#include "ui/command_table.h"
#include "ui/layer_rename.h"

namespace colvaro {

namespace {

constexpr Color kRowShade = RGBA(100, 100, 100, 50);
constexpr int kShadeWidth = 200;
constexpr int kShadeHeight = 42;
constexpr int kLayerListInnerHeight = 632;  // 24 rows

void ShowOpacity(const Layer& layer) {
  const std::int32_t percent = PercentFromOpacity(layer.opacity);
  Tk().SetGadgetState(ctl::kLayerOpacitySlider, percent);
  const std::string text = std::to_string(percent);
  if (Tk().GetGadgetText(ctl::kLayerOpacityField) != text) Tk().SetGadgetText(ctl::kLayerOpacityField, text);
}

// A whole number from 0 to 100, digits only.
std::optional<std::int32_t> ParsePercent(const std::string& text) {
  if (text.empty() || text.size() > 3) return std::nullopt;
  std::int32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > 100) return std::nullopt;
  return value;
}

void DrawIfPresent(Drawing& drawing, ImageNumber source, int x, int y) {
  if (const Image* image = GetImage(source)) drawing.DrawImage(*image, x, y);
}

// Composes the row picture of `layer` (picture 6 when active, 11 otherwise)
// and returns it, or nullptr when that picture does not exist.
const Image* ComposeRowPicture(const Layer& layer, bool active) {
  Image* picture = GetImage(active ? img::kActiveRow : img::kOtherRow);
  if (active) {
    ShowOpacity(layer);
    ShowActiveLayerBlendMode();
    Tk().SetGadgetState(ctl::kPreserveTransparency, layer.keepAlpha == 1 ? 1 : 0);
  }
  if (picture == nullptr) return nullptr;
  Drawing drawing(*picture);
  if (active) {
    DrawIfPresent(drawing, img::kSelectedRowBackground, 0, 0);
  } else {
    DrawIfPresent(drawing, img::kRowBackground, 0, 0);
    drawing.SetMode(kModeAlphaBlend);
    drawing.Box(0, 0, kShadeWidth, kShadeHeight, kRowShade);
    drawing.SetMode(kModeDefault);
  }
  if (layer.visible == 1) DrawIfPresent(drawing, img::kEye, 5, 8);
  if (layer.locked == 1) DrawIfPresent(drawing, img::kLockMark, 120, 6);
  drawing.Text(60, 4, layer.name, RGB(255, 255, 255));
  return picture;
}

// Layer n has row 500 + n: the rows past the stack's height name no layer.
void FreeRowsPast(int count) {
  for (int n = count + 1; n <= kMaxLayers; ++n) {
    if (Tk().IsGadget(ctl::kFirstLayerRow + n)) Tk().FreeGadget(ctl::kFirstLayerRow + n);
  }
}

}  // namespace

void RefreshLayerPanel() {
  CancelLayerRename();  // the row it was over may be another layer's now
  const int count = static_cast<int>(CurrentDocument().layers.size());
  FreeRowsPast(count);
  Tk().OpenGadgetList(ctl::kLayerList);
  bool activeSeen = false;
  for (int n = 1; n <= count; ++n) {
    const Layer& layer = CurrentDocument().layers[static_cast<std::size_t>(n - 1)];
    const bool active = !activeSeen && layer.id == CurrentDocument().activeLayer;
    activeSeen = activeSeen || active;
    const Image* picture = ComposeRowPicture(layer, active);
    const int y = (count - n) * kLayerRowStep + 1;
    Tk().ImageGadget(LayerRowControl(n - 1), 0, y, kLayerRowWidth, kLayerRowHeight, picture, 0);
  }
  Tk().CloseGadgetList();
  // Past 24 layers the scroll area grows so that the lowest rows can be reached.
  Tk().SetGadgetAttribute(ctl::kLayerList, Attribute::kInnerHeight,
                          std::max(kLayerListInnerHeight, count * kLayerRowStep));
}

void ShowActiveLayerKeepAlpha() {
  const Layer* layer = ActiveLayer();
  Tk().SetGadgetState(ctl::kPreserveTransparency, layer != nullptr && layer->keepAlpha == 1 ? 1 : 0);
}

void ShowActiveLayerOpacity() {
  if (const Layer* layer = ActiveLayer()) ShowOpacity(*layer);
}

void ApplyTypedLayerOpacity() {
  const std::optional<std::int32_t> percent = ParsePercent(Tk().GetGadgetText(ctl::kLayerOpacityField));
  if (percent && ActiveLayer() != nullptr) {
    EndStepMerging();  // not part of a drag of the track bar before it
    SetActiveLayerOpacity(*percent);
    EndStepMerging();  // nor of what follows
  }
  ShowActiveLayerOpacity();
}

void ShowActiveLayerBlendMode() {
  const Layer* layer = ActiveLayer();
  // The pop-up entry's own text, in the language in force.
  const Command* entry = FindCommand(kFirstBlendModeCommand + ValidBlendMode(layer ? layer->blendMode : kBlendNormal));
  Tk().SetGadgetText(ctl::kBlendLabel, entry ? MenuText(*entry) : BlendModeName(kBlendNormal));
}

}  // namespace colvaro
