#include "ui/view_control.h"

#include <algorithm>
#include <cmath>

#include "app/global_state.h"
#include "app/numbers.h"
#include "document/workspace.h"
#include "ui/view_zoom.h"

namespace colvaro {

namespace {

// The fixed zooms of entries 64-69.
constexpr int kFixedZoomPercents[] = {50, 100, 200, 400, 800, 1600};

struct PanState {
  bool active = false;
  int startMouseX = 0, startMouseY = 0;
  int startScrollX = 0, startScrollY = 0;
};

PanState& Pan() {
  static PanState pan;
  return pan;
}

// The middle of the visible part, where the view's viewport points count from:
// a content smaller than the visible part is centred in it.
double MiddleOf(Attribute viewport, Attribute inner) {
  const int v = Tk().GetGadgetAttribute(ctl::kCanvasArea, viewport);
  const int i = Tk().GetGadgetAttribute(ctl::kCanvasArea, inner);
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

}  // namespace

void ApplyZoom() {
  GlobalState& g = G();
  const ZoomStep& z = CurrentZoom();
  g.zoomPercent = static_cast<std::uint16_t>(std::lround(100.0 * z.num / z.den));
  const CanvasView view = ProgramView();
  Tk().SetGadgetAttribute(ctl::kCanvasArea, Attribute::kInnerWidth, view.InnerWidth(CurrentDocument().width));
  Tk().SetGadgetAttribute(ctl::kCanvasArea, Attribute::kInnerHeight, view.InnerHeight(CurrentDocument().height));
  Tk().ResizeGadget(ctl::kCanvas, view.Origin(), view.Origin(), view.CanvasWidth(CurrentDocument().width),
                    view.CanvasHeight(CurrentDocument().height));
  ShowZoomOnCanvas();
  Tk().StatusBarText(1, ZoomText(), StatusAppearance::kCenter);
}

void ShowZoomOnCanvas() {
  const ZoomStep& z = CurrentZoom();
  Tk().SetCanvasZoom(ctl::kCanvas, z.num, z.den, G().gridShown && CurrentZoomStep() >= kGridFromStep);
}

void ZoomAbout(int step, ViewPoint anchor) {
  const ViewPoint fixed = ProgramView().ViewportToDocument(anchor);
  G().zoomStep = static_cast<std::int8_t>(std::clamp(step, 0, kZoomStepCount - 1));
  ApplyZoom();
  ScrollTo(ProgramView().ScrollFor(fixed, anchor));
}

void ZoomBy(int steps) { ZoomAbout(CurrentZoomStep() + steps, ViewportMiddle()); }

void CenterView() {
  const CanvasView view = ProgramView();
  ScrollTo(view.ScrollFor({CurrentDocument().width / 2.0, CurrentDocument().height / 2.0}, ViewportMiddle()));
}

void AddViewShortcuts() {
  static constexpr struct {
    const char* keys;
    MenuItemNumber command;
  } kKeys[] = {
      {"=", 62},
      {"Num++", 62},
      {"Num+-", 63},
  };
  for (const auto& k : kKeys) Tk().AddKeyboardShortcut(win::kMain, k.keys, k.command);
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
    default:
      return false;
  }
}

void OnZoomWheel(int delta, ViewPoint anchor) {
  static int rest = 0;  // a fine wheel's part of a notch waits for the rest
  rest += delta;
  const int notches = rest / 120;
  rest -= notches * 120;
  if (notches != 0) ZoomAbout(CurrentZoomStep() + notches, anchor);
}

void BeginPan() {
  PanState& p = Pan();
  p.active = true;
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
  Tk().SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollX, p.startScrollX - (x - p.startMouseX));
  Tk().SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollY, p.startScrollY - (y - p.startMouseY));
}

void EndPan() { Pan().active = false; }

bool Panning() { return Pan().active; }

}  // namespace colvaro
