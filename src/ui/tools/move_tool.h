// The Move tool (Tools > Move, M on the canvas) and the floating paste.
//
// A drag moves the selected pixels of the active layer (the whole layer
// without a selection) by whole pixels, the selection with them: the press
// lifts them (the layer cleared there by the coverage), each move shows them
// at their new place over what lay under them, the release makes it one undo
// step (a release where the drag began changes nothing). The arrow keys move
// them by 1 pixel, by 10 with Shift, each press one undo step.
//
// A pasted or imported picture floats over the active layer until it is laid:
// the drags inside it and the arrows move it; Return, a click outside it,
// another tool or a command that changes the document lays it (one undo
// step, the picture selected afterwards); Esc drops it, changing nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "document/floating.h"
#include "document/selection.h"
#include "document/workspace.h"
#include "platform/toolkit.h"
#include "ui/tools/tool.h"

namespace colvaro::tools {

constexpr MenuItemNumber kCommandMove = 257;

class MovePixelsTool : public Tool {
 public:
  const char* NameKey() const override { return "move_tool"; }
  ToolResult Press(const ToolEvent& e) override;
  ToolResult Move(const ToolEvent& e) override;
  ToolResult Release(const ToolEvent& e) override;
  ToolResult Cancel() override;
  bool Dragging() const override { return dragging_; }
  // A paste floats.
  bool Pending() const override { return Pasting(); }
  ToolResult Key(int key) override;
  void Overlay(const ToolEvent& e, CanvasOverlay& out) const override;

  // The arrows: by (dx, dy) pixels.
  ToolResult Nudge(int dx, int dy);

  // `picture` floats centred on document point (cx, cy) over the active layer
  // (a new one when there is none). False, with a box, on a hidden or locked layer.
  bool StartPaste(Image picture, double cx, double cy);
  // The floating paste laid for good as one undo step / dropped; nothing without one.
  void ApplyPaste();
  void DropPaste();
  bool Pasting() const { return floating_.has_value() && pasted_ && FindDocument(owner_) == &CurrentDocument(); }
  const FloatingPicture* Floating() const { return floating_ ? &*floating_ : nullptr; }
  // How far the pixels lifted by a drag are from where they were (0, 0 without one).
  int OffsetX() const { return lifted_ ? floating_->X() - from_.x : 0; }
  int OffsetY() const { return lifted_ ? floating_->Y() - from_.y : 0; }
  // The floating paste's picture replaced by `picture` at (x, y) (a
  // transform's result), or flipped across or down in its place; nothing
  // without one.
  void ReplaceFloating(Image picture, int x, int y);
  void FlipFloating(bool horizontal);
  // The floating paste's preview taken out of the pixels of document
  // `serial` / laid back (a recovery copy taken meanwhile holds the layer
  // without it); nothing for another document or for lifted pixels.
  void TakeOutPaste(DocumentSerial serial);
  void PutBackPaste(DocumentSerial serial);
  // Back to no drag and no float, without touching any document (a new window).
  void Forget();

 private:
  // The selected pixels of the active layer lifted into a floating picture
  // inside an open undo step; false (nothing open) when there is nothing to lift.
  bool Lift();
  // The lifted pixels left where they are shown: the step closes.
  void Drop();
  // The lifted pixels back where they were, no step left.
  void PutBack();
  Document* Owner() const;
  void Mark(const std::vector<Rect>& rects) const;

  std::optional<FloatingPicture> floating_;
  DocumentSerial owner_ = 0;
  bool pasted_ = false;
  bool madeLayer_ = false;                      // the paste made the layer it floats over
  bool lifted_ = false;                         // a drag or nudge holds lifted pixels in an open step
  Rect from_;                                   // where the lifted pixels were
  std::vector<Color> original_;                 // the layer's pixels there before the lift
  std::shared_ptr<const Selection> selection_;  // the selection when they were lifted
  bool dragging_ = false;
  int pressX_ = 0, pressY_ = 0;  // the document pixel of the press
  int startX_ = 0, startY_ = 0;  // the picture's place at the press
};

// A selection covering `place` fully (cut at the document's edges): what is
// selected after a move or a paste.
Selection PlaceSelection(int width, int height, const Rect& place);
// `s` moved by (dx, dy), what leaves the document dropped.
Selection ShiftedSelection(const Selection& s, int dx, int dy);

}  // namespace colvaro::tools
