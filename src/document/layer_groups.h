// The stack's operations on whole entries: an entry moves, goes or is copied
// with its run (a group's contents) and its mask, and every change leaves the
// tree sound (LayerTreeIsSound). Each is one undo step and tells the
// document's observer.
#pragma once

#include <cstddef>
#include <vector>

#include "document/document.h"
#include "document/document_limits.h"
#include "document/layer.h"

namespace colvaro {

// The entry the stack's operations act on: the active one, or the entry the
// active mask masks; doc.layers.size() without an active entry.
std::size_t ActiveEntryIndex(const Document& doc);

// The entry at `index` with its run: [BlockStart, index]. For a mask, its owner's.
std::size_t BlockStart(const std::vector<Layer>& layers, std::size_t index);

// The run [start, end] of `layers` moved to go directly under place `before`
// (a place of `layers` as it is, outside the run; layers.size(): on top), its
// top entry now lying in `parent`. False, and nothing changes, when the tree
// would not be sound (a group into itself, too deep).
bool MoveRun(std::vector<Layer>& layers, std::size_t start, std::size_t end, std::size_t before, LayerId parent);

// New Group: an empty group named NextGroupName directly above the active
// entry, in its stack (on top without one), made active.
bool AddGroup();
// The active entry (with its run and mask) put into a new group in its place.
bool GroupActiveEntry();
// "Group" + one more than the highest n of the document's "Group<n>" names.
std::string NextGroupName(const Document& doc);

// A copy of the active entry with its run and mask directly above it, every
// entry with a new id, the top one named "<name> copy", made active; false,
// and nothing changes, without an active entry or past the document's limits.
bool DuplicateEntry();
// Whether the copy DuplicateEntry would make fits the document's limits
// (every entry of the run counts toward kMaxLayers).
LimitCheck CheckDuplicateEntry(const Document& doc);

// Moves the active entry one place up (-1) or down (+1) among its peers: past
// the top or bottom of its group it leaves the group; onto a group next to it
// it goes into that group, at its near edge. False when it cannot move.
bool MoveActiveEntry(int delta);

// Where a dragged row lands against the row of entry `target`.
enum class DropPlace { kAbove, kBelow, kInto };
// The entry `moved` with its run and mask put above or below `target` in
// target's stack, or into group `target` on top of its contents. False, and
// nothing changes, for no such entries, `target` inside `moved`, or no
// change.
bool DropEntry(LayerId moved, LayerId target, DropPlace place);

// The group at `index` folded open or closed in the panel (not an undo step:
// only how the panel shows it).
void ToggleFolded(std::size_t index);

// The entry at `index` clips to the one below it, or no longer does: one undo step.
void ToggleClip(std::size_t index);

}  // namespace colvaro
