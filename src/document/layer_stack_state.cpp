/*
 * Copies a document's layer attributes, size, active layer and selection into a state that can be
 * compared and measured without its pixels. SameLayerStack compares the whole state, while
 * SamePicture looks only at what affects the composite. Both build on SameComposing, so an
 * attribute added there counts in both answers.
 */
#include "document/layer_stack_state.h"

#include <algorithm>

namespace colvaro {

namespace {

// What of an entry's place in the tree and its effect changes the picture.
bool SameComposing(const LayerInfo& a, const LayerInfo& b) {
  return a.kind == b.kind && a.parent == b.parent && a.passThrough == b.passThrough && a.clip == b.clip &&
         a.maskEnabled == b.maskEnabled && a.adjustment == b.adjustment;
}

bool SameLayer(const LayerInfo& a, const LayerInfo& b) {
  return a.id == b.id && a.name == b.name && a.blendMode == b.blendMode && a.opacity == b.opacity &&
         a.locked == b.locked && a.visible == b.visible && a.keepAlpha == b.keepAlpha && a.folded == b.folded &&
         SameComposing(a, b) && a.otherCompositeOp == b.otherCompositeOp && a.otherAttributes == b.otherAttributes;
}

// Leaves out name, folded, locked and keepAlpha, so a renamed layer differs in SameLayer but not
// here.
bool SameShownLayer(const LayerInfo& a, const LayerInfo& b) {
  return a.id == b.id && a.blendMode == b.blendMode && a.opacity == b.opacity && a.visible == b.visible &&
         SameComposing(a, b);
}

}  // namespace

LayerStackState CaptureLayerStack(const Document& doc) {
  LayerStackState state{{}, doc.activeLayer, doc.width, doc.height, doc.selection};
  state.layers.reserve(doc.layers.size());
  for (const Layer& layer : doc.layers) state.layers.push_back(layer);  // the attributes, not the pixels
  return state;
}

bool SameLayerStack(const LayerStackState& a, const LayerStackState& b) {
  // Layers are compared in order, so a moved layer makes a difference. The selection is compared
  // by pointer: two separate objects with equal contents count as different.
  return std::ranges::equal(a.layers, b.layers, SameLayer) && a.activeLayer == b.activeLayer &&
         a.docWidth == b.docWidth && a.docHeight == b.docHeight && a.selection == b.selection;
}

// True when the picture stays the same; another active layer or selection does not matter.
bool SamePicture(const LayerStackState& a, const LayerStackState& b) {
  return std::ranges::equal(a.layers, b.layers, SameShownLayer) && a.docWidth == b.docWidth &&
         a.docHeight == b.docHeight;
}

std::size_t LayerStackBytes(const LayerStackState& state) {
  // Counts capacities, the memory reserved rather than used. The selection is shared and only its
  // pointer is counted.
  std::size_t bytes = sizeof(state) + state.layers.capacity() * sizeof(LayerInfo);
  for (const LayerInfo& layer : state.layers) {
    bytes += layer.name.capacity() + layer.otherCompositeOp.capacity() +
             layer.otherAttributes.capacity() * sizeof(layer.otherAttributes[0]);
    for (const auto& [name, value] : layer.otherAttributes) bytes += name.capacity() + value.capacity();
  }
  return bytes;
}

}  // namespace colvaro
