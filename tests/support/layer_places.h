// The tests name a layer by its place in the stack as the panel's rows do:
// 500 + n is the n-th layer from the bottom (501 the bottom one), 500 none.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "document/workspace.h"

namespace colvaro {

inline Layer* LayerAt(int place) {
  Document& doc = CurrentDocument();
  const int i = place - 501;
  return i >= 0 && static_cast<std::size_t>(i) < doc.layers.size() ? &doc.layers[static_cast<std::size_t>(i)] : nullptr;
}

// The id of the layer at `place`, 0 without one.
inline LayerId LayerIdAt(int place) {
  const Layer* layer = LayerAt(place);
  return layer != nullptr ? layer->id : 0;
}

// The pixels of the layer at `place`, or nullptr without one.
inline Image* LayerImage(int place) {
  Layer* layer = LayerAt(place);
  return layer != nullptr ? &layer->pixels : nullptr;
}

// The place of the active layer; 500 when none is active.
inline int ActivePlace() {
  const Document& doc = CurrentDocument();
  const std::size_t i = doc.ActiveIndex();
  return i == doc.layers.size() ? 500 : 501 + static_cast<int>(i);
}

inline void SetActivePlace(int place) {
  Layer* layer = LayerAt(place);
  CurrentDocument().activeLayer = layer != nullptr ? layer->id : 0;
}

// The bottom-first layers 501 .. 500 + count, transparent, of the document's size.
inline void MakeLayers(int count) {
  Document& doc = CurrentDocument();
  doc.layers.clear();
  for (int n = 1; n <= count; ++n) {
    Layer layer;
    layer.id = doc.NewLayerId();
    layer.name = "Layer" + std::to_string(n);
    MakeImage(layer.pixels, doc.width, doc.height, 32);
    for (Color& c : layer.pixels.pixels) c = 0;
    doc.layers.push_back(std::move(layer));
  }
}

}  // namespace colvaro
