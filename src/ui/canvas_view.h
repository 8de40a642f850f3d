// The canvas view: the one mapping between what the painter points at on
// screen and the document's pixels.
//
// The canvas scroll area's inner surface holds the canvas control at
// (Origin(), Origin()), a grey surround of half the margin on each side; the
// canvas control shows the document scaled by Zoom(). Three coordinate spaces,
// all in logical (device-independent) pixels unless said otherwise:
//   - inner:    the scroll area's inner surface (the visible part starts at the scroll position);
//   - canvas:   the canvas control's own pixels (what its events report);
//   - document: the document's pixels; a point (x, y) lies in pixel (floor x, floor y).
// Every conversion is sub-pixel (double) and the two directions are inverses.
// The device pixel ratio only enters where device pixels are asked for.
//
// A turned view (rotated by an angle, clockwise on screen, and or mirrored
// left-right) maps the document by an affine map: the document is mirrored,
// scaled and turned, and the canvas control is the smallest box of whole
// pixels holding the turned document, its top-left corner at the box's. The
// unturned view is the plain scale, computed as such.
#pragma once

#include "platform/image.h"
#include "platform/view_turn.h"

namespace colvaro {

struct ViewPoint {
  double x = 0.0;
  double y = 0.0;
  friend bool operator==(const ViewPoint&, const ViewPoint&) = default;
};

class CanvasView {
 public:
  CanvasView() = default;
  CanvasView(int scrollX, int scrollY, int margin, double zoom, double pixelRatio)
      : scrollX_(scrollX), scrollY_(scrollY), margin_(margin), zoom_(zoom), pixelRatio_(pixelRatio) {}

  int ScrollX() const { return scrollX_; }
  int ScrollY() const { return scrollY_; }
  int Margin() const { return margin_; }
  double Zoom() const { return zoom_; }  // screen pixels per document pixel
  double PixelRatio() const { return pixelRatio_; }
  // Where the canvas control sits inside the inner surface (both axes).
  int Origin() const { return margin_ / 2; }

  // The same view turned by `degrees` (clockwise on screen) and mirrored, for a
  // document of docW x docH pixels.
  CanvasView Turned(double degrees, bool mirror, int docW, int docH) const;
  bool IsTurned() const { return turned_; }
  double Angle() const { return angle_; }
  bool Mirrored() const { return mirror_; }
  // Canvas control -> document, as an affine map (the plain scale when unturned).
  Affine CanvasToDocumentMap() const;

  // Document <-> canvas control.
  ViewPoint CanvasToDocument(ViewPoint c) const {
    if (turned_) return {toDocument_.X(c.x, c.y), toDocument_.Y(c.x, c.y)};
    return {c.x / zoom_, c.y / zoom_};
  }
  ViewPoint DocumentToCanvas(ViewPoint d) const {
    if (turned_) return {toCanvas_.X(d.x, d.y), toCanvas_.Y(d.x, d.y)};
    return {d.x * zoom_, d.y * zoom_};
  }
  // Document <-> inner surface.
  ViewPoint InnerToDocument(ViewPoint p) const { return CanvasToDocument({p.x - Origin(), p.y - Origin()}); }
  ViewPoint DocumentToInner(ViewPoint d) const {
    const ViewPoint c = DocumentToCanvas(d);
    return {c.x + Origin(), c.y + Origin()};
  }
  // Document <-> the scroll area's visible part: 0, 0 is its top-left corner,
  // or where the inner surface's corner is when it is smaller than the visible
  // part and centred in it (window point minus the inner origin the toolkit gives).
  ViewPoint ViewportToDocument(ViewPoint v) const { return InnerToDocument({v.x + scrollX_, v.y + scrollY_}); }
  ViewPoint DocumentToViewport(ViewPoint d) const {
    const ViewPoint p = DocumentToInner(d);
    return {p.x - scrollX_, p.y - scrollY_};
  }
  // Document <-> the visible part in device pixels.
  ViewPoint DeviceToDocument(ViewPoint v) const { return ViewportToDocument({v.x / pixelRatio_, v.y / pixelRatio_}); }
  ViewPoint DocumentToDevice(ViewPoint d) const {
    const ViewPoint v = DocumentToViewport(d);
    return {v.x * pixelRatio_, v.y * pixelRatio_};
  }

  // The canvas control's size for a document of w x h pixels, and the inner
  // surface's: the control plus the margin.
  int CanvasWidth(int documentWidth) const;
  int CanvasHeight(int documentHeight) const;
  int InnerWidth(int documentWidth) const { return CanvasWidth(documentWidth) + margin_; }
  int InnerHeight(int documentHeight) const { return CanvasHeight(documentHeight) + margin_; }

  // The scroll position that puts document point `d` at viewport point `v`.
  ViewPoint ScrollFor(ViewPoint d, ViewPoint v) const;

 private:
  int scrollX_ = 0;
  int scrollY_ = 0;
  int margin_ = 0;
  double zoom_ = 1.0;
  double pixelRatio_ = 1.0;
  bool turned_ = false;
  double angle_ = 0.0;
  bool mirror_ = false;
  Affine toCanvas_, toDocument_;
  int turnedWidth_ = 0, turnedHeight_ = 0;
};

// How the program's view is turned: degrees clockwise in (-180, 180], mirrored left-right.
struct ViewTurn {
  double degrees = 0.0;
  bool mirrored = false;
};
ViewTurn& ProgramTurn();

// The margin the layout gives a document of docW x docH in a window of
// windowW x windowH: half the difference along the document's longer side.
int FitCanvasMargin(int windowW, int windowH, int docW, int docH);

// The program's view now: the canvas scroll area's scroll position, the
// margin, the zoom and the canvas control's device pixel ratio, turned as
// ProgramTurn() says. The zoom counts device pixels: at 100 % a document pixel
// is one device pixel, half a logical pixel at a pixel ratio of 2.
CanvasView ProgramView();
// The document point in the middle of the canvas area's visible part (kept
// inside the document).
ViewPoint VisibleDocumentCentre();

// Where a pointer reported in whole pixels points: the pixel's corner in the
// plain view (as ever), its middle in a turned one, whose pixels' corners may
// lie on any side of the document pixel the middle shows.
inline ViewPoint PointerSpot(const CanvasView& view, ViewPoint whole) {
  return view.IsTurned() ? ViewPoint{whole.x + 0.5, whole.y + 0.5} : whole;
}

// The document pixel under a canvas-control point (its event coordinates).
int DocumentPixel(double documentCoordinate);

}  // namespace colvaro
