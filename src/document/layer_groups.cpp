// Whole entries of the stack moved, grouped and copied. The stack is flat, so
// an entry's run (its contents and its mask, directly under it) moves as one
// block: a rotation of the vector, which moves each layer's pixels without
// copying them.
#include "document/layer_groups.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "document/canvas.h"
#include "document/canvas_show.h"
#include "document/document_limits.h"
#include "document/document_observer.h"
#include "document/history.h"
#include "document/layer_tree.h"
#include "document/layers.h"
#include "document/workspace.h"

namespace colvaro {

namespace {

void Recompose() {
  MarkCanvasAll();
  RefreshCanvas();
}

using Iter = std::vector<Layer>::iterator;

Iter At(std::vector<Layer>& layers, std::size_t i) { return layers.begin() + static_cast<std::ptrdiff_t>(i); }

// The place of the entry with id `id` that is not a mask's owner: a mask's owner.
std::size_t Owner(const std::vector<Layer>& layers, std::size_t i) {
  return i < layers.size() && layers[i].kind == LayerKind::kMask ? i + 1 : i;
}

// The run [start, end] rotated to lie under `before`; returns where its top is.
std::size_t Rotate(std::vector<Layer>& layers, std::size_t start, std::size_t end, std::size_t before) {
  const std::size_t n = end - start + 1;
  if (before <= start) {
    std::rotate(At(layers, before), At(layers, start), At(layers, end + 1));
    return before + n - 1;
  }
  std::rotate(At(layers, start), At(layers, end + 1), At(layers, before));
  return before - 1;
}

// The highest n of the names `prefix` + n.
std::uint64_t HighestNumber(const Document& doc, const std::string& prefix) {
  std::uint64_t highest = 0;
  for (const Layer& layer : doc.layers) {
    const std::string& name = layer.name;
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 10 || name.compare(0, prefix.size(), prefix) != 0)
      continue;
    std::uint64_t n = 0;
    bool digits = true;
    for (std::size_t i = prefix.size(); i < name.size() && digits; ++i) {
      digits = name[i] >= '0' && name[i] <= '9';
      n = n * 10 + static_cast<std::uint64_t>(name[i] - '0');
    }
    if (digits) highest = std::max(highest, n);
  }
  return highest;
}

// A new empty group, not yet in the stack.
Layer NewGroup(Document& doc) {
  Layer group;
  group.id = doc.NewLayerId();
  group.name = NextGroupName(doc);
  group.kind = LayerKind::kGroup;
  return group;
}

void Changed(Document& doc) {
  doc.modified = true;
  NotifyLayersChanged();
  Recompose();
}

}  // namespace

std::size_t ActiveEntryIndex(const Document& doc) { return Owner(doc.layers, doc.ActiveIndex()); }

std::size_t BlockStart(const std::vector<Layer>& layers, std::size_t index) {
  return ContentsStart(layers, Owner(layers, index));
}

bool MoveRun(std::vector<Layer>& layers, std::size_t start, std::size_t end, std::size_t before, LayerId parent) {
  if (start > end || end >= layers.size() || before > layers.size()) return false;
  if (before == end + 1) before = start;  // where it is: only its parent changes
  if (before > start && before <= end) return false;
  const LayerId oldParent = layers[end].parent;
  const std::size_t top = Rotate(layers, start, end, before);
  layers[top].parent = parent;
  if (LayerTreeIsSound(layers)) return true;
  // Put back as it was: the run now lies at [top - n + 1, top].
  const std::size_t n = end - start + 1;
  layers[top].parent = oldParent;
  Rotate(layers, top + 1 - n, top, before <= start ? end + 1 : start);
  return false;
}

std::string NextGroupName(const Document& doc) { return "Group" + std::to_string(HighestNumber(doc, "Group") + 1); }

bool AddGroup() {
  Document& doc = CurrentDocument();
  if (static_cast<int>(doc.layers.size()) + 1 > kMaxLayers) return false;
  const std::size_t active = ActiveEntryIndex(doc);
  const bool none = active == doc.layers.size();
  Layer group = NewGroup(doc);
  group.parent = none ? 0 : doc.layers[active].parent;
  const std::size_t at = none ? doc.layers.size() : active + 1;
  HistoryStep step;
  doc.layers.insert(At(doc.layers, at), std::move(group));
  if (!LayerTreeIsSound(doc.layers)) {  // a group past the deepest a group may lie
    doc.layers.erase(At(doc.layers, at));
    return false;
  }
  doc.activeLayer = doc.layers[at].id;
  Changed(doc);
  return true;
}

bool GroupActiveEntry() {
  Document& doc = CurrentDocument();
  const std::size_t active = ActiveEntryIndex(doc);
  if (active == doc.layers.size() || static_cast<int>(doc.layers.size()) + 1 > kMaxLayers) return false;
  Layer group = NewGroup(doc);
  group.parent = doc.layers[active].parent;
  const LayerId groupId = group.id;
  const LayerId entryParent = doc.layers[active].parent;
  HistoryStep step;
  doc.layers.insert(At(doc.layers, active + 1), std::move(group));
  doc.layers[active].parent = groupId;
  if (!LayerTreeIsSound(doc.layers)) {
    doc.layers[active].parent = entryParent;
    doc.layers.erase(At(doc.layers, active + 1));
    return false;
  }
  doc.activeLayer = groupId;
  Changed(doc);
  return true;
}

LimitCheck CheckDuplicateEntry(const Document& doc) {
  const std::size_t top = ActiveEntryIndex(doc);
  if (top == doc.layers.size()) return {};
  const std::size_t start = ContentsStart(doc.layers, top);
  int withPixels = 0;
  for (std::size_t i = start; i <= top; ++i) withPixels += doc.layers[i].pixels.pixels.empty() ? 0 : 1;
  return CheckDocument(doc.width, doc.height, static_cast<int>(doc.layers.size() + (top - start + 1)),
                       DocumentPixelBytes(doc.width, doc.height, withPixels));
}

bool DuplicateEntry() try {
  Document& doc = CurrentDocument();
  const std::size_t top = ActiveEntryIndex(doc);
  if (top == doc.layers.size() || !CheckDuplicateEntry(doc).Fits()) return false;
  const std::size_t start = ContentsStart(doc.layers, top);
  // The copies first (their pixels may not fit): then the new ids, each
  // parent that lies in the run following its entry's new id.
  std::vector<Layer> copies(At(doc.layers, start), At(doc.layers, top + 1));
  std::vector<std::pair<LayerId, LayerId>> renamed;
  for (Layer& copy : copies) {
    const LayerId id = doc.NewLayerId();
    renamed.emplace_back(copy.id, id);
    copy.id = id;
  }
  for (Layer& copy : copies) {
    for (const auto& [from, to] : renamed)
      if (copy.parent == from) copy.parent = to;
  }
  copies.back().name = CutLayerName(copies.back().name + " copy");
  HistoryStep step;
  doc.activeLayer = copies.back().id;
  doc.layers.insert(At(doc.layers, top + 1), std::make_move_iterator(copies.begin()),
                    std::make_move_iterator(copies.end()));
  Changed(doc);
  return true;
} catch (const std::bad_alloc&) {
  return false;  // nothing was changed yet
}

bool MoveActiveEntry(int delta) {
  Document& doc = CurrentDocument();
  std::vector<Layer>& layers = doc.layers;
  const std::size_t top = ActiveEntryIndex(doc);
  if ((delta != 1 && delta != -1) || top == layers.size()) return false;
  const std::size_t start = ContentsStart(layers, top);
  const LayerId parent = layers[top].parent;
  const std::size_t group = parent == 0 ? layers.size() : IndexOfLayer(layers, parent);
  // The entry's peers, bottom first, and its place among them.
  const std::vector<std::size_t> peers = StackEntries(layers, parent);
  const std::size_t place = static_cast<std::size_t>(std::find(peers.begin(), peers.end(), top) - peers.begin());
  std::size_t before = 0;
  LayerId into = parent;
  if (delta == -1) {
    if (place + 1 == peers.size()) {
      if (parent == 0) return false;
      before = group + 1;  // out of the group, directly above it
      into = layers[group].parent;
    } else {
      const std::size_t above = peers[place + 1];
      if (layers[above].kind == LayerKind::kGroup) {
        before = ContentsStart(layers, above);  // into the group above, at its bottom
        into = layers[above].id;
      } else {
        before = above + 1;
      }
    }
  } else {
    if (place == 0) {
      if (parent == 0) return false;
      before = ContentsStart(layers, group);  // out of the group, directly under it
      into = layers[group].parent;
    } else {
      const std::size_t below = peers[place - 1];
      if (layers[below].kind == LayerKind::kGroup) {
        const std::size_t mask = MaskIndex(layers, below);
        before = mask < layers.size() ? mask : below;  // into the group below, at its top
        into = layers[below].id;
      } else {
        before = ContentsStart(layers, below);
      }
    }
  }
  HistoryStep step;
  if (!MoveRun(layers, start, top, before, into)) return false;
  Changed(doc);
  return true;
}

bool DropEntry(LayerId moved, LayerId target, DropPlace place) {
  Document& doc = CurrentDocument();
  std::vector<Layer>& layers = doc.layers;
  const std::size_t top = Owner(layers, IndexOfLayer(layers, moved));
  const std::size_t onto = Owner(layers, IndexOfLayer(layers, target));
  if (top >= layers.size() || onto >= layers.size() || top == onto) return false;
  if (LiesInside(layers, onto, layers[top].id)) return false;  // not into itself
  const std::size_t start = ContentsStart(layers, top);
  std::size_t before = onto + 1;
  LayerId parent = layers[onto].parent;
  if (place == DropPlace::kBelow) {
    before = ContentsStart(layers, onto);
  } else if (place == DropPlace::kInto) {
    if (layers[onto].kind != LayerKind::kGroup) return false;
    const std::size_t mask = MaskIndex(layers, onto);
    before = mask < layers.size() ? mask : onto;
    parent = layers[onto].id;
  }
  // Already there: no step.
  if ((before == top + 1 || before == start) && parent == layers[top].parent) return false;
  HistoryStep step;
  if (!MoveRun(layers, start, top, before, parent)) return false;
  Changed(doc);
  return true;
}

void ToggleFolded(std::size_t index) {
  Document& doc = CurrentDocument();
  if (index >= doc.layers.size() || doc.layers[index].kind != LayerKind::kGroup) return;
  doc.layers[index].folded = static_cast<std::int8_t>(1 - doc.layers[index].folded);
  NotifyLayersChanged();
}

void ToggleClip(std::size_t index) {
  Document& doc = CurrentDocument();
  index = Owner(doc.layers, index);
  if (index >= doc.layers.size()) return;
  HistoryStep step;
  Layer& entry = doc.layers[index];
  entry.clip = static_cast<std::int8_t>(1 - entry.clip);
  Changed(doc);
}

}  // namespace colvaro
