// The document's layer stack apart from the pixels: the layer list with every
// layer's attributes, the active layer, the document's size and its selection. An undo step
// keeps it as it was and as it became.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/document.h"

namespace colvaro {

struct LayerStackState {
  std::vector<LayerInfo> layers;
  LayerId activeLayer = 0;
  std::int16_t docWidth = 0;
  std::int16_t docHeight = 0;
  std::shared_ptr<const Selection> selection;
};

LayerStackState CaptureLayerStack(const Document& doc);
bool SameLayerStack(const LayerStackState& a, const LayerStackState& b);
// Would the two stacks show another picture over the same pixels (layers
// shown, hidden, added, removed, moved, another opacity or size)?
bool SamePicture(const LayerStackState& a, const LayerStackState& b);
std::size_t LayerStackBytes(const LayerStackState& state);

}  // namespace colvaro
