// The layer stack as a tree, kept flat in Document::layers (bottom first):
//
//  - a group's contents (its layers, its groups and theirs, and their masks)
//    are the run of entries directly under the group's own entry, each with a
//    chain of parents that reaches the group;
//  - a mask (LayerKind::kMask) lies directly under the entry it masks, with
//    that entry as its parent; an entry has at most one;
//  - groups lie at most kMaxGroupDepth deep.
//
// Whatever walks the stack (the composite, the panel, the files) asks these
// functions rather than reading the order itself.
#pragma once

#include <cstddef>
#include <vector>

#include "document/layer.h"

namespace colvaro {

constexpr int kMaxGroupDepth = 32;

// The place of entry `id` in `layers`, or layers.size().
std::size_t IndexOfLayer(const std::vector<Layer>& layers, LayerId id);

// True when the entry at `index` lies inside group `group` (at any depth; a
// group's mask counts as inside it). False for group 0 and for the group itself.
bool LiesInside(const std::vector<Layer>& layers, std::size_t index, LayerId group);

// The first place of the run of entries inside the entry at `index`: its
// contents are [ContentsStart, index). For a layer without contents or mask
// this is `index` itself; for a paint layer with a mask, index - 1.
std::size_t ContentsStart(const std::vector<Layer>& layers, std::size_t index);

// The place of the mask of the entry at `index`, or layers.size() without one.
std::size_t MaskIndex(const std::vector<Layer>& layers, std::size_t index);

// How many groups hold the entry at `index` (0: the document's own stack).
// A mask lies as deep as what it masks.
int GroupDepth(const std::vector<Layer>& layers, std::size_t index);

// The places of the entries of stack `parent` (0: the document's own), bottom
// first, masks left out: what is composed one over another there.
std::vector<std::size_t> StackEntries(const std::vector<Layer>& layers, LayerId parent);

// True when `layers` keep every rule above (ids unique and not 0, parents
// that exist and are groups, or for a mask the entry right above it, runs
// unbroken, depth within kMaxGroupDepth, no pixels on groups and adjustment
// layers). The files' readers check what they build with it.
bool LayerTreeIsSound(const std::vector<Layer>& layers);

// True when any entry is other than a paint layer or clips: the stack needs
// more than one layer over another.
bool StackHasStructure(const std::vector<Layer>& layers);

}  // namespace colvaro
