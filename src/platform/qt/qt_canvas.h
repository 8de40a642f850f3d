// The canvas control: shows a caller-owned surface (32-bit with its alpha, or
// 24-bit opaque) through a premultiplied mirror image that is brought up to
// date one changed rectangle at a time, scaled by the zoom
// (platform/view_scale.h: crisp blocks when magnified, area averages when
// reduced, at the screen's device pixels) and laid over the window-fixed
// checkerboard (platform/checker.h), and reports the pointer and the keys in
// canvas pixels.
#pragma once

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "platform/canvas_overlay.h"
#include "platform/image.h"
#include "platform/outline_raster.h"
#include "platform/toolkit.h"
#include "platform/view_scale.h"

namespace colvaro::qt {

class CanvasWidget : public QWidget {
 public:
  CanvasWidget(QWidget* parent, Image* surface, unsigned flags);

  // Copies the rectangle of the surface into the mirror and repaints what shows it.
  void SurfaceChanged(const Rect& r);
  // Logical pixels per surface pixel; the grid line between surface pixels.
  void SetZoom(ViewScale zoom, bool grid);
  // Logical pixels -> surface pixels of a turned view; unturned: the zoom alone.
  void SetTurn(const Affine& canvasToSurface, bool turned);
  bool Turned() const { return turned_; }
  ViewScale Zoom() const { return zoom_; }
  bool Grid() const { return grid_; }
  // The lines drawn over the surface; the parts they leave and reach are repainted.
  void SetOverlay(const CanvasOverlay& overlay);
  const CanvasOverlay& Overlay() const { return overlay_; }
  const QImage& Mirror() const { return mirror_; }
  Image* Surface() const { return surface_; }
  // The region of the latest paint, for tests.
  const QRegion& LastPainted() const { return lastPainted_; }
  bool LastPaintedInPlace() const { return lastInPlace_; }  // the scaled view rendered in the window's pixels

  // (type, canvas x, canvas y, key): the canvas control's own events.
  std::function<void(int type, int x, int y, int key)> onEvent;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // The overlay (the brush's outline) follows the pointer: it goes when the pointer leaves.
  void leaveEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Report(int type, const QMouseEvent* event);
  void UpdateFocusFrame();
  // Paints logical rectangle r scaled (zoom or pixel ratio other than 1).
  void PaintScaled(QPainter& painter, const QRect& r);
  QImage* PaintedPixels(const QRect& painted, QPoint& at) const;
  void PaintScaledInPlace(QImage& pixels, QPoint at, const QRect& r);
  // The turned view of the region, in device pixels.
  void PaintTurned(const QRegion& region);
  void DrawFocusFrame(QPainter& painter);
  TurnMap DeviceTurnMap() const;  // device pixels to the surface
  PixelPlane MirrorPlane() const;
  void PaintOverlay(QPainter& painter) const;  // the marching lines
  // The overlay's other lines placed for the screen's pixel ratio, and the ring they cover.
  // `painting`: a part about to be painted, rendered whether it shows or not (a grab).
  void PlaceOutline(const QRect& painting = {});
  // Blends those lines over device pixels `area`, whose top-left pixel is pixels[0].
  void BlendOutline(std::uint32_t* pixels, std::ptrdiff_t stride, const Rect& area) const;
  // The widget's top-left in the window, in device pixels: where the checker under the picture starts.
  QPoint CheckerOrigin() const;
  void FollowOrigin();  // everything painted again when the origin moved

  Image* surface_;
  QImage mirror_;
  QImage scratch_;  // the scaled pixels of one painted rectangle
  ViewScale zoom_;
  bool grid_ = false;
  bool turned_ = false;
  Affine toSurface_;  // logical pixels -> surface pixels
  Affine toCanvas_;   // its inverse
  QRegion lastPainted_;
  bool lastInPlace_ = false;
  QPoint installedOrigin_;            // CheckerOrigin() at the latest move
  QList<QPointer<QWidget>> watched_;  // the widgets it lies in, whose moves move it in the window
  CanvasOverlay overlay_;
  std::vector<OverlayPath> lines_;  // the overlay's paths that do not march
  OutlineCache outlineCache_;
  OutlineCache::Placed outline_;  // lines_ as drawn, in device pixels
  double outlineRatio_ = 1.0;     // the pixel ratio they were placed for
  QRegion outlineRegion_;         // what they cover, in bands of rows
  QRect marchingBounds_;          // what the marching lines drawn cover
  QTimer marchTimer_;             // moves the marching lines' dashes while there are any
  int marchPhase_ = 0;
};

}  // namespace colvaro::qt
