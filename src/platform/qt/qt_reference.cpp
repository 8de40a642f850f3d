/*
 * Shows a picture in a floating tool window that can be zoomed, dragged and picked from. The
 * widget keeps the picture, a zoom factor and the widget position of the picture's top left
 * corner; painting and picking both work from these. The picture is refitted on each resize until
 * the user zooms or drags. Picks, moves and closing go out as events through one callback, while
 * ReferenceWindow owns the widget and decides where it appears.
 */
#include "platform/qt/qt_reference.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/qt/qt_convert.h"

namespace colvaro::qt {

namespace {

constexpr int kFirstWidth = 480;
constexpr int kFirstHeight = 400;
constexpr double kMinZoom = 1.0 / 64;
constexpr double kMaxZoom = 64.0;
constexpr double kNotch = 1.25;  // the zoom a wheel notch gives

}  // namespace

ReferenceWidget::ReferenceWidget(Tell tell)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), tell_(std::move(tell)) {
  setObjectName(QStringLiteral("colvaroReference"));
  // Qt no longer clears the background, so paintEvent must fill the whole area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
  setMinimumSize(80, 60);
}

void ReferenceWidget::SetPicture(QImage picture) {
  picture_ = std::move(picture);
  fitted_ = true;
  FitWhole();
  update();
}

void ReferenceWidget::FitWhole() {
  if (picture_.isNull() || width() < 1 || height() < 1) return;
  // The smaller ratio makes both sides fit: a 1920x1080 picture in a 480x400 widget gives
  // min(0.25, 0.37) = 0.25, drawn 480x270 with its origin at (0, 65).
  zoom_ = std::clamp(
      std::min(static_cast<double>(width()) / picture_.width(), static_cast<double>(height()) / picture_.height()),
      kMinZoom, kMaxZoom);
  origin_ = {(width() - picture_.width() * zoom_) / 2, (height() - picture_.height() * zoom_) / 2};
}

bool ReferenceWidget::PixelAt(QPointF point, int& x, int& y) const {
  // Floor, not a cast: a point just left of the picture gives -0.5, which a cast would turn into
  // column 0.
  const double px = std::floor((point.x() - origin_.x()) / zoom_);
  const double py = std::floor((point.y() - origin_.y()) / zoom_);
  if (picture_.isNull() || px < 0 || py < 0 || px >= picture_.width() || py >= picture_.height()) return false;
  x = static_cast<int>(px);
  y = static_cast<int>(py);
  return true;
}

void ReferenceWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(64, 64, 64));
  if (picture_.isNull()) return;
  // Smooth when made smaller, crisp squares when made larger.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ < 1.0);
  painter.drawImage(QRectF(origin_, QSizeF(picture_.width() * zoom_, picture_.height() * zoom_)), picture_);
}

void ReferenceWidget::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0 || picture_.isNull()) return;
  // A delta of 120 is one notch; 240 gives 1.25 squared, about 1.56 times the zoom.
  const double zoom = std::clamp(zoom_ * std::pow(kNotch, delta / 120.0), kMinZoom, kMaxZoom);
  // The picture point under the pointer stays there.
  const QPointF at = event->position();
  // Needs the old zoom_, so it comes before the assignment. With the pointer at 100, the origin at
  // 20 and zoom going from 1 to 1.25, the origin becomes 100 - 80 * 1.25 = 0.
  origin_ = at - (at - origin_) * (zoom / zoom_);
  zoom_ = zoom;
  fitted_ = false;
  update();
  event->accept();
}

void ReferenceWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (event->modifiers().testFlag(Qt::ControlModifier)) {
    int x = -1, y = -1;
    // A pick outside the picture is still reported, as (-1, -1).
    if (!PixelAt(event->position(), x, y)) x = y = -1;
    TellKind(kReferencePick, x, y);
    return;
  }
  dragging_ = true;
  dragFrom_ = event->position();
  setCursor(Qt::ClosedHandCursor);
}

void ReferenceWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  origin_ += event->position() - dragFrom_;
  // Each move adds only the step since the last one, so the start point has to follow.
  dragFrom_ = event->position();
  fitted_ = false;
  update();
}

void ReferenceWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  unsetCursor();
}

void ReferenceWidget::resizeEvent(QResizeEvent*) {
  if (fitted_) FitWhole();
  TellKind(kReferenceMoved);
}

void ReferenceWidget::moveEvent(QMoveEvent*) { TellKind(kReferenceMoved); }

void ReferenceWidget::closeEvent(QCloseEvent* event) {
  event->accept();
  TellKind(kReferenceClosed);
}

void ReferenceWidget::TellKind(ReferenceEventType type, int x, int y) {
  // Moves and resizes of a hidden window are not reported.
  if (!tell_ || (type == kReferenceMoved && !isVisible())) return;
  Event e;
  e.kind = EventKind::kReference;
  e.type = type;
  e.canvasX = x;
  e.canvasY = y;
  tell_(e);
}

ReferenceWindow::~ReferenceWindow() = default;

void ReferenceWindow::Abandon() { static_cast<void>(widget_.release()); }

bool ReferenceWindow::Show(const Image& picture, const Rect& place, const QString& title, const QWidget* beside,
                           ReferenceWidget::Tell tell) {
  // Converted first, so a picture that fails leaves an open window as it was.
  QImage shown = ToQImage(picture);
  if (shown.isNull()) return false;
  const bool first = !widget_;
  // The callback is taken only when the widget is made; later calls do not replace it.
  if (first) widget_ = std::make_unique<ReferenceWidget>(std::move(tell));
  widget_->setWindowTitle(title);
  QScreen* screen =
      beside != nullptr && beside->screen() != nullptr ? beside->screen() : QGuiApplication::primaryScreen();
  const QRect desk = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
  QRect frame;
  if (!place.Empty()) {
    frame = QRect(place.x, place.y, place.w, place.h);
  } else if (first || !widget_->isVisible()) {
    // Beside the main window's right edge, inside the screen.
    const QRect main = beside != nullptr ? beside->frameGeometry() : desk;
    frame = QRect(main.right() - kFirstWidth - 24, main.top() + 80, kFirstWidth, kFirstHeight);
  } else {
    frame = widget_->geometry();
  }
  // The size is cut before the position, so that the upper bound of each clamp below cannot fall
  // under the lower one.
  frame.setWidth(std::min(frame.width(), desk.width()));
  frame.setHeight(std::min(frame.height(), desk.height()));
  // QRect::right() is the last column inside, hence the + 1: on a desk from 0 to 1919, a frame 480
  // wide can start at 1440 at most.
  frame.moveLeft(std::clamp(frame.left(), desk.left(), desk.right() + 1 - frame.width()));
  frame.moveTop(std::clamp(frame.top(), desk.top(), desk.bottom() + 1 - frame.height()));
  widget_->setGeometry(frame);
  // Set after the geometry, so that the fit uses the new size.
  widget_->SetPicture(std::move(shown));
  widget_->show();
  widget_->raise();
  return true;
}

void ReferenceWindow::Close() {
  // Hiding does not pass through closeEvent, so no kReferenceClosed is sent.
  if (widget_) widget_->hide();
}

bool ReferenceWindow::Place(Rect& place) const {
  if (!widget_ || !widget_->isVisible()) return false;
  const QRect g = widget_->geometry();
  place = {g.x(), g.y(), g.width(), g.height()};
  return true;
}

}  // namespace colvaro::qt
