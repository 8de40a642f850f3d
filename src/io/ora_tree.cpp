/*
 * Keeps an entry list consistent as a tree whose links are list positions: one function compacts
 * the list and renumbers the links, the other turns positions into ids and leaves the structural
 * rules to the shared layer tree check.
 */
#include "io/ora_tree.h"

#include "document/layer_tree.h"

namespace colvaro {

void DropEntries(OraDocument& doc, const std::vector<bool>& dropped) {
  std::vector<int> placeAfter(doc.layers.size(), -1);
  std::vector<OraLayer> kept;
  kept.reserve(doc.layers.size());
  for (std::size_t i = 0; i < doc.layers.size(); ++i) {
    if (i < dropped.size() && dropped[i]) continue;
    placeAfter[i] = static_cast<int>(kept.size());
    kept.push_back(std::move(doc.layers[i]));
  }
  // Dropping entry 1 of three turns place 2 into 1, while places 1 and -1 both give -1.
  const auto moved = [&placeAfter](int place) {
    return place >= 0 && static_cast<std::size_t>(place) < placeAfter.size() ? placeAfter[place] : -1;
  };
  for (OraLayer& layer : kept) layer.info.parent = moved(layer.info.parent);
  doc.selected = moved(doc.selected);
  doc.layers = std::move(kept);
}

bool OraTreeIsSound(const std::vector<OraLayer>& layers) {
  // The same entries without their pixels, each named by its place + 1.
  std::vector<Layer> tree(layers.size());
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const OraLayerInfo& info = layers[i].info;
    if (info.parent < -1 || info.parent >= static_cast<int>(layers.size())) return false;
    tree[i].id = static_cast<LayerId>(i + 1);
    // Ids start at 1, so parent -1 becomes 0, an id no entry has.
    tree[i].parent = info.parent + 1;
    tree[i].kind = info.kind;
    const bool pixels = info.kind == LayerKind::kPaint || info.kind == LayerKind::kMask;
    if (pixels != !layers[i].pixels.pixels.empty()) return false;
  }
  return LayerTreeIsSound(tree);
}

}  // namespace colvaro
