#include "document/layer_stack_state.h"

#include <algorithm>

namespace colvaro {

namespace {

bool SameLayer(const Layer& a, const Layer& b) {
  return a.rowControl == b.rowControl && a.name == b.name && a.imageNumber == b.imageNumber &&
         a.position == b.position && a.blendMode == b.blendMode && a.opacity == b.opacity && a.locked == b.locked &&
         a.visible == b.visible && a.otherCompositeOp == b.otherCompositeOp && a.otherAttributes == b.otherAttributes;
}

bool SameShownLayer(const Layer& a, const Layer& b) {
  return a.imageNumber == b.imageNumber && a.blendMode == b.blendMode && a.opacity == b.opacity &&
         a.visible == b.visible;
}

}  // namespace

LayerStackState CaptureLayerStack() {
  const GlobalState& g = G();
  return {g.layers,     g.layerImageList, g.activeLayerImage, g.activeLayerVisible, g.activeLayerLocked,
          g.layerCount, g.newLayerNumber, g.docWidth,         g.docHeight};
}

void RestoreLayerStack(const LayerStackState& state) {
  GlobalState& g = G();
  g.layers = state.layers;
  g.layerImageList = state.imageList;
  g.activeLayerImage = state.activeLayerImage;
  g.activeLayerVisible = state.activeLayerVisible;
  g.activeLayerLocked = state.activeLayerLocked;
  g.layerCount = state.layerCount;
  g.newLayerNumber = state.newLayerNumber;
  g.docWidth = state.docWidth;
  g.docHeight = state.docHeight;
}

bool SameLayerStack(const LayerStackState& a, const LayerStackState& b) {
  return std::ranges::equal(a.layers, b.layers, SameLayer) &&
         std::ranges::equal(a.imageList, b.imageList,
                            [](const auto& x, const auto& y) { return x.imageNumber == y.imageNumber; }) &&
         a.activeLayerImage == b.activeLayerImage && a.activeLayerVisible == b.activeLayerVisible &&
         a.activeLayerLocked == b.activeLayerLocked && a.layerCount == b.layerCount &&
         a.newLayerNumber == b.newLayerNumber && a.docWidth == b.docWidth && a.docHeight == b.docHeight;
}

bool SamePicture(const LayerStackState& a, const LayerStackState& b) {
  return std::ranges::equal(a.layers, b.layers, SameShownLayer) && a.docWidth == b.docWidth &&
         a.docHeight == b.docHeight;
}

std::size_t LayerStackBytes(const LayerStackState& state) {
  std::size_t bytes =
      sizeof(state) + state.layers.capacity() * sizeof(Layer) + state.imageList.capacity() * sizeof(LayerImageEntry);
  for (const Layer& layer : state.layers) {
    bytes += layer.name.capacity() + layer.otherCompositeOp.capacity() +
             layer.otherAttributes.capacity() * sizeof(layer.otherAttributes[0]);
    for (const auto& [name, value] : layer.otherAttributes) bytes += name.capacity() + value.capacity();
  }
  return bytes;
}

}  // namespace colvaro
