/*
 * Runs the mask and adjustment-layer commands and adds their entries to the command table. The
 * mask commands let the document code make the change and hand its MaskOutcome to Report, which
 * stays silent on success and opens a box otherwise. A new adjustment layer takes another path: an
 * AdjustmentLayerEdit is created, wrapped in a target and driven by the dialog's Show, Apply and
 * Cancel calls. The entries' enabled and checked tests read the current document each time they
 * are called and keep no state here.
 */
#include "ui/mask_commands.h"

#include <utility>

#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "app/state_values.h"
#include "document/adjustment_layers.h"
#include "document/layer_masks.h"
#include "document/layer_tree.h"
#include "document/workspace.h"
#include "io/limit_messages.h"
#include "platform/toolkit.h"
#include "ui/adjust_dialogs.h"

namespace colvaro {

namespace {

// The guard is set once the box call has returned, as after the other two boxes opened here; a new
// box needs the same step.
void Refuse(const char* key) {
  Tk().MessageRequester(LookUpText("box_layerError"), LookUpText(key), MessageIcon::kNone);
  G().canvasGuard = guard::kAfterControl;
}

// `limit` is read for kNoRoom alone, so commands with nothing to measure pass an empty one. The
// switch has no default: an outcome added without a case would show nothing.
void Report(MaskOutcome outcome, const LimitCheck& limit) {
  switch (outcome) {
    case MaskOutcome::kDone:
      return;
    case MaskOutcome::kNoEntry:
      Refuse("mask_none");
      return;
    case MaskOutcome::kHasMask:
      Refuse("mask_already");
      return;
    case MaskOutcome::kNotMaskable:
      Refuse("mask_notOnThis");
      return;
    case MaskOutcome::kNoRoom:
      Tk().MessageRequester(LookUpText("box_error"), LimitText(limit));
      G().canvasGuard = guard::kAfterControl;
      return;
  }
}

// The entry the commands act on has a mask.
bool OwnerHasMask() {
  const Document& doc = CurrentDocument();
  const std::size_t owner = MaskOwnerIndex(doc);
  // An index at or past layers.size() means "none" for both lookups. The owner is tested first, so
  // MaskIndex is asked only about an entry that exists.
  return owner < doc.layers.size() && MaskIndex(doc.layers, owner) < doc.layers.size();
}

bool OwnerMaskDisabled() {
  const Document& doc = CurrentDocument();
  // OwnerHasMask must come first: it establishes that the owner's index is in range before the
  // list is indexed with it.
  return OwnerHasMask() && doc.layers[MaskOwnerIndex(doc)].maskEnabled == 0;
}

// An adjustment layer's dialog working on the layer's own settings.
class AdjustmentLayerTarget final : public AdjustmentTarget {
 public:
  // The edit is moved in, so the target owns it and it lives until the dialog has returned.
  explicit AdjustmentLayerTarget(AdjustmentLayerEdit edit) : edit_(std::move(edit)) {}
  void Show(const Adjustment& a) override { edit_.Show(a); }
  void Apply(const Adjustment& a) override { edit_.Apply(a); }
  void Cancel() override { edit_.Cancel(); }

 private:
  AdjustmentLayerEdit edit_;
};

}  // namespace

void AddMaskCommand() {
  LimitCheck limit;
  const MaskOutcome outcome = AddMask(&limit);
  Report(outcome, limit);
}

void ApplyMaskCommand() { Report(ApplyMask(), {}); }

void DeleteMaskCommand() { Report(DeleteMask(), {}); }

void DisableMaskCommand() { Report(ToggleMaskEnabled(), {}); }

void NewAdjustmentLayerCommand(AdjustmentKind kind) {
  LimitCheck limit;
  const Adjustment start = StartingAdjustment(kind);
  AdjustmentLayerEdit edit = AdjustmentLayerEdit::Create(start, &limit);
  // An edit that is not ready ends the command before any dialog opens; `limit`, passed to Create,
  // supplies the box's text.
  if (!edit.Ready()) {
    Tk().MessageRequester(LookUpText("box_error"), LimitText(limit));
    G().canvasGuard = guard::kAfterControl;
    return;
  }
  // `edit` is emptied by this move, so Ready had to be asked before. The dialog gets the same
  // `start` the edit was created with.
  AdjustmentLayerTarget target(std::move(edit));
  RunAdjustmentDialog(target, start);
}

void ShowAdjustmentLayerMenu() {
  if (!Tk().CreatePopupMenu(kAdjustmentPopupMenu)) return;
  for (MenuItemNumber n = mask_cmd::kFirstAdjustmentLayer; n <= mask_cmd::kLastAdjustmentLayer; ++n) {
    if (const Command* c = FindCommand(n)) Tk().MenuItem(n, MenuText(*c));
  }
  // A negative pointer coordinate counts as 0: with windowX 100, x = 40 opens the menu at 140 and
  // x = -1 at 100.
  const int x = Tk().WindowMouseX(win::kMain), y = Tk().WindowMouseY(win::kMain);
  const int windowX = Tk().WindowScreenX(win::kMain);
  const int windowY = Tk().WindowScreenY(win::kMain) - Tk().MenuBarHeight(win::kMain);
  Tk().DisplayPopupMenu(kAdjustmentPopupMenu, windowX + (x < 0 ? 0 : x), windowY + (y < 0 ? 0 : y));
}

void AddMaskEntries(std::vector<Command>& t) {
  // This entry has no enabled test, unlike the three after it, so a refusal to add a mask reaches
  // the user through Report's box.
  t.push_back(
      {.number = mask_cmd::kAddMask, .captionKey = "mask_add", .run = [](MenuItemNumber) { AddMaskCommand(); }});
  t.push_back({.number = mask_cmd::kApplyMask,
               .captionKey = "mask_apply",
               .run = [](MenuItemNumber) { ApplyMaskCommand(); },
               .enabled = OwnerHasMask});
  t.push_back({.number = mask_cmd::kDeleteMask,
               .captionKey = "mask_delete",
               .run = [](MenuItemNumber) { DeleteMaskCommand(); },
               .enabled = OwnerHasMask});
  t.push_back({.number = mask_cmd::kDisableMask,
               .captionKey = "mask_disable",
               .run = [](MenuItemNumber) { DisableMaskCommand(); },
               .enabled = OwnerHasMask,
               .checked = OwnerMaskDisabled});
  // The order must match AdjustmentKind, because the command number is turned back into the kind:
  // "AdL_satur" at i = 2 gets number 338, and 338 - 336 gives kind 2.
  const char* kinds[] = {"AdL_level", "AdL_light", "AdL_satur", "AdL_balcol", "AdL_blur", "AdL_neg", "AdL_pixeliz"};
  for (int i = 0; i < 7; ++i) {
    t.push_back({.number = mask_cmd::kFirstAdjustmentLayer + i, .captionKey = kinds[i], .run = [](MenuItemNumber n) {
                   NewAdjustmentLayerCommand(static_cast<AdjustmentKind>(n - mask_cmd::kFirstAdjustmentLayer));
                 }});
  }
}

}  // namespace colvaro
