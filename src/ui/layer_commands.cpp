/*
 * Carries out the layer commands and shows a box when the stack may not grow or shrink as asked.
 * Growth by a layer or a copy is guarded twice: the limits are checked before the attempt, and one
 * that still cannot be made is reported afterwards as a lack of memory. The rest supplies the
 * command table with the group, clip and pass-through entries, along with the tests behind their
 * enabled and checked states.
 */
#include "ui/layer_commands.h"

#include "app/global_state.h"
#include "app/language.h"
#include "document/layer_groups.h"
#include "document/layer_merge.h"
#include "document/layer_pass_through.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "io/limit_messages.h"
#include "platform/toolkit.h"
#include "ui/layer_panel_view.h"

namespace colvaro {

bool RefuseNewLayer() {
  const LimitCheck fit = CheckNewLayer();
  if (fit.Fits()) return false;
  Tk().MessageRequester(LookUpText("box_error"), LimitText(fit));
  return true;
}

void ReportLayerNotMade() {
  // The verdict is built by hand, since the check before the attempt had passed. It carries the
  // bytes of one layer at the document's size and the memory free now, and LimitText words it like
  // any other refusal.
  const LimitCheck failed{LimitVerdict::kNoMemory,
                          DocumentPixelBytes(CurrentDocument().width, CurrentDocument().height, 1), FreeMemoryBytes()};
  Tk().MessageRequester(LookUpText("box_error"), LimitText(failed));
}

void AddLayerCommand() {
  // A refusal has already shown its box, so the && stops there: AddLayer is not tried and no
  // second box follows.
  if (!RefuseNewLayer() && !AddLayer()) ReportLayerNotMade();
}

void DeleteLayerCommand() {
  if (CurrentDocument().layers.size() < 2) {
    Tk().MessageRequester(LookUpText("box_error"), LookUpText("box_needTwoLayers"));
    return;
  }
  // The top layer's row is the one that goes: without it the panel is not built yet.
  if (!Tk().IsGadget(LayerRowControl(CurrentDocument().layers.size() - 1))) return;
  DeleteLayer();
}

void DuplicateLayerCommand() {
  if (ActiveLayer() == nullptr) return;
  // A group's copy takes as many entries as the group holds.
  const LimitCheck fit = CheckDuplicateEntry(CurrentDocument());
  if (!fit.Fits()) {
    Tk().MessageRequester(LookUpText("box_error"), LimitText(fit));
    return;
  }
  if (!DuplicateEntry()) ReportLayerNotMade();
}

namespace {

void NewGroupCommand(MenuItemNumber) {
  if (!RefuseNewLayer()) AddGroup();
}

void GroupLayerCommand(MenuItemNumber) {
  // The active layer is tested first, so that without one no limit box appears for a command that
  // would do nothing.
  if (ActiveLayer() != nullptr && !RefuseNewLayer()) GroupActiveEntry();
}

bool HasActiveEntry() { return ActiveLayer() != nullptr; }

bool ActiveEntryClips() {
  const Document& doc = CurrentDocument();
  const std::size_t i = ActiveEntryIndex(doc);
  // The bounds test comes first, because with nothing active there is no entry to read; the answer
  // is then no.
  return i < doc.layers.size() && doc.layers[i].clip == 1;
}

bool ActiveEntryIsGroup() {
  const Document& doc = CurrentDocument();
  const std::size_t i = ActiveEntryIndex(doc);
  return i < doc.layers.size() && doc.layers[i].kind == LayerKind::kGroup;
}

bool ActiveGroupPassesThrough() {
  const Document& doc = CurrentDocument();
  const std::size_t i = ActiveEntryIndex(doc);
  return i < doc.layers.size() && IsPassThroughGroup(doc.layers[i]);
}

}  // namespace

void AddLayerGroupEntries(std::vector<Command>& table) {
  table.push_back({.number = layer_cmd::kNewGroup, .captionKey = "grp_new", .run = NewGroupCommand});
  table.push_back({.number = layer_cmd::kGroupLayer,
                   .captionKey = "grp_group",
                   .hint = "Ctrl+Shift+G",
                   .keys = {"Ctrl+Shift+G"},
                   .run = GroupLayerCommand,
                   .enabled = HasActiveEntry});
  // The active entry is looked up when the command runs, not when the table is built, because it
  // changes in between.
  table.push_back({.number = layer_cmd::kClip,
                   .captionKey = "grp_clip",
                   .hint = "Ctrl+Alt+G",
                   .keys = {"Ctrl+Alt+G"},
                   .run = [](MenuItemNumber) { ToggleClip(ActiveEntryIndex(CurrentDocument())); },
                   .enabled = HasActiveEntry,
                   .checked = ActiveEntryClips});
  table.push_back({.number = layer_cmd::kPassThrough,
                   .captionKey = "pd_passThrough",
                   .run = [](MenuItemNumber) { TogglePassThrough(ActiveEntryIndex(CurrentDocument())); },
                   .enabled = ActiveEntryIsGroup,
                   .checked = ActiveGroupPassesThrough});
}

}  // namespace colvaro
