// The View menu, Ctrl + wheel and panning: the canvas view's zoom, scroll and grid.
#pragma once

#include <string>

#include "platform/toolkit.h"
#include "ui/canvas_view.h"

namespace colvaro {

// The view's own commands (View menu entries and their keys).
namespace view_cmd {
constexpr MenuItemNumber kViewTurnReset = 200;  // the rotation back to 0 degrees
constexpr MenuItemNumber kViewTurnLeft = 201;   // Ctrl+[: 15 degrees counter-clockwise
constexpr MenuItemNumber kViewTurnRight = 202;  // Ctrl+]: 15 degrees clockwise
constexpr MenuItemNumber kViewMirror = 203;     // Ctrl+M: mirrored left-right, or back
constexpr MenuItemNumber kViewFitWindow = 204;  // Ctrl+0: the whole document in the window
constexpr MenuItemNumber kViewFitWidth = 205;   // its width
constexpr MenuItemNumber kViewReference = 206;  // the reference picture window
}  // namespace view_cmd

// Commands 60-70 of the View menu and the view's own (turn, mirror, fit);
// false for any other command.
bool RunViewCommand(MenuItemNumber command);

// The zoom made `step` (an index of kZoomSteps, clamped), keeping the document
// point under viewport point `anchor` where it is (as far as the scroll allows).
void ZoomAbout(int step, ViewPoint anchor);
// The zoom step up or down by `steps`, about the middle of the visible part.
void ZoomBy(int steps);
// The view turned to `degrees` (clockwise on screen) and mirrored or not,
// about the middle of the visible part.
void TurnViewTo(double degrees, bool mirrored);
// The zoom that shows the whole turned document (or its width), centred.
void FitView(bool widthOnly);
// The angle and the mirror as the status bar shows them after the zoom; empty
// for the plain view.
std::string ViewTurnText();
// The status bar's field that shows it.
constexpr int kTurnField = 5;
// Scrolls so that the middle of the picture is in the middle of the visible part.
void CenterView();
// Scrolls a canvas larger than the view up to its corner when the grey
// surround before it would take more than a quarter of the view (a small
// window, a high pixel ratio).
void KeepCanvasInView();
// Lays the canvas out for the zoom in force: the scroll area's inner size, the
// canvas control's place and size, its zoom and grid, the status field.
void ApplyZoom();
// The canvas control shown at the zoom in force (with the grid when it is on
// and the zoom is 800 % or more); for a canvas control made anew.
void ShowZoomOnCanvas();

// Ctrl + wheel over the canvas area: the wheel's delta, in notches of 120,
// zooms in (away from the user) or out about `anchor` (the pointer's viewport point).
void OnZoomWheel(int delta, ViewPoint anchor);

// Panning: the visible part follows the pointer while the middle button (or
// Space with the left button) is held.
void BeginPan();
// The same drag turning the view about its middle (Shift held).
void BeginTurn();
void PanToPointer();
void EndPan();
bool Panning();

}  // namespace colvaro
