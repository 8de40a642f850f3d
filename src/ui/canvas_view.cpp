/*
 * Works out how document pixels lie on the canvas control under zoom, turn and mirror, and which
 * document point is in view. ProgramView gathers the present scroll, margin, zoom and screen ratio
 * into a CanvasView and passes it through Turned with the shared ProgramTurn. The result is a
 * snapshot: after a scroll, a zoom or a turn it must be fetched again. A view neither turned nor
 * mirrored does without matrices and uses the plain zoom.
 */
#include "ui/canvas_view.h"

#include <algorithm>
#include <cmath>

#include "app/global_state.h"
#include "app/numbers.h"
#include "document/workspace.h"
#include "platform/random.h"
#include "platform/toolkit.h"
#include "ui/view_zoom.h"

namespace colvaro {

namespace {

// The control covers every document pixel whole: a side rounds up.
int ScaledSide(int side, double zoom) { return side <= 0 ? 0 : static_cast<int>(std::ceil(side * zoom - 1e-9)); }

}  // namespace

// Once turned, the size is the one Turned worked out from its own document size, and the argument
// is ignored.
int CanvasView::CanvasWidth(int documentWidth) const {
  return turned_ ? turnedWidth_ : ScaledSide(documentWidth, zoom_);
}
int CanvasView::CanvasHeight(int documentHeight) const {
  return turned_ ? turnedHeight_ : ScaledSide(documentHeight, zoom_);
}

namespace {

// The angle in (-180, 180].
double NormalAngle(double degrees) {
  // fmod keeps the sign, so one correction is enough: 270 becomes -90, -190 becomes 170, and -180
  // becomes 180.
  double a = std::fmod(degrees, 360.0);
  if (a <= -180.0) a += 360.0;
  if (a > 180.0) a -= 360.0;
  return a;
}

// cos and sin, exact at the quarter turns (the view is then pixel for pixel).
void CosSin(double degrees, double& c, double& s) {
  const double quarters = degrees / 90.0;
  if (quarters == std::floor(quarters)) {
    static constexpr double kCos[] = {1, 0, -1, 0}, kSin[] = {0, 1, 0, -1};
    // In C++ the remainder of a negative number is negative, hence the added 4: -90 degrees gives
    // -1, then index 3, so cos 0 and sin -1.
    const int q = ((static_cast<int>(quarters) % 4) + 4) % 4;
    c = kCos[q];
    s = kSin[q];
    return;
  }
  const double r = degrees * 3.14159265358979323846 / 180.0;
  c = std::cos(r);
  s = std::sin(r);
}

}  // namespace

CanvasView CanvasView::Turned(double degrees, bool mirror, int docW, int docH) const {
  CanvasView v = *this;
  v.angle_ = NormalAngle(degrees);
  v.mirror_ = mirror;
  // A mirror alone also needs the matrices, even at angle 0.
  v.turned_ = v.angle_ != 0.0 || mirror;
  if (!v.turned_) return v;
  double c = 1, s = 0;
  CosSin(v.angle_, c, s);
  const double f = mirror ? -1.0 : 1.0;
  // Mirror, scale, turn (y down: a positive angle turns clockwise on screen).
  Affine m{zoom_ * c * f, -zoom_ * s, zoom_ * s * f, zoom_ * c, 0, 0};
  const Rect box = MapRectOut({0, 0, std::max(docW, 0), std::max(docH, 0)}, m);
  // The box's corner at the control's: exactly the turned corners' least x and y.
  double left = 1e300, top = 1e300;
  for (const double x : {0.0, static_cast<double>(docW)}) {
    for (const double y : {0.0, static_cast<double>(docH)}) {
      left = std::min(left, m.X(x, y));
      top = std::min(top, m.Y(x, y));
    }
  }
  // Shifts the picture so that nothing lies at negative coordinates: a 100 x 50 document turned by
  // 90 degrees at zoom 1 reaches x = -50, so x0 becomes 50.
  m.x0 = -left;
  m.y0 = -top;
  v.toCanvas_ = m;
  // Taken after the shift is set, or the way back would miss it.
  v.toDocument_ = m.Inverse();
  v.turnedWidth_ = box.w;
  v.turnedHeight_ = box.h;
  return v;
}

// Starts from the control's own coordinates; scroll and margin are not part of this map.
Affine CanvasView::CanvasToDocumentMap() const {
  if (turned_) return toDocument_;
  return {1.0 / zoom_, 0, 0, 1.0 / zoom_, 0, 0};
}

// The scroll that brings document point `d` to point `v` of the view: an inner x of 500 wanted at
// 200 needs 300. The result is not limited to the scroll range.
ViewPoint CanvasView::ScrollFor(ViewPoint d, ViewPoint v) const {
  const ViewPoint inner = DocumentToInner(d);
  return {inner.x - v.x, inner.y - v.y};
}

// The document's longer side decides, the width on a tie: a 600 x 400 document in a 1000 x 800
// window gets 400 / 2 = 200. A document larger than the window also gives a positive margin.
int FitCanvasMargin(int windowW, int windowH, int docW, int docH) {
  const double difference = docW >= docH ? windowW - docW + 0.0 : windowH - docH + 0.0;
  return RoundHalfEven(std::fabs(difference) / 2.0);
}

ViewTurn& ProgramTurn() {
  static ViewTurn turn;
  return turn;
}

CanvasView ProgramView() {
  const GlobalState& g = G();
  const int sx = Tk().GetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollX);
  const int sy = Tk().GetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollY);
  const double ratio = Tk().GadgetPixelRatio(ctl::kCanvas);
  // Dividing by the screen ratio makes zoom 1 one document pixel per screen pixel: at ratio 2, 100
  // document pixels take 50 control units.
  const double zoom = ViewZoomFactor() / (ratio > 0.0 ? ratio : 1.0);
  const ViewTurn& t = ProgramTurn();
  return CanvasView(sx, sy, g.canvasMargin, zoom, ratio)
      .Turned(t.degrees, t.mirrored, CurrentDocument().width, CurrentDocument().height);
}

ViewPoint VisibleDocumentCentre() {
  const Document& doc = CurrentDocument();
  const int vw = Tk().GetGadgetAttribute(ctl::kCanvasArea, Attribute::kViewportWidth);
  const int vh = Tk().GetGadgetAttribute(ctl::kCanvasArea, Attribute::kViewportHeight);
  // With no visible area to measure, the document's own centre serves.
  if (vw <= 0 || vh <= 0) return {doc.width / 2.0, doc.height / 2.0};
  const int iw = Tk().GetGadgetAttribute(ctl::kCanvasArea, Attribute::kInnerWidth);
  const int ih = Tk().GetGadgetAttribute(ctl::kCanvasArea, Attribute::kInnerHeight);
  const CanvasView view = ProgramView();
  // A surface smaller than the view is centred in it.
  const double x = (iw <= vw ? iw / 2.0 : view.ScrollX() + vw / 2.0) - view.Origin();
  const double y = (ih <= vh ? ih / 2.0 : view.ScrollY() + vh / 2.0) - view.Origin();
  const ViewPoint d = view.CanvasToDocument({x, y});
  // The middle of the view can fall on the margin or beside a turned document, so the point is
  // brought back to the document's edge. The far edge itself is allowed, one past the last pixel.
  return {std::clamp(d.x, 0.0, static_cast<double>(doc.width)), std::clamp(d.y, 0.0, static_cast<double>(doc.height))};
}

// floor, not a bare cast: -0.5 must give -1, outside the document, where a cast would give pixel
// 0.
int DocumentPixel(double documentCoordinate) { return static_cast<int>(std::floor(documentCoordinate)); }

}  // namespace colvaro
