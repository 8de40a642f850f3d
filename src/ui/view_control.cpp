#include "ui/view_control.h"

#include <algorithm>
#include <cmath>

#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "document/workspace.h"
#include "ui/view_zoom.h"

namespace colvaro {

namespace {

// The fixed zooms of entries 64-69.
constexpr int kFixedZoomPercents[] = {50, 100, 200, 400, 800, 1600};

struct PanState {
  bool active = false;
  bool turning = false;  // the drag turns the view rather than moving it
  int startMouseX = 0, startMouseY = 0;
  int startScrollX = 0, startScrollY = 0;
  double startDegrees = 0.0;       // the view's angle at the press
  double startPointerAngle = 0.0;  // the pointer's about the view's middle, degrees
};

constexpr double kPi = 3.14159265358979323846;
constexpr double kTurnStep = 15.0;

PanState& Pan() {
  static PanState pan;
  return pan;
}

// The middle of the visible part, where the view's viewport points count from:
// a content smaller than the visible part is centred in it.
double MiddleOf(Attribute viewport, Attribute inner) {
  const int v = Tk().GetGadgetAttribute(ctl::kCanvasArea, viewport);
  const int i = Tk().GetGadgetAttribute(ctl::kCanvasArea, inner);
  // With 800 visible and a content of 600, the content starts at 100, so the middle is 400 - 100 =
  // 300, the content's own middle. With a content of 1000 nothing is taken off and the middle is
  // 400.
  return v / 2.0 - std::max(0, (v - i) / 2);
}

ViewPoint ViewportMiddle() {
  return {MiddleOf(Attribute::kViewportWidth, Attribute::kInnerWidth),
          MiddleOf(Attribute::kViewportHeight, Attribute::kInnerHeight)};
}

void ScrollTo(ViewPoint scroll) {
  Tk().SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollX, static_cast<int>(std::lround(scroll.x)));
  Tk().SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollY, static_cast<int>(std::lround(scroll.y)));
}

// The view changed by `change` (zoom, turn), the document point under
// viewport point `anchor` kept there as far as the scroll allows.
template <typename Change>
void ChangeViewAbout(ViewPoint anchor, Change change) {
  const ViewPoint fixed = ProgramView().ViewportToDocument(anchor);
  change();
  ApplyZoom();
  ScrollTo(ProgramView().ScrollFor(fixed, anchor));
}

// The pointer's angle about the middle of the visible part, in degrees (clockwise on screen).
double PointerAngle() {
  const GlobalState& g = G();
  const double x = Tk().WindowMouseX(win::kMain) - g.canvasLeft -
                   Tk().GetGadgetAttribute(ctl::kCanvasArea, Attribute::kViewportWidth) / 2.0;
  const double y = Tk().WindowMouseY(win::kMain) - g.canvasTop -
                   Tk().GetGadgetAttribute(ctl::kCanvasArea, Attribute::kViewportHeight) / 2.0;
  return std::atan2(y, x) * 180.0 / kPi;
}

// The zoom (device pixels per document pixel) at which the turned document's
// width, and its height unless `widthOnly`, fit the visible part.
void FitZoom(bool widthOnly) {
  const GlobalState& g = G();
  if (CurrentDocument().width <= 0 || CurrentDocument().height <= 0) return;
  const double ratio = Tk().GadgetPixelRatio(ctl::kCanvas);
  // The document at one logical pixel per pixel, turned: its box.
  const CanvasView unit =
      CanvasView(0, 0, g.canvasMargin, 1.0, ratio)
          .Turned(ProgramTurn().degrees, ProgramTurn().mirrored, CurrentDocument().width, CurrentDocument().height);
  const double boxW = std::max(unit.CanvasWidth(CurrentDocument().width), 1),
               boxH = std::max(unit.CanvasHeight(CurrentDocument().height), 1);
  const double roomW = Tk().GetGadgetAttribute(ctl::kCanvasArea, Attribute::kViewportWidth) - g.canvasMargin;
  const double roomH = Tk().GetGadgetAttribute(ctl::kCanvasArea, Attribute::kViewportHeight) - g.canvasMargin;
  double zoom = roomW / boxW;
  if (!widthOnly) zoom = std::min(zoom, roomH / boxH);
  const ZoomStep& least = kZoomSteps[0];
  const ZoomStep& most = kZoomSteps[kZoomStepCount - 1];
  zoom = std::clamp(zoom * ratio, ZoomFactor(least), ZoomFactor(most));
  // In thousandths, rounded down so that the box fits.
  constexpr int kDen = 1000;
  FreeZoom& free = ProgramFreeZoom();
  free.num = std::max(1, static_cast<int>(std::floor(zoom * kDen + 1e-6)));
  free.den = kDen;
}

}  // namespace

std::string ViewTurnText() {
  const ViewTurn& t = ProgramTurn();
  if (t.degrees == 0.0 && !t.mirrored) return {};
  std::string text = TenthsText(t.degrees) + "°";
  if (t.mirrored) text.append(" ").append(LookUpText("view_mirrored"));
  return text;
}

void TurnViewTo(double degrees, bool mirrored) {
  const ViewPoint middle = ViewportMiddle();
  ChangeViewAbout(middle, [&] {
    ProgramTurn().degrees = CanvasView().Turned(degrees, false, 1, 1).Angle();
    ProgramTurn().mirrored = mirrored;
  });
}

void FitView(bool widthOnly) {
  FitZoom(widthOnly);
  ApplyZoom();
  CenterView();
}

void ApplyZoom() {
  GlobalState& g = G();
  int num = 1, den = 1;
  ViewZoomFraction(num, den);
  g.zoomPercent = static_cast<std::uint16_t>(std::lround(100.0 * num / den));
  const CanvasView view = ProgramView();
  Tk().SetGadgetAttribute(ctl::kCanvasArea, Attribute::kInnerWidth, view.InnerWidth(CurrentDocument().width));
  Tk().SetGadgetAttribute(ctl::kCanvasArea, Attribute::kInnerHeight, view.InnerHeight(CurrentDocument().height));
  Tk().ResizeGadget(ctl::kCanvas, view.Origin(), view.Origin(), view.CanvasWidth(CurrentDocument().width),
                    view.CanvasHeight(CurrentDocument().height));
  ShowZoomOnCanvas();
  Tk().StatusBarText(1, ZoomText(), StatusAppearance::kCenter);
  // The turn has a field of its own: beside the zoom it would not fit.
  Tk().StatusBarText(kTurnField, ViewTurnText(), StatusAppearance::kCenter);
}

// The zoom counts device pixels: the control's logical zoom is the zoom over
// the pixel ratio (to the hundredth, as the renderer takes it).
void ShowZoomOnCanvas() {
  int num = 1, den = 1;
  ViewZoomFraction(num, den);
  const double ratio = Tk().GadgetPixelRatio(ctl::kCanvas);
  const int hundredths = std::max(1, static_cast<int>(std::lround(ratio * 100.0)));
  const bool grid = G().gridShown && num >= kGridFromZoom * den;
  Tk().SetCanvasZoom(ctl::kCanvas, num * 100, den * hundredths, grid);
  const CanvasView view = ProgramView();
  Tk().SetCanvasTurn(ctl::kCanvas, view.CanvasToDocumentMap(), view.IsTurned());
}

void ZoomAbout(int step, ViewPoint anchor) {
  ChangeViewAbout(anchor, [step] {
    ProgramFreeZoom() = {};
    G().zoomStep = static_cast<std::int8_t>(std::clamp(step, 0, kZoomStepCount - 1));
  });
}

void ZoomBy(int steps) { ZoomAbout(ZoomStepFrom(steps), ViewportMiddle()); }

void CenterView() {
  const CanvasView view = ProgramView();
  ScrollTo(view.ScrollFor({CurrentDocument().width / 2.0, CurrentDocument().height / 2.0}, ViewportMiddle()));
}

void KeepCanvasInView() {
  const CanvasView view = ProgramView();
  const struct {
    Attribute scroll, viewport;
    int canvas;
  } axes[] = {{Attribute::kScrollX, Attribute::kViewportWidth, view.CanvasWidth(CurrentDocument().width)},
              {Attribute::kScrollY, Attribute::kViewportHeight, view.CanvasHeight(CurrentDocument().height)}};
  for (const auto& a : axes) {
    const int viewport = Tk().GetGadgetAttribute(ctl::kCanvasArea, a.viewport);
    const int scroll = Tk().GetGadgetAttribute(ctl::kCanvasArea, a.scroll);
    // A band of grey wider than a quarter of the view before a canvas that does not fit in it.
    if (viewport <= 0 || a.canvas <= viewport || view.Origin() - scroll <= viewport / 4) continue;
    Tk().SetGadgetAttribute(ctl::kCanvasArea, a.scroll, view.Origin() - viewport / 16);
  }
}

bool RunViewCommand(MenuItemNumber command) {
  GlobalState& g = G();
  switch (command) {
    case 60:
      ZoomAbout(kZoom100, ViewportMiddle());
      return true;
    case 61:
      CenterView();
      return true;
    case 62:
      ZoomBy(1);
      return true;
    case 63:
      ZoomBy(-1);
      return true;
    case 64:
    case 65:
    case 66:
    case 67:
    case 68:
    case 69:
      ZoomAbout(ZoomStepOfPercent(kFixedZoomPercents[command - 64]), ViewportMiddle());
      return true;
    case 70:
      g.gridShown = !g.gridShown;
      Tk().SetMenuItemChecked(70, g.gridShown);
      ApplyZoom();
      return true;
    case view_cmd::kViewTurnReset:
      TurnViewTo(0.0, ProgramTurn().mirrored);
      return true;
    case view_cmd::kViewTurnLeft:
      TurnViewTo(ProgramTurn().degrees - kTurnStep, ProgramTurn().mirrored);
      return true;
    case view_cmd::kViewTurnRight:
      TurnViewTo(ProgramTurn().degrees + kTurnStep, ProgramTurn().mirrored);
      return true;
    case view_cmd::kViewMirror:
      TurnViewTo(ProgramTurn().degrees, !ProgramTurn().mirrored);
      Tk().SetMenuItemChecked(view_cmd::kViewMirror, ProgramTurn().mirrored);
      return true;
    case view_cmd::kViewFitWindow:
      FitView(false);
      return true;
    case view_cmd::kViewFitWidth:
      FitView(true);
      return true;
    default:
      return false;
  }
}

void OnZoomWheel(int delta, ViewPoint anchor) {
  static int rest = 0;  // a fine wheel's part of a notch waits for the rest
  rest += delta;
  const int notches = rest / 120;
  rest -= notches * 120;
  if (notches != 0) ZoomAbout(ZoomStepFrom(notches), anchor);
}

void BeginTurn() {
  BeginPan();
  PanState& p = Pan();
  p.turning = true;
  p.startDegrees = ProgramTurn().degrees;
  p.startPointerAngle = PointerAngle();
}

void BeginPan() {
  PanState& p = Pan();
  p.active = true;
  p.turning = false;
  p.startMouseX = Tk().WindowMouseX(win::kMain);
  p.startMouseY = Tk().WindowMouseY(win::kMain);
  p.startScrollX = Tk().GetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollX);
  p.startScrollY = Tk().GetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollY);
}

void PanToPointer() {
  const PanState& p = Pan();
  if (!p.active) return;
  const int x = Tk().WindowMouseX(win::kMain), y = Tk().WindowMouseY(win::kMain);
  if (x < 0 || y < 0) return;
  if (p.turning) {
    TurnViewTo(p.startDegrees + PointerAngle() - p.startPointerAngle, ProgramTurn().mirrored);
    return;
  }
  Tk().SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollX, p.startScrollX - (x - p.startMouseX));
  Tk().SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollY, p.startScrollY - (y - p.startMouseY));
}

void EndPan() { Pan().active = false; }

bool Panning() { return Pan().active; }

}  // namespace colvaro
