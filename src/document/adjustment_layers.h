// Adjustment layers: entries without pixels whose adjustment acts on what
// lies under them in their stack. Made directly above the active entry (above
// its owner when a mask is active), in the same stack, and edited later; the
// canvas is marked for a full recomposition on every change.
#pragma once

#include <cstddef>

#include "document/adjustments.h"
#include "document/document_limits.h"
#include "document/layer.h"

namespace colvaro {

// The name a new adjustment layer gets: its kind's English name, as the file keeps it.
const char* AdjustmentLayerName(AdjustmentKind kind);

// The making or the editing of one adjustment layer as a dialog goes on: one
// undo step is open from the start to Apply or Cancel. Show puts an
// adjustment on the layer (the canvas shows it at once); Apply keeps what was
// shown last (one undo step: the layer made with it, or its settings
// changed); Cancel gives the stack back as it was, the new layer taken out.
class AdjustmentLayerEdit {
 public:
  // A new adjustment layer of `adjustment` directly above the active entry,
  // made active; Ready() is false when CheckNewLayer refuses one more entry
  // (`limit` then says why) or there is nowhere to put it.
  static AdjustmentLayerEdit Create(const Adjustment& adjustment, LimitCheck* limit = nullptr);
  // The adjustment layer at `index`; Ready() false for any other entry.
  static AdjustmentLayerEdit Edit(std::size_t index);

  AdjustmentLayerEdit(AdjustmentLayerEdit&& other) noexcept;
  AdjustmentLayerEdit& operator=(AdjustmentLayerEdit&&) = delete;
  AdjustmentLayerEdit(const AdjustmentLayerEdit&) = delete;
  AdjustmentLayerEdit& operator=(const AdjustmentLayerEdit&) = delete;
  ~AdjustmentLayerEdit();  // not finished: Cancel

  bool Ready() const { return layer_ != 0; }
  // The adjustment the layer had at the start (the one asked for when made).
  const Adjustment& Original() const { return original_; }
  void Show(const Adjustment& adjustment);
  void Apply(const Adjustment& adjustment);
  void Cancel();

 private:
  AdjustmentLayerEdit() = default;
  void Finish();

  LayerId layer_ = 0;  // 0: nothing to edit, or finished
  bool created_ = false;
  LayerId previousActive_ = 0;  // made: the entry active before, active again at Cancel
  bool wasModified_ = false;
  Adjustment original_;
};

}  // namespace colvaro
