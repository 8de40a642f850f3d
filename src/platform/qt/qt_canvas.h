// The canvas control: shows a caller-owned 24-bit surface pixel for pixel
// through a mirror image that is brought up to date one changed rectangle at a
// time, and reports the pointer and the keys in canvas pixels.
#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <functional>

#include "platform/image.h"
#include "platform/toolkit.h"

namespace colvaro::qt {

class CanvasWidget : public QWidget {
 public:
  CanvasWidget(QWidget* parent, Image* surface, unsigned flags);

  // Copies the rectangle of the surface into the mirror and repaints it.
  void SurfaceChanged(const Rect& r);
  const QImage& Mirror() const { return mirror_; }
  Image* Surface() const { return surface_; }
  // The region of the latest paint, for tests.
  const QRegion& LastPainted() const { return lastPainted_; }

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

 private:
  void Report(int type, const QMouseEvent* event);
  void UpdateFocusFrame();

  Image* surface_;
  QImage mirror_;
  QRegion lastPainted_;
};

}  // namespace colvaro::qt
