// The reference picture window: a picture shown whole at first, zoomed about
// the pointer by the wheel, moved by a drag, a Ctrl + click telling which of
// its pixels was clicked; always on top, beside the main window.
#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/toolkit.h"

namespace colvaro::qt {

class ReferenceWidget : public QWidget {
 public:
  using Tell = std::function<void(const Event&)>;
  explicit ReferenceWidget(Tell tell);

  void SetPicture(QImage picture);
  // The picture pixel under a point of the widget (its floor), in `x`, `y`;
  // false beside the picture.
  bool PixelAt(QPointF point, int& x, int& y) const;
  // The middle of the picture pixel (x, y) in the widget.
  QPointF CentreOf(int x, int y) const { return origin_ + QPointF(x + 0.5, y + 0.5) * zoom_; }
  double Zoom() const { return zoom_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FitWhole();
  void TellKind(ReferenceEventType type, int x = -1, int y = -1);

  Tell tell_;
  QImage picture_;
  double zoom_ = 1.0;   // widget pixels a picture pixel
  QPointF origin_;      // where the picture's top-left corner is in the widget
  bool fitted_ = true;  // shown whole until the painter zooms or moves it
  bool dragging_ = false;
  QPointF dragFrom_;
};

class ReferenceWindow {
 public:
  ReferenceWindow() = default;
  ~ReferenceWindow();
  ReferenceWindow(const ReferenceWindow&) = delete;
  ReferenceWindow& operator=(const ReferenceWindow&) = delete;

  // `beside`: the main window, for the first place (nullptr: the screen's right).
  bool Show(const Image& picture, const Rect& place, const QString& title, const QWidget* beside,
            ReferenceWidget::Tell tell);
  void Close();
  bool Place(Rect& place) const;
  ReferenceWidget* Widget() const { return widget_.get(); }
  void Abandon();

 private:
  std::unique_ptr<ReferenceWidget> widget_;
};

}  // namespace colvaro::qt
