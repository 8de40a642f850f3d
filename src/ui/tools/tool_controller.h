// Which tool takes the pointer, and showing it: the dispatcher hands every
// pointer event here as a ToolEvent. A press goes to the pan (the middle
// button, or Space with the left), the colour pick (Ctrl held) or the tool
// chosen in the Tools menu; that tool then has the moves and the release.
#pragma once

#include "ui/canvas_view.h"
#include "ui/tools/tool.h"

namespace colvaro::tools {

// The tool chosen in the Tools menu (G().tool).
Tool& SelectedTool();

void PressTool(const ToolEvent& e);
void MoveTool(const ToolEvent& e);
// The release of `buttons`: the left ends any drag, the middle a pan, the
// right the chosen tool's.
void ReleaseTool(const ToolEvent& e);
// Ends the drag in progress without its result (Esc, a dialog); nothing when none runs.
void CancelTool();
bool ToolDragging();

// The chosen tool's name in the status bar and its Tools entry checked,
// when it changed since they were last shown.
void ShowActiveTool();
// The same shown whether or not it changed (a new status bar or menu).
void ShowActiveToolAnew();
// The status bar field that names the tool.
constexpr int kToolField = 4;

// The chosen tool's overlay with the pointer at `e` (the brush's outline),
// in the canvas control's pixels of `view`; shown when it changed.
void ShowToolOverlay(const CanvasView& view, const ToolEvent& e);
// What ShowToolOverlay would show, in the canvas control's pixels.
CanvasOverlay ToolOverlayOnCanvas(const CanvasView& view, const ToolEvent& e);

}  // namespace colvaro::tools
