// Which tool takes the pointer, and showing it: the dispatcher hands every
// pointer event here as a ToolEvent. A press goes to the pan (the middle
// button, or Space with the left), the colour pick (Ctrl held) or the tool
// chosen in the Tools menu; that tool then has the moves and the release.
#pragma once

#include "document/floating.h"
#include "platform/toolkit.h"
#include "ui/canvas_view.h"
#include "ui/tools/tool.h"

namespace colvaro::tools {

// The tool chosen in the Tools menu: a line or shape tool when one is
// chosen, else the brush or an eraser (G().tool).
Tool& SelectedTool();

// The Tools menu's command `command` chooses its tool (true), or, for the
// brush and the erasers, leaves the line and shape tools (false: the command
// still runs).
bool RunToolCommand(MenuItemNumber command);
constexpr MenuItemNumber kCommandSimpleLine = 1;
constexpr MenuItemNumber kCommandThickLine = 2;
constexpr MenuItemNumber kCommandSpeedLines = 14;
constexpr MenuItemNumber kCommandRadialLines = 15;
constexpr MenuItemNumber kCommandCircleOutlined = 4;
constexpr MenuItemNumber kCommandBoxOutlined = 11;
constexpr MenuItemNumber kCommandCircle = 3;
constexpr MenuItemNumber kCommandBox = 5;
constexpr MenuItemNumber kCommandRoundedBox = 10;
constexpr MenuItemNumber kCommandBrush = 9;
constexpr MenuItemNumber kCommandBrushCircle = 216;  // the brush with the computed round tip
constexpr MenuItemNumber kCommandBrushLine = 13;
constexpr MenuItemNumber kCommandCircleEraser = 16;
constexpr MenuItemNumber kCommandBrushEraser = 17;

void PressTool(const ToolEvent& e);
void MoveTool(const ToolEvent& e);
// The release of `buttons`: the left ends any drag, the middle a pan, the
// right the chosen tool's.
void ReleaseTool(const ToolEvent& e);
// Ends the drag in progress without its result (Esc, a dialog); nothing when none runs.
void CancelTool();
bool ToolDragging();
// A key for the chosen tool (Return closes the polygon lasso).
void KeyTool(int key);
// The arrow keys: the Move tool, when chosen, moves by (dx, dy) pixels.
void NudgeTool(int dx, int dy);

// A pasted or imported picture floating centred on document point (cx, cy),
// the Move tool chosen; false when the active layer refuses it (a box said so).
bool StartFloatingPaste(Image picture, double cx, double cy);
bool FloatingPasteOpen();
// Laid for good as one undo step; nothing without one.
void ApplyFloatingPaste();
// The floating paste, or nullptr.
const FloatingPicture* FloatingPaste();

// Transform (Ctrl+T): the handles on the active layer's selected pixels take
// the pointer until Return applies them or Esc drops them; false when there
// is nothing to transform. The transform pending, or nullptr.
bool BeginTransform();
class TransformTool;
TransformTool* PendingTransform();
// A transform's apply runs on a worker: the main loop polls it (its progress,
// its result laid) and the dispatcher keeps what would change the document
// away meanwhile. Finishing waits for it.
bool TransformApplying();
void PollTransformApply();
int MillisecondsToTransformPoll();
void FinishTransformApply();
// Flip Horizontal / Vertical: of the pending transform, else of the floating
// paste, else of the active layer's selected pixels at once.
void FlipCommand(bool horizontal);

// The chosen tool's name in the status bar and its Tools entry checked,
// when it changed since they were last shown.
void ShowActiveTool();
// The tools as a new main window starts them: the brush or eraser of
// G().tool chosen, no drag, and that shown.
void StartTools();
// The status bar field that names the tool.
constexpr int kToolField = 4;

// The chosen tool's overlay with the pointer at `e` (the brush's outline),
// in the canvas control's pixels of `view`; shown when it changed (during a
// stroke with the canvas's next frame).
void ShowToolOverlay(const CanvasView& view, const ToolEvent& e);
// The overlay changed and waits for the canvas's frame; showing it now.
bool ToolOverlayWaiting();
void ShowWaitingToolOverlay();
// Shows the overlay again at the last pointer (after what it holds changed).
void RefreshToolOverlay();
// The same when the document's selection is another one than last shown.
void RefreshSelectionOutline();
// The brush or an eraser is in use (no line, shape or other tool chosen).
bool PaintingToolSelected();
// What ShowToolOverlay would show, in the canvas control's pixels.
CanvasOverlay ToolOverlayOnCanvas(const CanvasView& view, const ToolEvent& e);

}  // namespace colvaro::tools
