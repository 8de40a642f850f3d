// Transform: handles on the selection's bounds (or the active layer's
// painted part without a selection). A corner scales (Shift keeps the
// ratio), an edge handle scales one way, a drag inside moves by whole
// pixels, a drag outside turns about the centre (Shift: steps of 15
// degrees); Flip Horizontal and Flip Vertical flip the pending transform.
// Return applies it, resampled once from the pixels taken at the start, as
// one undo step that moves the selection with the pixels; Esc, another tool
// or another document drops it and nothing changes. While it is pending the
// canvas shows its box and handles.
#pragma once

#include <memory>
#include <optional>

#include "document/transform_job.h"
#include "document/transform_layer.h"
#include "document/workspace.h"
#include "platform/toolkit.h"
#include "ui/tools/tool.h"

namespace colvaro::tools {

constexpr MenuItemNumber kCommandTransform = 263;
constexpr MenuItemNumber kCommandFlipHorizontal = 264;
constexpr MenuItemNumber kCommandFlipVertical = 265;

// The source's pixels mapped by `t` laid on its layer as one step: the
// pixels taken cleared (by the coverage), the result laid at full opacity
// with its alpha (a layer keeping its transparency too: that limits painting),
// the selection the mapped coverage. A map refused by CheckTransform, or a
// layer gone, changes nothing (false).
bool LayTransform(Document& doc, const TransformSource& source, const Affine& t);
// The same with the source already resampled through a map that fits.
void LayTransformResult(Document& doc, const TransformSource& source, const TransformResult& result);

// Flips the selected pixels of the active layer (all of it without a
// selection) across (horizontal) or down at once, as one step.
void FlipSelected(bool horizontal);

class MovePixelsTool;

class TransformTool : public Tool {
 public:
  const char* NameKey() const override { return "tr_name"; }
  // Takes the pixels of the active layer and shows the handles; false (and a
  // box for a locked or hidden layer) when there is nothing to transform.
  bool Begin();
  // The same on the floating paste of `move`: Return gives it the transformed
  // picture, still floating.
  bool BeginFloating(MovePixelsTool& move);
  ToolResult Press(const ToolEvent& e) override;
  ToolResult Move(const ToolEvent& e) override;
  ToolResult Release(const ToolEvent& e) override;
  ToolResult Cancel() override;
  ToolResult Key(int key) override;
  bool Dragging() const override { return drag_ != Drag::kNone; }
  bool Pending() const override { return source_.has_value() || job_ != nullptr; }
  void Overlay(const ToolEvent& e, CanvasOverlay& out) const override;
  // The pending map flipped about its box's centre.
  void Flip(bool horizontal);
  // Applies the pending map (Return): resampled on a worker while the window
  // goes on, laid by PollApply once done; a refused size leaves a box and
  // drops it. Cancel (Esc) while it runs stops it, the handles kept.
  void Apply();
  bool Applying() const { return job_ != nullptr; }
  // The main loop's poll: the progress in the status bar, the result laid
  // when the worker is done (nothing when its document changed or went).
  void PollApply();
  // Milliseconds until PollApply has something to show (-1: nothing runs; a
  // worker that ends wakes the main loop itself).
  int MillisecondsToPoll() const;
  // Waits for the worker and lays its result (tests, quitting).
  void FinishApply();
  // The map from the source's own picture to the document (for tests).
  const Affine& Map() const { return t_; }

  // A handle this many screen pixels from the pointer takes the press.
  static constexpr double kHandleReach = 6.0;
  // Half a handle's side, in screen pixels.
  static constexpr double kHandleHalf = 3.0;

 private:
  enum class Drag { kNone, kScale, kMove, kTurn };
  // The live preview: the canvas shows preview_ in stead of the layer, the
  // taken pixels cleared and the pending map's picture laid coarsely (one
  // sample a screen pixel), followed at each move.
  void StartPreview(Document& doc);
  void UpdatePreview();
  void EndPreview(bool show = true);
  // What is transformed: the pending source, or the running job's.
  const TransformSource* Source() const { return job_ ? &job_->Source() : source_ ? &*source_ : nullptr; }
  void ShowProgress();
  std::optional<TransformSource> source_;
  std::unique_ptr<TransformJob> job_;
  DocumentSerial owner_ = 0;
  MovePixelsTool* move_ = nullptr;  // the floating paste's, when it is the source
  std::uint32_t progressAt_ = 0;
  Image preview_;     // the layer as the canvas shows it while pending
  Image cleared_;     // the source's bounds of it with the taken pixels cleared and nothing laid
  Rect previewRect_;  // where the preview is laid in preview_
  double zoom_ = 1.0;
  std::uint64_t changesAtStart_ = 0;
  Affine t_, start_;
  Drag drag_ = Drag::kNone;
  int handle_ = 0;  // 0..3 corners from the top-left clockwise, 4..7 edges from the top
  AffinePoint press_;
};

}  // namespace colvaro::tools
