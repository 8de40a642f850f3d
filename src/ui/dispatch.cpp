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
#include "document/workspace.h"
#include "paint/brush.h"
#include "paint/dab.h"
#include "ui/canvas_frames.h"
#include "ui/canvas_view.h"
#include "ui/colour_swatches.h"
#include "ui/commands.h"
#include "ui/layer_commands.h"
#include "ui/layer_panel_view.h"
#include "ui/layout_fit.h"
#include "ui/readouts.h"
#include "ui/stroke_commands.h"
#include "ui/stroke_history.h"
#include "ui/stroke_input.h"
#include "ui/undo_commands.h"
#include "ui/view_control.h"

namespace colvaro {

namespace {

std::string U(unsigned v) { return std::to_string(v); }

void FocusCanvas() { Tk().SetActiveGadget(ctl::kCanvas); }

bool ActiveLayerPaintable() { return CurrentDocument().ActiveLayerPaintable(); }

// --- Prologue ---------------------------------------------------------------

// The view of this event and the document point under the window's pointer.
struct Pointer {
  CanvasView view;
  ViewPoint viewport;  // the window pointer in the canvas area's visible part
  DabPoint document;
  float pressure = 1.0f;   // the pen's; 1 for the mouse
  bool spaceHeld = false;  // Space down: the left button pans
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
  p.viewport = {static_cast<double>(vx) + fx, static_cast<double>(vy) + fy};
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

// --- Colour pick --------------------------------------------------------------

// The surface is as the screen shows it: only a stroke's moves leave changes
// for later, and no stroke runs while the pick does.
void Pick() {
  GlobalState& g = G();
  const Image& surface = CanvasSurface();
  Color c = 0;
  if (g.canvasMouseX >= 0 && g.canvasMouseY >= 0 && g.canvasMouseX < surface.width && g.canvasMouseY < surface.height) {
    c = surface.At(g.canvasMouseX, g.canvasMouseY) & 0xFFFFFFu;
  }
  g.pickedColor = c;
  g.pickedRed = static_cast<std::uint8_t>(Red(c));
  g.pickedGreen = static_cast<std::uint8_t>(Green(c));
  g.pickedBlue = static_cast<std::uint8_t>(Blue(c));
}

void TakePickedColor() { SetPaintColor(G().pickedColor); }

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

void OnLeftPress(const Event& e) {
  GlobalState& g = G();
  FollowControlKey();
  if (P().spaceHeld && g.pickState == pick::kOff && e.window == win::kMain && PointerOverCanvasArea()) {
    BeginPan();
    return;
  }
  if (g.pickState == pick::kArmed) {
    g.pickState = pick::kPicking;
  } else if (g.pickState == pick::kOff && e.window == win::kMain && PointerOverCanvasArea()) {
    if (ActiveLayerPaintable()) {
      g.painting = 1;
      BeginStrokeStep();  // before the stroke, which takes its pixel observer
      // The press itself paints when it lands on the document (with spacing).
      if (g.mouseInDocument == 1 && g.dialogOpen == 0) {
        BeginStroke(P().document, P().pressure);
      } else {
        BeginStroke();
      }
    } else {
      Tk().MessageRequester(LookUpText("box_layerError"), LookUpText("box_noDraw"), MessageIcon::kNone);
      g.canvasGuard = guard::kAfterControl;
    }
  }
  if (g.canvasGuard == guard::kAfterControl) g.canvasGuard = guard::kOpen;
}

void StopPainting() {
  G().painting = 0;
  EndStroke();
  EndStrokeStep();
}

// While painting, the brush dabs on the document point under the pointer.
void OnMouseMove() {
  const GlobalState& g = G();
  if (g.mouseInDocument != 1 || g.dialogOpen != 0 || g.canvasGuard != guard::kOpen || g.painting != 1) return;
  StrokeTo(P().document, P().pressure);
}

// --- The canvas control -----------------------------------------------------------

// canvasMouseX, canvasMouseY: the document pixel under the canvas control's
// pointer (its events report the control's own pixels).
void TakeCanvasPointer(const Event& e) {
  GlobalState& g = G();
  const ViewPoint d = P().view.CanvasToDocument({static_cast<double>(e.canvasX), static_cast<double>(e.canvasY)});
  g.canvasMouseX = static_cast<std::int16_t>(DocumentPixel(d.x));
  g.canvasMouseY = static_cast<std::int16_t>(DocumentPixel(d.y));
}

void OnCanvasEvent(const Event& e) {
  GlobalState& g = G();
  switch (e.type) {
    case kEventCanvasMouseMove:
      TakeCanvasPointer(e);
      if (g.canvasMouseX >= 1 && g.canvasMouseX <= CurrentDocument().width && g.canvasMouseY >= 1 &&
          g.canvasMouseY <= CurrentDocument().height) {
        if (g.canvasGuard == guard::kOpen) g.mouseInDocument = 1;
      } else {
        g.mouseInDocument = 0;
      }
      if (g.pickState == pick::kPicking) {
        Pick();
        TakePickedColor();
        UpdateReadouts();
      }
      break;
    case kEventCanvasKeyDown:
      if (e.key == kVkB) g.tool = static_cast<std::uint8_t>(Tool::kBrush);
      if (e.key == kVkE) g.tool = static_cast<std::uint8_t>(Tool::kBrushEraser);
      break;
    case kEventCanvasLeftButtonDown:
      Pick();
      if (g.pickState == pick::kPicking) TakePickedColor();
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
      PrepareBrush();
      break;
    case ctl::kOpacitySlider:
      g.brushAlpha = static_cast<std::uint8_t>(position);
      Tk().SetGadgetText(ctl::kOpacityLabel, "Opac(" + U(g.brushAlpha) + ")");
      PrepareBrush();
      break;
    case ctl::kScatterSlider:
      g.brushScatter = static_cast<std::uint16_t>(position);
      Tk().SetGadgetText(ctl::kScatterLabel, "Diff(" + U(g.brushScatter) + ")");
      PrepareBrush();
      break;
    case ctl::kMixSlider:
      g.mixRate = position;
      Tk().SetGadgetText(ctl::kMixLabel, "Mix(" + std::to_string(g.mixRate) + ")");
      g.mixFactor = static_cast<float>(g.mixRate) / 100.0f;
      break;
    case ctl::kRotationSlider:
      g.brushRotation = static_cast<std::uint16_t>(position);
      Tk().SetGadgetText(ctl::kRotationLabel, "Rot(" + U(g.brushRotation) + ")");
      PrepareBrush();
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
    case ctl::kSizeSlider:
    case ctl::kOpacitySlider:
    case ctl::kScatterSlider:
    case ctl::kMixSlider:
    case ctl::kRotationSlider:
      OnSlider(n);
      break;
    case ctl::kRandomSizeBox:
      g.fixedSize = static_cast<std::int8_t>(1 - Tk().GetGadgetState(ctl::kRandomSizeBox));
      break;
    case ctl::kRandomRotationBox:
      g.randomRotation = static_cast<std::int8_t>(Tk().GetGadgetState(ctl::kRandomRotationBox));
      break;
    case ctl::kMixBox:
      // The box shows the setting (it starts in its state), so its state is the setting.
      g.mixEnabled = Tk().GetGadgetState(ctl::kMixBox) != 0 ? 1 : 0;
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
      SetPaintColor(Tk().WindowPixel(win::kMain, Tk().WindowMouseX(win::kMain), Tk().WindowMouseY(win::kMain)) &
                    0xFFFFFFu);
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
    case ctl::kMaskButton:
    case ctl::kAdjustButton:
      if (leftClick)
        Tk().MessageRequester(LookUpText("box_info"), LookUpText("msg_notImplemented"), MessageIcon::kNone);
      break;
    default:
      if (OnRandomBox(n)) break;
      if (IsLayerRow(n)) {
        if (e.type == kEventLeftClick) ClickLayer(LayerIndexOfRow(n), PointerInEyeColumn(n));
        if (e.type == kEventRightClick) ToggleLayerLock(LayerIndexOfRow(n));
      }
      break;
  }
  g.canvasGuard = guard::kAfterControl;
  FocusCanvas();
}

}  // namespace

bool PointerInEyeColumn(ControlNumber rowControl) {
  const int rowX = Tk().IsGadget(rowControl) ? Tk().GadgetInnerWindowX(rowControl)
                                             : G().rightPanelWidth + Tk().GadgetWidth(ctl::kCanvasArea);
  const int mouseX = Tk().WindowMouseX(win::kMain);
  if (mouseX < 0) return false;
  const int x = mouseX - rowX;
  return x > 0 && x < kEyeColumnWidth;
}

void HandleEvent(const Event& e) {
  GlobalState& g = G();
  g.eventWindow = e.window;
  g.eventSource = e.source;
  g.eventType = e.type;
  TickViscosity();
  UpdatePointer(e);
  FollowPointerField();
  // Only a stroke's moves leave the canvas for the end of their frame:
  // whatever else comes meets the canvas as the screen shows it.
  if (!IsPointerMove(e)) ShowCanvas();

  switch (e.kind) {
    case EventKind::kCloseWindow:
      OnCloseRequest(e);
      break;
    case EventKind::kKeyDown:
      if (e.key == kVkControl && g.pickState == pick::kOff) g.pickState = pick::kArmed;
      if (e.key == kVkSpace) P().spaceHeld = true;
      break;
    case EventKind::kKeyUp:
      if (e.key == kVkControl) g.pickState = pick::kOff;
      if (e.key == kVkSpace) P().spaceHeld = false;
      break;
    case EventKind::kMouseMove:
      if (Panning()) {
        PanToPointer();
      } else {
        OnMouseMove();
      }
      break;
    case EventKind::kLeftButtonDown:
      EndStepMerging();  // a new drag
      OnLeftPress(e);
      break;
    case EventKind::kLeftButtonUp:
      EndPan();
      StopPainting();
      EndStepMerging();  // the end of a slider drag
      g.canvasGuard = guard::kAfterControl;
      if (g.pickState == pick::kPicking) g.pickState = pick::kArmed;
      break;
    case EventKind::kRightButtonUp:
      if (g.mouseInDocument == 1) StopPainting();
      break;
    case EventKind::kGadget:
      OnControl(e);
      break;
    case EventKind::kMenu:
      if (!RunViewCommand(e.source)) RunCommand(e.source);
      break;
    case EventKind::kSizeWindow:
      if (e.window == win::kMain) FitMainWindowLayout();
      break;
    case EventKind::kMiddleButtonDown:
      if (e.window == win::kMain && PointerOverCanvasArea()) BeginPan();
      break;
    case EventKind::kMiddleButtonUp:
      EndPan();
      break;
    default:
      break;
  }
  RefreshUndoMenu();
}

}  // namespace colvaro
