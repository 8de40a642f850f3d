/*
 * Answers questions about nesting from a flat list in which each entry names its parent by id.
 * Going up a level means looking that id up with IndexOfLayer, until the parent is 0. A result of
 * layers.size() means no such entry, so it is tested before it is used as an index. Nothing here
 * changes the list.
 */
#include "document/layer_tree.h"

#include <unordered_set>

namespace colvaro {

std::size_t IndexOfLayer(const std::vector<Layer>& layers, LayerId id) {
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (layers[i].id == id) return i;
  return layers.size();
}

bool LiesInside(const std::vector<Layer>& layers, std::size_t index, LayerId group) {
  if (group == 0 || index >= layers.size()) return false;
  // Each step goes to an entry above; a chain longer than the stack is a loop.
  LayerId parent = layers[index].parent;
  for (std::size_t steps = 0; parent != 0 && steps <= layers.size(); ++steps) {
    if (parent == group) return true;
    const std::size_t at = IndexOfLayer(layers, parent);
    if (at == layers.size()) return false;
    parent = layers[at].parent;
  }
  return false;
}

std::size_t ContentsStart(const std::vector<Layer>& layers, std::size_t index) {
  if (index >= layers.size()) return layers.size();
  const LayerId id = layers[index].id;
  // Stops at the first entry that is not inside, so it relies on an unbroken run: with a group at
  // 3 holding the entries at 1 and 2, start goes 3, 2, 1.
  std::size_t start = index;
  while (start > 0 && LiesInside(layers, start - 1, id)) --start;
  return start;
}

std::size_t MaskIndex(const std::vector<Layer>& layers, std::size_t index) {
  if (index >= layers.size() || index == 0) return layers.size();
  const Layer& below = layers[index - 1];
  return below.kind == LayerKind::kMask && below.parent == layers[index].id ? index - 1 : layers.size();
}

int GroupDepth(const std::vector<Layer>& layers, std::size_t index) {
  if (index >= layers.size()) return 0;
  int depth = 0;
  LayerId parent = layers[index].parent;
  // A mask's parent is the entry it masks, so counting starts from that entry's parent; otherwise
  // the mask of an outermost group would get 1 instead of 0.
  if (layers[index].kind == LayerKind::kMask) {
    const std::size_t owner = IndexOfLayer(layers, parent);
    if (owner == layers.size()) return 0;
    parent = layers[owner].parent;
  }
  // LayerTreeIsSound calls this before it has checked the entries above, whose parents may still
  // form a loop; the step bound ends it.
  for (std::size_t steps = 0; parent != 0 && steps <= layers.size(); ++steps) {
    const std::size_t at = IndexOfLayer(layers, parent);
    if (at == layers.size()) break;
    ++depth;
    parent = layers[at].parent;
  }
  return depth;
}

std::vector<std::size_t> StackEntries(const std::vector<Layer>& layers, LayerId parent) {
  std::vector<std::size_t> entries;
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (layers[i].kind != LayerKind::kMask && layers[i].parent == parent) entries.push_back(i);
  return entries;
}

bool LayerTreeIsSound(const std::vector<Layer>& layers) {
  std::unordered_set<LayerId> ids;
  for (const Layer& layer : layers)
    if (layer.id == 0 || !ids.insert(layer.id).second) return false;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const Layer& layer = layers[i];
    if ((layer.kind == LayerKind::kGroup || layer.kind == LayerKind::kAdjustment) && !layer.pixels.pixels.empty())
      return false;
    if (layer.kind == LayerKind::kMask) {
      // This also limits an entry to one mask: of two in a row, the lower has a mask right above
      // it and fails.
      if (i + 1 >= layers.size() || layers[i + 1].id != layer.parent || layers[i + 1].kind == LayerKind::kMask)
        return false;
      continue;
    }
    if (layer.parent != 0) {
      const std::size_t at = IndexOfLayer(layers, layer.parent);
      if (at == layers.size() || at <= i || layers[at].kind != LayerKind::kGroup) return false;
      // Everything between this entry and its group lies inside the group too.
      for (std::size_t j = i + 1; j < at; ++j)
        if (!LiesInside(layers, j, layer.parent)) return false;
    }
    // A group at depth 31 passes and its contents lie at 32; a group at 32 is refused, even when
    // empty.
    if (layer.kind == LayerKind::kGroup && GroupDepth(layers, i) >= kMaxGroupDepth) return false;
  }
  return true;
}

bool StackHasStructure(const std::vector<Layer>& layers) {
  for (const Layer& layer : layers)
    if (layer.kind != LayerKind::kPaint || layer.parent != 0 || layer.clip != 0) return true;
  return false;
}

}  // namespace colvaro
