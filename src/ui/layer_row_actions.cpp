#include "ui/layer_row_actions.h"

#include "document/adjustment_layers.h"
#include "document/layer_masks.h"
#include "document/workspace.h"
#include "ui/adjust_dialogs.h"

namespace colvaro {

namespace {

// The adjustment layer's dialog working on its settings.
class EditTarget final : public AdjustmentTarget {
 public:
  explicit EditTarget(AdjustmentLayerEdit& edit) : edit_(edit) {}
  void Show(const Adjustment& a) override { edit_.Show(a); }
  void Apply(const Adjustment& a) override { edit_.Apply(a); }
  void Cancel() override { edit_.Cancel(); }

 private:
  AdjustmentLayerEdit& edit_;
};

}  // namespace

void ClickLayerMask(std::size_t index, bool shift) {
  if (shift) {
    ToggleMaskOf(index);
  } else {
    TargetMask(index);
  }
}

bool OpenAdjustmentLayer(std::size_t index) {
  const Document& doc = CurrentDocument();
  if (index >= doc.layers.size() || doc.layers[index].kind != LayerKind::kAdjustment) return false;
  // A Negative layer has nothing to set: its dialog would apply at once, changing nothing.
  if (doc.layers[index].adjustment.kind == AdjustmentKind::kNegative) return true;
  AdjustmentLayerEdit edit = AdjustmentLayerEdit::Edit(index);
  if (!edit.Ready()) return true;
  EditTarget target(edit);
  RunAdjustmentDialog(target, edit.Original());
  return true;
}

}  // namespace colvaro
