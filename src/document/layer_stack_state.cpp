#include "document/layer_stack_state.h"

#include <algorithm>

#include "document/workspace.h"

namespace colvaro {

namespace {

bool SameLayer(const Layer& a, const Layer& b) {
  return a.name == b.name && a.imageNumber == b.imageNumber && a.blendMode == b.blendMode && a.opacity == b.opacity &&
         a.locked == b.locked && a.visible == b.visible && a.otherCompositeOp == b.otherCompositeOp &&
         a.otherAttributes == b.otherAttributes;
}

bool SameShownLayer(const Layer& a, const Layer& b) {
  return a.imageNumber == b.imageNumber && a.blendMode == b.blendMode && a.opacity == b.opacity &&
         a.visible == b.visible;
}

}  // namespace

LayerStackState CaptureLayerStack() {
  const Document& doc = CurrentDocument();
  return {doc.layers, doc.activeLayerImage, doc.width, doc.height};
}

void RestoreLayerStack(const LayerStackState& state) {
  Document& doc = CurrentDocument();
  doc.layers = state.layers;
  doc.activeLayerImage = state.activeLayerImage;
  doc.width = state.docWidth;
  doc.height = state.docHeight;
}

bool SameLayerStack(const LayerStackState& a, const LayerStackState& b) {
  return std::ranges::equal(a.layers, b.layers, SameLayer) && a.activeLayerImage == b.activeLayerImage &&
         a.docWidth == b.docWidth && a.docHeight == b.docHeight;
}

bool SamePicture(const LayerStackState& a, const LayerStackState& b) {
  return std::ranges::equal(a.layers, b.layers, SameShownLayer) && a.docWidth == b.docWidth &&
         a.docHeight == b.docHeight;
}

std::size_t LayerStackBytes(const LayerStackState& state) {
  std::size_t bytes = sizeof(state) + state.layers.capacity() * sizeof(Layer);
  for (const Layer& layer : state.layers) {
    bytes += layer.name.capacity() + layer.otherCompositeOp.capacity() +
             layer.otherAttributes.capacity() * sizeof(layer.otherAttributes[0]);
    for (const auto& [name, value] : layer.otherAttributes) bytes += name.capacity() + value.capacity();
  }
  return bytes;
}

}  // namespace colvaro
