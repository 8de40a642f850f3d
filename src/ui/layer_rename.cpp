/*
 * Edits a layer's name in a field laid over its row, or through a modal prompt. Opening the field
 * stores the layer's id, and that stored id also serves as the sign that a rename is under way.
 * Return looks the id up again and renames the layer, while other ways out just close the field.
 */
#include "ui/layer_rename.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/language.h"
#include "app/numbers.h"
#include "document/layer.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "ui/layer_panel_view.h"

namespace colvaro {

namespace {

constexpr int kNameMargin = 4;  // the field's own margin before the text

// The layer whose name the field holds, by id: the stack may have been
// reordered since the field opened.
std::optional<LayerId>& Renamed() {
  static std::optional<LayerId> id;
  return id;
}

std::optional<std::size_t> IndexOf(LayerId id) {
  const auto& layers = CurrentDocument().layers;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].id == id) return i;
  }
  return std::nullopt;
}

void CloseField() {
  // The id goes first, so a lost-focus event raised while the field is freed or the focus moves
  // finds no rename under way and is ignored.
  Renamed().reset();
  if (Tk().IsGadget(ctl::kLayerNameField)) Tk().FreeGadget(ctl::kLayerNameField);
  Tk().SetActiveGadget(ctl::kCanvas);
}

}  // namespace

void StartLayerRename(std::size_t index) {
  const auto& layers = CurrentDocument().layers;
  if (index >= layers.size() || !LayerRowShown(index) || !Tk().IsGadget(LayerRowControl(index))) return;
  const int y = Tk().GadgetY(LayerRowControl(index));
  // However deep the indent, the field starts at 180 - 32 = 148 at the latest and so stays at
  // least 32 pixels wide.
  const int x = std::min(RowPlaces(index).name - kNameMargin, kLayerRowWidth - kNameMargin * 8);
  Tk().OpenGadgetList(ctl::kLayerList);
  const bool made = Tk().EditFieldGadget(ctl::kLayerNameField, x, y, kLayerRowWidth - x, kLayerRowHeight,
                                         layers[index].name, static_cast<int>(kMaxLayerNameLength));
  Tk().CloseGadgetList();
  if (made) Renamed() = layers[index].id;
}

bool LayerRenameOpen() { return Renamed().has_value(); }

void OnLayerNameField(const Event& e) {
  if (!Renamed()) return;
  if (e.type == kEventReturn) {
    // Text and index are both fetched before CloseField, which frees the gadget and clears the id.
    const std::string typed = Tk().GetGadgetText(ctl::kLayerNameField);
    const std::optional<std::size_t> index = IndexOf(*Renamed());
    CloseField();
    if (index) RenameLayer(*index, typed);
  } else if (e.type == kEventEscape || e.type == kEventLostFocus) {
    CloseField();
  }
}

void CancelLayerRename() {
  if (Renamed()) CloseField();
}

void RenameLayerCommand() {
  const Layer* layer = ActiveLayer();
  if (layer == nullptr) return;
  const LayerId id = layer->id;
  const ModalAnswer answer =
      Tk().InputRequester(LookUpText("lay_renameTitle"), LookUpText("lay_renamePrompt"), layer->name);
  if (!answer.accepted) return;
  // The index is looked up after the prompt closes; a layer that is gone by then is left alone.
  if (const std::optional<std::size_t> index = IndexOf(id)) RenameLayer(*index, answer.text);
}

}  // namespace colvaro
