/*
 * Supplies the parts of the view mapping that need rounding or the program's state. ProgramView
 * takes a snapshot, so a view kept across a scroll or zoom is out of date.
 */
#include "ui/canvas_view.h"

#include <cmath>

#include "app/global_state.h"
#include "app/numbers.h"
#include "platform/random.h"
#include "platform/toolkit.h"
#include "ui/view_zoom.h"

namespace colvaro {

namespace {

// The control covers every document pixel whole: a side rounds up.
int ScaledSide(int side, double zoom) { return side <= 0 ? 0 : static_cast<int>(std::ceil(side * zoom - 1e-9)); }

}  // namespace

// ScaledSide takes off 1e-9 before rounding up: 100 * 1.1 is slightly above 110 in doubles and
// would otherwise give 111.
int CanvasView::CanvasWidth(int documentWidth) const { return ScaledSide(documentWidth, zoom_); }
int CanvasView::CanvasHeight(int documentHeight) const { return ScaledSide(documentHeight, zoom_); }

ViewPoint CanvasView::ScrollFor(ViewPoint d, ViewPoint v) const {
  // At zoom 2 and margin 40, document x 100 is inner x 220; to show it at viewport x 50, scroll to
  // 170.
  const ViewPoint inner = DocumentToInner(d);
  return {inner.x - v.x, inner.y - v.y};
}

int FitCanvasMargin(int windowW, int windowH, int docW, int docH) {
  const double difference = docW >= docH ? windowW - docW + 0.0 : windowH - docH + 0.0;
  return RoundHalfEven(std::fabs(difference) / 2.0);
}

CanvasView ProgramView() {
  const GlobalState& g = G();
  const int sx = Tk().GetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollX);
  const int sy = Tk().GetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollY);
  return CanvasView(sx, sy, g.canvasMargin, ZoomFactor(CurrentZoom()), Tk().GadgetPixelRatio(ctl::kCanvas));
}

// Floor, not a plain cast: -0.5 lies in pixel -1, outside the document, where a cast would give 0.
int DocumentPixel(double documentCoordinate) { return static_cast<int>(std::floor(documentCoordinate)); }

}  // namespace colvaro
