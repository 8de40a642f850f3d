// The rows of the layer panel: one image control per shown entry in the
// layer scroll area, the top entry's row first, each showing a picture
// composed for it; the active layer's opacity on the track bar and in its
// field. A row's control is named by its entry's place in the stack
// (LayerRowControl), whichever rows are shown.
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
#include "document/layer_groups.h"
#include "document/layer_pass_through.h"
#include "document/layer_tree.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "platform/drawing.h"
#include "platform/toolkit.h"
#include "ui/command_table.h"
#include "ui/layer_rename.h"
#include "ui/layer_row_actions.h"
#include "ui/layer_thumbnails.h"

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

constexpr int kIndentStep = 10;
constexpr int kMaxIndentedDepth = 4;
constexpr int kThumbnailY = 3;
constexpr Color kMarkColour = RGB(230, 230, 230);
constexpr Color kTargetFrame = RGB(255, 210, 0);

// Where the pointer lay when a row was pressed: the entry dragged.
LayerId& Dragged() {
  static LayerId id = 0;
  return id;
}

// A small arrow, pointing right (folded) or down (open).
void DrawFoldArrow(Drawing& drawing, int x, bool folded) {
  for (int i = 0; i < 4; ++i) {
    if (folded) {
      drawing.Box(x + 2 + i, 8 + i, 1, 9 - 2 * i, kMarkColour);
    } else {
      drawing.Box(x + i, 10 + i, 9 - 2 * i, 1, kMarkColour);
    }
  }
}

// The clip mark: an arrow bent down onto the entry below.
void DrawClipMark(Drawing& drawing, int x) {
  drawing.Box(x + 1, 6, 5, 1, kMarkColour);
  drawing.Box(x + 5, 6, 1, 10, kMarkColour);
  drawing.Box(x + 3, 14, 5, 1, kMarkColour);
  drawing.Box(x + 4, 15, 3, 1, kMarkColour);
}

// The pass-through mark under a group's fold arrow: three dots in a row.
void DrawPassThroughMark(Drawing& drawing, int x) {
  for (int i = 0; i < 3; ++i) drawing.Box(x + 3 * i, 20, 2, 2, kMarkColour);
}

void DrawFrame(Drawing& drawing, int x, int y, int side, Color c) {
  drawing.Box(x - 1, y - 1, side + 2, 1, c);
  drawing.Box(x - 1, y + side, side + 2, 1, c);
  drawing.Box(x - 1, y, 1, side, c);
  drawing.Box(x + side, y, 1, side, c);
}

// Composes the row picture of the entry at `index` (picture 6 when active,
// 11 otherwise) and returns it, or nullptr when that picture does not exist.
const Image* ComposeRowPicture(std::size_t index, bool active) {
  const Document& doc = CurrentDocument();
  const Layer& layer = doc.layers[index];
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
  const LayerRowPlaces places = RowPlaces(index);
  if (layer.clip == 1) DrawClipMark(drawing, places.clip);
  if (layer.kind == LayerKind::kGroup) DrawFoldArrow(drawing, places.fold, layer.folded == 1);
  if (IsPassThroughGroup(layer)) DrawPassThroughMark(drawing, places.fold);
  if (const Image* thumbnail = LayerThumbnail(index, false))
    drawing.DrawImage(*thumbnail, places.thumbnail, kThumbnailY);
  if (const Image* mask = LayerThumbnail(index, true)) {
    drawing.DrawImage(*mask, places.mask, kThumbnailY);
    const std::size_t maskAt = MaskIndex(doc.layers, index);
    if (doc.layers[maskAt].id == doc.activeLayer)
      DrawFrame(drawing, places.mask, kThumbnailY, kThumbnailSide, kTargetFrame);
    if (layer.maskEnabled == 0) {  // a disabled mask is crossed out
      drawing.Line(places.mask, kThumbnailY, kThumbnailSide, kThumbnailSide, RGB(220, 0, 0));
      drawing.Line(places.mask + kThumbnailSide - 1, kThumbnailY, -kThumbnailSide, kThumbnailSide, RGB(220, 0, 0));
    }
  }
  if (layer.locked == 1) DrawIfPresent(drawing, img::kLockMark, 120, 6);
  drawing.Text(places.name, 4, layer.name, RGB(255, 255, 255));
  return picture;
}

// The entry at `index` or the entry of its row's highlight: a mask's owner.
bool RowIsActive(std::size_t index) {
  const Document& doc = CurrentDocument();
  return doc.activeLayer != 0 && ActiveEntryIndex(doc) == index;
}

// Row n has control 500 + n: those of entries without a row are freed.
void FreeRowsWithout(std::size_t count) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxLayers); ++i) {
    const ControlNumber row = LayerRowControl(i);
    if ((i >= count || !LayerRowShown(i)) && Tk().IsGadget(row)) Tk().FreeGadget(row);
  }
}

}  // namespace

LayerRowPlaces RowPlaces(std::size_t index) {
  const auto& layers = CurrentDocument().layers;
  if (index >= layers.size()) return {18, 28, 38, 59, 60};
  const int depth = std::min(GroupDepth(layers, index), kMaxIndentedDepth) * kIndentStep;
  const int clip = layers[index].clip == 1 ? kIndentStep : 0;
  const bool mask = MaskIndex(layers, index) < layers.size();
  return {18 + depth, 28 + depth + clip, 38 + depth + clip, 59 + depth + clip, (mask ? 81 : 60) + depth + clip};
}

LayerRowPart RowPartAt(std::size_t index, int x) {
  const auto& layers = CurrentDocument().layers;
  const LayerRowPlaces places = RowPlaces(index);
  if (x > 0 && x < kEyeColumnWidth) return LayerRowPart::kEye;
  if (index >= layers.size()) return LayerRowPart::kName;
  if (x >= places.clip && x < places.clip + kIndentStep) return LayerRowPart::kClip;
  if (layers[index].kind == LayerKind::kGroup && x >= places.fold && x < places.thumbnail) return LayerRowPart::kFold;
  if (x >= places.thumbnail && x < places.thumbnail + kThumbnailSide) return LayerRowPart::kThumbnail;
  if (MaskIndex(layers, index) < layers.size() && x >= places.mask && x < places.mask + kThumbnailSide)
    return LayerRowPart::kMask;
  return LayerRowPart::kName;
}

bool LayerRowShown(std::size_t index) {
  const auto& layers = CurrentDocument().layers;
  if (index >= layers.size() || layers[index].kind == LayerKind::kMask) return false;
  LayerId parent = layers[index].parent;
  for (std::size_t steps = 0; parent != 0 && steps <= layers.size(); ++steps) {
    const std::size_t at = IndexOfLayer(layers, parent);
    if (at == layers.size()) break;
    if (layers[at].folded == 1) return false;
    parent = layers[at].parent;
  }
  return true;
}

bool OnLayerRow(const Event& e, std::size_t index, int x, bool shift) {
  if (index >= CurrentDocument().layers.size()) return false;
  const LayerRowPart part = RowPartAt(index, x);
  if (e.type == kEventLeftClick) {
    Dragged() = 0;
    switch (part) {
      case LayerRowPart::kEye:
        ClickLayer(index, true);
        break;
      case LayerRowPart::kFold:
        ToggleFolded(index);
        break;
      case LayerRowPart::kClip:
        ToggleClip(index);
        break;
      case LayerRowPart::kMask:
        ClickLayerMask(index, shift);
        break;
      default:
        ClickLayer(index, false);
        Dragged() = CurrentDocument().layers[index].id;
        break;
    }
  } else if (e.type == kEventRightClick) {
    ToggleLayerLock(index);
  } else if (e.type == kEventLeftDoubleClick && part != LayerRowPart::kEye && part != LayerRowPart::kFold &&
             part != LayerRowPart::kClip) {
    Dragged() = 0;
    if (!OpenAdjustmentLayer(index)) StartLayerRename(index);
    return LayerRenameOpen();
  }
  return false;
}

bool EndLayerRowDrag(int windowY) {
  const LayerId moved = Dragged();
  Dragged() = 0;
  const auto& layers = CurrentDocument().layers;
  if (moved == 0) return false;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const ControlNumber row = LayerRowControl(i);
    if (!LayerRowShown(i) || !Tk().IsGadget(row)) continue;
    const int dy = windowY - Tk().GadgetInnerWindowY(row);
    if (dy < 0 || dy >= kLayerRowStep) continue;
    if (layers[i].id == moved) return false;
    const bool group = layers[i].kind == LayerKind::kGroup;
    DropPlace place = dy < kLayerRowStep / 2 ? DropPlace::kAbove : DropPlace::kBelow;
    // A group's middle takes the row in; under an open group's row its contents begin.
    if (group && (dy >= kLayerRowStep / 3 && dy < 2 * kLayerRowStep / 3)) place = DropPlace::kInto;
    if (group && place == DropPlace::kBelow && layers[i].folded == 0) place = DropPlace::kInto;
    return DropEntry(moved, layers[i].id, place);
  }
  return false;
}

void RedrawLayerRow(std::size_t index) {
  const ControlNumber row = LayerRowControl(index);
  if (!LayerRowShown(index) || !Tk().IsGadget(row)) return;
  Tk().SetGadgetImage(row, ComposeRowPicture(index, RowIsActive(index)));
}

void RefreshLayerPanel() {
  CancelLayerRename();  // the row it was over may be another layer's now
  const std::size_t count = CurrentDocument().layers.size();
  FreeRowsWithout(count);
  Tk().OpenGadgetList(ctl::kLayerList);
  int shown = 0;
  for (std::size_t i = count; i-- > 0;) {
    if (!LayerRowShown(i)) continue;
    const Image* picture = ComposeRowPicture(i, RowIsActive(i));
    Tk().ImageGadget(LayerRowControl(i), 0, shown * kLayerRowStep + 1, kLayerRowWidth, kLayerRowHeight, picture, 0);
    ++shown;
  }
  Tk().CloseGadgetList();
  // Past 24 rows the scroll area grows so that the lowest rows can be reached.
  Tk().SetGadgetAttribute(ctl::kLayerList, Attribute::kInnerHeight,
                          std::max(kLayerListInnerHeight, shown * kLayerRowStep));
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
  const Command* entry = FindCommand(BlendModeCommand(ValidBlendMode(layer ? layer->blendMode : kBlendNormal)));
  Tk().SetGadgetText(ctl::kBlendLabel, entry ? MenuText(*entry) : BlendModeName(kBlendNormal));
}

}  // namespace colvaro
