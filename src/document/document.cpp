#include "document/document.h"

namespace colvaro {

std::size_t Document::ActiveIndex() const {
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].imageNumber == activeLayerImage) return i;
  }
  return layers.size();
}

Layer* Document::ActiveLayer() { return FindLayer(activeLayerImage); }

const Layer* Document::ActiveLayer() const {
  const std::size_t i = ActiveIndex();
  return i < layers.size() ? &layers[i] : nullptr;
}

bool Document::ActiveLayerPaintable() const {
  const Layer* layer = ActiveLayer();
  return layer != nullptr && layer->visible == 1 && layer->locked == 0;
}

Layer* Document::FindLayer(std::int32_t imageNumber) {
  for (Layer& layer : layers) {
    if (layer.imageNumber == imageNumber) return &layer;
  }
  return nullptr;
}

}  // namespace colvaro
