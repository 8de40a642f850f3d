#include "ui/dispatch.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "app/state_values.h"
#include "document/canvas.h"
#include "document/history.h"
#include "document/layers.h"
#include "document/recording.h"
#include "document/workspace.h"
#include "paint/brush.h"
#include "paint/dab.h"
#include "ui/canvas_frames.h"
#include "ui/canvas_view.h"
#include "ui/channels_tab.h"
#include "ui/colour_swatches.h"
#include "ui/command_menus.h"
#include "ui/command_table.h"
#include "ui/commands.h"
#include "ui/document_switch.h"
#include "ui/layer_commands.h"
#include "ui/layer_panel_view.h"
#include "ui/layer_rename.h"
#include "ui/layout_fit.h"
#include "ui/mask_commands.h"
#include "ui/panels.h"
#include "ui/readouts.h"
#include "ui/recording_commands.h"
#include "ui/reference_window.h"
#include "ui/roughboard.h"
#include "ui/settings_tabs.h"
#include "ui/stroke_commands.h"
#include "ui/stroke_history.h"
#include "ui/stroke_input.h"
#include "ui/tools/move_tool.h"
#include "ui/tools/pick_tool.h"
#include "ui/tools/tool_controller.h"
#include "ui/tools/transform_tool.h"
#include "ui/undo_commands.h"
#include "ui/view_control.h"

namespace colvaro {

namespace {

std::string U(unsigned v) { return std::to_string(v); }

constexpr MenuItemNumber kCommandQuit = 23;

void FocusCanvas() { Tk().SetActiveGadget(ctl::kCanvas); }

// The commands that only look (the view's zoom, turn and fit, the help) or
// choose the Move tool leave a floating paste floating.
// Transform and the flips take the floating paste itself.
bool KeepsFloatingPaste(MenuItemNumber n) {
  return (n >= 60 && n <= 70) || (n >= 200 && n <= 206) || (n >= 160 && n <= 163) || n == tools::kCommandMove ||
         n == tools::kCommandTransform || n == tools::kCommandFlipHorizontal || n == tools::kCommandFlipVertical;
}

// While a transform is applied on its worker the document waits for it:
// the pointer, the view, the modifiers and the window's size go on, Esc (or
// closing the window) stops it, and whatever else would change the document
// is refused with a word in the status bar. True when `e` goes on to the
// dispatcher.
bool PassesWhileTransformApplies(const Event& e) {
  const auto refuse = [] {
    Tk().StatusBarText(3, LookUpText("tr2_wait"));
    return false;
  };
  switch (e.kind) {
    case EventKind::kMouseMove:
    case EventKind::kKeyUp:
    case EventKind::kLeftButtonUp:
    case EventKind::kRightButtonUp:
    case EventKind::kMiddleButtonUp:
    case EventKind::kSizeWindow:
      return true;
    case EventKind::kCloseWindow:
      tools::CancelTool();
      return true;
    case EventKind::kKeyDown:
      if (e.key == kVkEscape) {
        tools::CancelTool();
        return false;
      }
      return e.key == kVkShift || e.key == kVkControl || e.key == kVkAlt || e.key == kVkSpace ? true : refuse();
    case EventKind::kMenu:
      if (e.source == kCommandQuit) {  // Esc
        tools::CancelTool();
        return false;
      }
      return (e.source >= 60 && e.source <= 70) || (e.source >= 160 && e.source <= 163) ? true : refuse();
    case EventKind::kGadget:
      if (e.source == ctl::kCanvasArea) return true;
      if (e.source == ctl::kCanvas && e.type == kEventCanvasMouseMove) return true;
      return refuse();
    case EventKind::kNone:
      return true;
    default:
      return refuse();
  }
}

// --- Prologue ---------------------------------------------------------------

// The view of this event and the document point under the window's pointer.
struct Pointer {
  CanvasView view;
  ViewPoint viewport;  // the window pointer in the canvas area's visible part
  DabPoint document;
  float pressure = 1.0f;   // the pen's; 1 for the mouse
  bool spaceHeld = false;  // Space down: the left button pans
  bool shiftHeld = false;  // Shift down: the middle button (or Space with the left) turns the view
  bool altHeld = false;    // Alt down: a selection tool subtracts
};

Pointer& P() {
  static Pointer pointer;
  return pointer;
}

// canvasLeft/canvasTop follow the real origin of the canvas scroll area's
// inner surface, wherever the splitters have put it: mouseX, mouseY then name
// the point of the inner surface under the pointer, and the view turns it
// into the document point.
// The window's pointer move, or the canvas control's.
bool IsPointerMove(const Event& e) {
  return e.kind == EventKind::kMouseMove ||
         (e.kind == EventKind::kGadget && e.source == ctl::kCanvas && e.type == kEventCanvasMouseMove);
}

void UpdatePointer(const Event& e) {
  GlobalState& g = G();
  if (Tk().IsGadget(ctl::kCanvasArea)) {
    g.canvasLeft = static_cast<std::int16_t>(Tk().GadgetInnerWindowX(ctl::kCanvasArea));
    g.canvasTop = static_cast<std::int16_t>(Tk().GadgetInnerWindowY(ctl::kCanvasArea));
  }
  Pointer& p = P();
  p.view = ProgramView();
  const int vx = Tk().WindowMouseX(win::kMain) - g.canvasLeft;
  const int vy = Tk().WindowMouseY(win::kMain) - g.canvasTop;
  g.mouseX = static_cast<std::int16_t>(vx + p.view.ScrollX());
  g.mouseY = static_cast<std::int16_t>(vy + p.view.ScrollY());
  // A pen's position keeps its fractions (the mouse's are whole pixels).
  const double fx = e.pen ? e.preciseX - std::floor(e.preciseX) : 0.0;
  const double fy = e.pen ? e.preciseY - std::floor(e.preciseY) : 0.0;
  p.viewport =
      e.pen ? ViewPoint{vx + fx, vy + fy} : PointerSpot(p.view, {static_cast<double>(vx), static_cast<double>(vy)});
  const ViewPoint d = p.view.ViewportToDocument(p.viewport);
  p.document = {static_cast<float>(d.x), static_cast<float>(d.y)};
  p.pressure = e.pen ? e.pressure : 1.0f;
}

// True when the pointer is over the canvas scroll area's visible surface (the
// canvas or its grey surround) of the main window.
bool PointerOverCanvasArea() {
  const GlobalState& g = G();
  const int wx = Tk().WindowMouseX(win::kMain);
  const int wy = Tk().WindowMouseY(win::kMain);
  if (wx < 0 || wy < 0) return false;
  const int dx = wx - g.canvasLeft;
  const int dy = wy - g.canvasTop;
  if (dx < 0 || dy < 0 || dx >= Tk().GadgetWidth(ctl::kCanvasArea) || dy >= Tk().GadgetHeight(ctl::kCanvasArea)) {
    return false;
  }
  const int innerW = Tk().GetGadgetAttribute(ctl::kCanvasArea, Attribute::kInnerWidth);
  const int innerH = Tk().GetGadgetAttribute(ctl::kCanvasArea, Attribute::kInnerHeight);
  return g.mouseX >= 0 && g.mouseY >= 0 && g.mouseX < innerW && g.mouseY < innerH;
}

// --- Raw messages ---------------------------------------------------------------

// The window asked to close is the one the request names; the active window
// serves when it names none (activation can be lost after a dialog or a
// pop-up, and the main window's close box must still quit).
void OnCloseRequest(const Event& e) {
  GlobalState& g = G();
  const WindowNumber active = e.window >= 0 && Tk().IsWindow(e.window) ? e.window : Tk().ActiveWindow();
  if (active == win::kMain) {
    if (ConfirmQuit()) g.quitRequested = 1;
    return;
  }
  if (active >= 0) Tk().CloseWindow(active);
  g.dialogOpen = 0;
  g.canvasGuard = guard::kAfterDialog;
  Tk().SetActiveWindow(win::kMain);
}

// The Ctrl key's messages can be lost while a box, dialog or chooser runs its
// own loop (one opened with a Ctrl shortcut sees the release): a press tells
// the key's real state, and the pick follows it.
void FollowControlKey() {
  GlobalState& g = G();
  const int control = Tk().EventControlKey();
  if (control == 1 && g.pickState == pick::kOff) g.pickState = pick::kArmed;
  if (control == 0) g.pickState = pick::kOff;
}

// The tool event of the window's pointer now.
tools::ToolEvent WindowToolEvent(const Event& e, unsigned buttons) {
  const GlobalState& g = G();
  tools::ToolEvent t;
  t.point = P().document;
  t.pressure = P().pressure;
  t.buttons = buttons;
  if (Tk().EventControlKey() == 1) t.modifiers |= tools::modifier::kControl;
  if (P().spaceHeld) t.modifiers |= tools::modifier::kSpace;
  if (P().shiftHeld) t.modifiers |= tools::modifier::kShift;
  if (P().altHeld) t.modifiers |= tools::modifier::kAlt;
  t.overCanvas = e.window == win::kMain && PointerOverCanvasArea();
  t.inDocument = g.mouseInDocument == 1 && g.dialogOpen == 0 && g.canvasGuard == guard::kOpen;
  t.zoom = P().view.Zoom() / P().view.PixelRatio();
  return t;
}

// The canvas control's report: the document point of its pixel.
tools::ToolEvent CanvasToolEvent(const Event& e) {
  const GlobalState& g = G();
  tools::ToolEvent t;
  t.source = tools::PointerSource::kCanvas;
  const ViewPoint d = P().view.CanvasToDocument({static_cast<double>(e.canvasX), static_cast<double>(e.canvasY)});
  t.point = {static_cast<float>(d.x), static_cast<float>(d.y)};
  t.overCanvas = true;
  t.inDocument = g.mouseInDocument == 1 && g.dialogOpen == 0 && g.canvasGuard == guard::kOpen;
  t.zoom = P().view.Zoom() / P().view.PixelRatio();
  return t;
}

bool InsideDocument(int x, int y) {
  return x >= 1 && x <= CurrentDocument().width && y >= 1 && y <= CurrentDocument().height;
}

// A press opens the canvas after a control or a closed dialog: the guard is
// for a toolkit that would hand the click that closed a dialog on to the
// canvas, and the press here is the painter's own.
void OpenCanvasAtPress() {
  GlobalState& g = G();
  if (g.canvasGuard != guard::kAfterControl && g.canvasGuard != guard::kAfterDialog) return;
  g.canvasGuard = guard::kOpen;
  const int x = DocumentPixel(P().document.x), y = DocumentPixel(P().document.y);
  g.mouseInDocument = InsideDocument(x, y) ? 1 : 0;
}

void OnLeftPress(const Event& e) {
  FollowControlKey();
  OpenCanvasAtPress();
  tools::PressTool(WindowToolEvent(e, tools::button::kLeft));
}

// --- The canvas control -----------------------------------------------------------

// canvasMouseX, canvasMouseY: the document pixel under the canvas control's
// pointer (its events report the control's own pixels).
void TakeCanvasPointer(const Event& e) {
  GlobalState& g = G();
  const ViewPoint d = P().view.CanvasToDocument(
      PointerSpot(P().view, {static_cast<double>(e.canvasX), static_cast<double>(e.canvasY)}));
  g.canvasMouseX = static_cast<std::int16_t>(DocumentPixel(d.x));
  g.canvasMouseY = static_cast<std::int16_t>(DocumentPixel(d.y));
}

void OnCanvasEvent(const Event& e) {
  GlobalState& g = G();
  switch (e.type) {
    case kEventCanvasMouseMove:
      TakeCanvasPointer(e);
      if (InsideDocument(g.canvasMouseX, g.canvasMouseY)) {
        if (g.canvasGuard == guard::kOpen) g.mouseInDocument = 1;
      } else {
        g.mouseInDocument = 0;
      }
      tools::MoveTool(CanvasToolEvent(e));
      break;
    case kEventCanvasKeyDown:
      // B and E choose the brush and the brush eraser, leaving any line or shape tool.
      if (e.key == kVkB) {
        tools::RunToolCommand(tools::kCommandBrush);
        g.tool = Tool::kBrush;
      }
      if (e.key == kVkE) {
        tools::RunToolCommand(tools::kCommandBrushEraser);
        g.tool = Tool::kBrushEraser;
      }
      if (e.key == kVkM) tools::RunToolCommand(tools::kCommandMove);
      if (e.key >= kVkLeft && e.key <= kVkDown) {
        // The arrows move by a pixel, by ten with Shift.
        const int step = P().shiftHeld ? 10 : 1;
        tools::NudgeTool(e.key == kVkLeft    ? -step
                         : e.key == kVkRight ? step
                                             : 0,
                         e.key == kVkUp     ? -step
                         : e.key == kVkDown ? step
                                            : 0);
      }
      break;
    case kEventCanvasLeftButtonDown:
      tools::PickUnderPointer();  // the picked readout, whatever the tool
      tools::PressTool(CanvasToolEvent(e));
      UpdateReadouts();
      break;
    default:
      break;
  }
}

// --- Other controls ------------------------------------------------------------------

void OnSlider(ControlNumber n) {
  GlobalState& g = G();
  const int position = Tk().GetGadgetState(n);
  switch (n) {
    case ctl::kSizeSlider:
      g.brushSize = static_cast<std::uint16_t>(position);
      Tk().SetGadgetText(ctl::kSizeLabel, "Size(" + U(g.brushSize) + ")");
      PrepareSessionBrush();
      break;
    case ctl::kOpacitySlider:
      g.brushAlpha = static_cast<std::uint8_t>(position);
      Tk().SetGadgetText(ctl::kOpacityLabel, "Opac(" + U(g.brushAlpha) + ")");
      PrepareSessionBrush();
      break;
    case ctl::kScatterSlider:
      g.brushScatter = static_cast<std::uint16_t>(position);
      Tk().SetGadgetText(ctl::kScatterLabel, "Diff(" + U(g.brushScatter) + ")");
      PrepareSessionBrush();
      break;
    case ctl::kMixSlider:
      g.mixRate = position;
      Tk().SetGadgetText(ctl::kMixLabel, "Mix(" + std::to_string(g.mixRate) + ")");
      g.mixFactor = static_cast<float>(g.mixRate) / 100.0f;
      ShowSettingsTabs();  // the Coul tab's slider too
      break;
    case ctl::kRotationSlider:
      g.brushRotation = static_cast<std::uint16_t>(position);
      Tk().SetGadgetText(ctl::kRotationLabel, "Rot(" + U(g.brushRotation) + ")");
      PrepareSessionBrush();
      break;
    default:
      break;
  }
}

// A cancelled chooser keeps the colour it started on (false).
bool ChooseColor(Color& color) {
  const std::int64_t chosen = Tk().ColorRequester(color);
  if (chosen >= 0) color = static_cast<Color>(chosen);
  return chosen >= 0;
}

// The blend-mode menu opens under the blend label. Its place is worked out
// from the controls' positions inside their parents, which is a place in the
// window: the window's own position on the screen (the top of its menu bar)
// is added, so that the menu follows the window wherever it is.
void ShowBlendMenu() {
  const int x =
      Tk().GadgetX(ctl::kRightContainer) + Tk().GadgetX(ctl::kLayerPanel) + Tk().GadgetX(ctl::kBlendLabel) + 2;
  const int y =
      Tk().GadgetY(ctl::kRightContainer) + Tk().GadgetY(ctl::kLayerPanel) + Tk().GadgetY(ctl::kBlendLabel) + 120;
  const int windowX = Tk().WindowScreenX(win::kMain);
  const int windowY = Tk().WindowScreenY(win::kMain) - Tk().MenuBarHeight(win::kMain);
  Tk().DisplayPopupMenu(kBlendPopupMenu, windowX + x, windowY + y);
}

bool IsLayerRow(ControlNumber n) {
  return n >= ctl::kFirstLayerRow && n <= ctl::kFirstLayerRow + static_cast<int>(CurrentDocument().layers.size());
}

void OnControl(const Event& e) {
  GlobalState& g = G();
  const ControlNumber n = e.source;
  const bool leftClick = e.type == kEventLeftClick;
  // What the layer panel changes meets the floating paste laid.
  if (n == ctl::kNewLayerButton || n == ctl::kDeleteLayerButton || n == ctl::kPreserveTransparency || IsLayerRow(n)) {
    tools::ApplyFloatingPaste();
  }
  switch (n) {
    case ctl::kCanvas:
      OnCanvasEvent(e);
      return;
    case ctl::kCanvasArea:
      // Scrolling leaves a stroke going; Ctrl + wheel zooms about the pointer.
      if (e.type == kEventCanvasZoomWheel) OnZoomWheel(e.key, P().viewport);
      return;
    case ctl::kInfoPanel:
      return;
    case ctl::kLayerOpacitySlider:
      SetActiveLayerOpacity(Tk().GetGadgetState(ctl::kLayerOpacitySlider));
      ShowActiveLayerOpacity();
      return;
    case ctl::kLayerOpacityField:
      // The field keeps the keyboard while it is typed in (its keys are not
      // the canvas's shortcuts); Return applies and hands the keyboard back.
      g.canvasGuard = guard::kAfterControl;
      if (e.type == kEventReturn) {
        ApplyTypedLayerOpacity();
        FocusCanvas();
      } else if (e.type == kEventLostFocus) {
        ShowActiveLayerOpacity();  // what was typed without Return goes
      }
      return;
    case ctl::kLayerNameField:
      // The field keeps the keyboard until it closes (its keys are not the canvas's shortcuts).
      g.canvasGuard = guard::kAfterControl;
      OnLayerNameField(e);
      return;
    case ctl::kSizeSlider:
    case ctl::kOpacitySlider:
    case ctl::kScatterSlider:
    case ctl::kMixSlider:
    case ctl::kRotationSlider:
      OnSlider(n);
      break;
    case ctl::kRandomSizeBox:
      g.fixedSize = static_cast<std::int8_t>(1 - Tk().GetGadgetState(ctl::kRandomSizeBox));
      Tk().SetMenuItemChecked(100, g.fixedSize == 0);  // the menu's check mark follows the box
      break;
    case ctl::kRandomRotationBox:
      g.randomRotation = static_cast<std::int8_t>(Tk().GetGadgetState(ctl::kRandomRotationBox));
      Tk().SetMenuItemChecked(101, g.randomRotation != 0);
      break;
    case ctl::kMixBox:
      // The box shows the setting (it starts in its state), so its state is the setting.
      g.mixEnabled = Tk().GetGadgetState(ctl::kMixBox) != 0 ? 1 : 0;
      ShowSettingsTabs();  // the Coul tab's box says the same
      break;
    case ctl::kBackSwatch:
      if (leftClick) {
        ChooseColor(g.colorBG);
        UpdateColorPreviews();
      }
      break;
    case ctl::kFrontSwatch:
      if (leftClick) {
        Color chosen = g.colorFG;
        if (ChooseColor(chosen)) {
          SetPaintColor(chosen);
        } else {
          UpdateColorPreviews();
        }
      }
      break;
    case ctl::kRoughboard:
      // A drag paints on the board; a click picks its colour at the release, a Ctrl+click at once.
      if (leftClick) OnRoughboardPress(g.pickState != pick::kOff);
      break;
    case ctl::kBlendButton:
      ShowBlendMenu();
      break;
    case ctl::kNewLayerButton:
      if (leftClick) AddLayerCommand();
      break;
    case ctl::kDeleteLayerButton:
      if (leftClick) DeleteLayerCommand();
      break;
    case ctl::kPreserveTransparency:
      SetActiveLayerKeepAlpha(Tk().GetGadgetState(n) != 0);
      ShowActiveLayerKeepAlpha();
      break;
    case ctl::kMaskButton:
      if (leftClick) AddMaskCommand();
      break;
    case ctl::kAdjustButton:
      if (leftClick) ShowAdjustmentLayerMenu();
      break;
    default:
      if (OnPanelControl(e)) break;
      if (e.type == kEventLeftClick && OnChannelsControl(n)) break;
      if (OnRandomBox(n)) break;
      if (IsLayerRow(n) && OnLayerRow(e, LayerIndexOfRow(n), PointerXInRow(n), P().shiftHeld)) {
        g.canvasGuard = guard::kAfterControl;
        return;  // the name field has the keyboard
      }
      break;
  }
  g.canvasGuard = guard::kAfterControl;
  FocusCanvas();
}

}  // namespace

int PointerXInRow(ControlNumber rowControl) {
  const int rowX = Tk().IsGadget(rowControl) ? Tk().GadgetInnerWindowX(rowControl)
                                             : G().rightPanelWidth + Tk().GadgetWidth(ctl::kCanvasArea);
  const int mouseX = Tk().WindowMouseX(win::kMain);
  return mouseX < 0 ? -1 : mouseX - rowX;
}

bool PointerInEyeColumn(ControlNumber rowControl) {
  const int x = PointerXInRow(rowControl);
  return x > 0 && x < kEyeColumnWidth;
}

void HandleEvent(const Event& e) {
  GlobalState& g = G();
  g.eventWindow = e.window;
  g.eventSource = e.source;
  g.eventType = e.type;
  TickViscosity(G().brush, G().viscosity);
  UpdatePointer(e);
  FollowPointerField();
  // Only a stroke's moves leave the canvas for the end of their frame:
  // whatever else comes meets the canvas as the screen shows it.
  if (!IsPointerMove(e)) ShowCanvas();
  if (tools::TransformApplying() && !PassesWhileTransformApplies(e)) return;

  switch (e.kind) {
    case EventKind::kCloseWindow:
      OnCloseRequest(e);
      break;
    case EventKind::kKeyDown:
      if (e.key == kVkControl && g.pickState == pick::kOff) g.pickState = pick::kArmed;
      if (e.key == kVkSpace) P().spaceHeld = true;
      if (e.key == kVkShift) P().shiftHeld = true;
      if (e.key == kVkAlt) P().altHeld = true;
      if (e.key == kVkEscape) tools::CancelTool();
      if (e.key == kVkReturn) tools::KeyTool(e.key);
      OnPanelKey(e);
      break;
    case EventKind::kKeyUp:
      if (e.key == kVkControl) g.pickState = pick::kOff;
      if (e.key == kVkSpace) P().spaceHeld = false;
      if (e.key == kVkShift) P().shiftHeld = false;
      if (e.key == kVkAlt) P().altHeld = false;
      break;
    case EventKind::kMouseMove: {
      const tools::ToolEvent t = WindowToolEvent(e, 0);
      const std::uint64_t shows = CanvasShows();
      tools::MoveTool(t);
      tools::ShowToolOverlay(P().view, t);
      // A stroke's move that showed its frame brings the outline into the same repaint.
      if (CanvasShows() != shows) tools::ShowWaitingToolOverlay();
      OnPanelPointerMove();
      break;
    }
    case EventKind::kLeftButtonDown:
      EndStepMerging();  // a new drag
      OnLeftPress(e);
      break;
    case EventKind::kLeftButtonUp:
      OnRoughboardRelease();
      EndLayerRowDrag(Tk().WindowMouseY(win::kMain));
      tools::ReleaseTool(WindowToolEvent(e, tools::button::kLeft));
      EndStepMerging();  // the end of a slider drag
      g.canvasGuard = guard::kAfterControl;
      if (g.pickState == pick::kPicking) g.pickState = pick::kArmed;
      break;
    case EventKind::kRightButtonUp:
      if (g.mouseInDocument == 1) tools::ReleaseTool(WindowToolEvent(e, tools::button::kRight));
      break;
    case EventKind::kGadget:
      OnControl(e);
      break;
    case EventKind::kMenu:
      // Esc (the Quit shortcut) during a drag cancels the drag.
      if (e.source == kCommandQuit && tools::ToolDragging()) {
        tools::CancelTool();
      } else {
        // A command that may change the document lays the floating paste first.
        if (!KeepsFloatingPaste(e.source)) tools::ApplyFloatingPaste();
        // The steps the command commits are recorded as its own.
        SetRecordingCause(static_cast<std::uint32_t>(e.source));
        RunCommand(e.source);
        SetRecordingCause(0);
      }
      break;
    case EventKind::kReference:
      OnReferenceEvent(e);
      break;
    case EventKind::kSizeWindow:
      if (e.window == win::kMain) FitMainWindowLayout();
      break;
    case EventKind::kMiddleButtonDown:
      tools::PressTool(WindowToolEvent(e, tools::button::kMiddle));
      break;
    case EventKind::kMiddleButtonUp:
      tools::ReleaseTool(WindowToolEvent(e, tools::button::kMiddle));
      break;
    default:
      break;
  }
  // A dialog opened during a drag ends the drag.
  if ((g.dialogOpen != 0 || g.canvasGuard == guard::kInDialog) && tools::ToolDragging()) tools::CancelTool();
  RefreshCommandStates();
  FollowChannels();
  RefreshDocumentMenu();  // a name, or the "*" of unsaved changes
  tools::RefreshSelectionOutline();
  tools::ShowActiveTool();
  ShowRecordingNotice();
  // What the tool shows over the canvas follows presses, releases and Esc too.
  if (e.kind != EventKind::kMouseMove) tools::ShowToolOverlay(P().view, WindowToolEvent(e, 0));
}

}  // namespace colvaro
