// New layer and Delete layer as the Layer menu and the panel's buttons ask
// for them: the change, or the box that says why there is none.
#pragma once

#include <vector>

#include "app/numbers.h"
#include "ui/command_table.h"

namespace colvaro {

// The Layers menu's entries after New, Delete, Down and Up.
namespace layer_cmd {
constexpr MenuItemNumber kDuplicate = 233;
constexpr MenuItemNumber kMergeDown = 234;
constexpr MenuItemNumber kFlatten = 235;
constexpr MenuItemNumber kRename = 236;
constexpr MenuItemNumber kNewGroup = 288;
constexpr MenuItemNumber kGroupLayer = 289;
constexpr MenuItemNumber kClip = 290;
constexpr MenuItemNumber kPassThrough = 291;
}  // namespace layer_cmd

// "Erreur" at 255 layers, past the document's pixel limit or the free memory.
void AddLayerCommand();
// True, after the "Erreur" box that says why, when a new layer may not be
// made (CheckNewLayer); false, without a word, when it may.
bool RefuseNewLayer();
// The "Erreur" box when the check passed but the layer's pixels could not be had.
void ReportLayerNotMade();
void DeleteLayerCommand();  // "Erreur" with a single layer
// Duplicate Layer: the box that says why when one more layer may not be made.
void DuplicateLayerCommand();

// New Group, Group the Layer (Ctrl+Shift+G) and Clip to the Layer Below
// (Ctrl+Alt+G, checked while the active entry clips), Pass Through (on a
// group, checked while it is one) for the command table.
void AddLayerGroupEntries(std::vector<Command>& table);

}  // namespace colvaro
