/*
 * Looks up a document's layers by id, scanning them in order, and answers questions about the
 * active layer and selection. Id 0 stands for no layer, and a failed search gives null, or the
 * layer count where an index is asked for.
 */
#include "document/document.h"

namespace colvaro {

// Callers must compare the result with layers.size() before indexing with it.
std::size_t Document::ActiveIndex() const {
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (activeLayer != 0 && layers[i].id == activeLayer) return i;
  }
  return layers.size();
}

Layer* Document::ActiveLayer() { return FindLayer(activeLayer); }

const Layer* Document::ActiveLayer() const { return FindLayer(activeLayer); }

bool Document::ActiveLayerPaintable() const {
  const Layer* layer = ActiveLayer();
  // A mask is painted as its owner allows; groups and adjustment layers have no pixels.
  if (layer != nullptr && layer->kind == LayerKind::kMask)
    layer = FindLayer(layer->parent);
  else if (layer != nullptr && layer->kind != LayerKind::kPaint)
    return false;
  // A mask whose parent isn't found arrives here as null and counts as not paintable.
  return layer != nullptr && layer->visible == 1 && layer->locked == 0;
}

Layer* Document::FindLayer(LayerId id) {
  if (id == 0) return nullptr;
  for (Layer& layer : layers) {
    if (layer.id == id) return &layer;
  }
  return nullptr;
}

const Layer* Document::FindLayer(LayerId id) const { return const_cast<Document*>(this)->FindLayer(id); }

Image* Document::PixelsOf(LayerId id) {
  Layer* layer = FindLayer(id);
  return layer != nullptr ? &layer->pixels : nullptr;
}

const Selection* Document::ActiveSelection() const {
  // A selection whose size differs from the document's is treated as no selection.
  if (!selection || selection->Width() != width || selection->Height() != height) return nullptr;
  return selection.get();
}

}  // namespace colvaro
