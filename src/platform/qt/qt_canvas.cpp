#include "platform/qt/qt_canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QShowEvent>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/checker.h"
#include "platform/qt/qt_convert.h"

namespace colvaro::qt {

namespace {
constexpr int kFocusInset = 2;
constexpr std::uint32_t kSurroundGrey = 0xFF808080u;  // the canvas area's own colour
constexpr int kTurnedBandRows = 8;                    // of the region a change repaints in the turned view
}  // namespace

CanvasWidget::CanvasWidget(QWidget* parent, Image* surface, unsigned flags) : QWidget(parent), surface_(surface) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy((flags & kCanvasKeyboard) ? Qt::StrongFocus : Qt::NoFocus);
  if (surface_ && surface_->width > 0 && surface_->height > 0) {
    mirror_ = QImage(surface_->width, surface_->height, QImage::Format_ARGB32_Premultiplied);
    mirror_.fill(0);
    CopyToMirror(*surface_, mirror_, surface_->Bounds());
  }
  marchTimer_.setInterval(150);
  installedOrigin_ = CheckerOrigin();
  QObject::connect(&marchTimer_, &QTimer::timeout, this, [this] {
    marchPhase_ = (marchPhase_ + 1) % 8;
    if (!marchingBounds_.isEmpty()) update(marchingBounds_.intersected(rect()));
  });
}

void CanvasWidget::SurfaceChanged(const Rect& r) {
  if (!surface_) return;
  if (mirror_.width() != surface_->width || mirror_.height() != surface_->height) {
    // The surface was remade at another size: take all of it.
    if (surface_->width <= 0 || surface_->height <= 0) {
      mirror_ = QImage();
      update();
      return;
    }
    mirror_ = QImage(surface_->width, surface_->height, QImage::Format_ARGB32_Premultiplied);
    mirror_.fill(0);
    CopyToMirror(*surface_, mirror_, surface_->Bounds());
    update();
    return;
  }
  const QRect changed = QRect(r.x, r.y, std::max(r.w, 0), std::max(r.h, 0)).intersected(mirror_.rect());
  if (changed.isEmpty()) return;
  const Rect taken{changed.x(), changed.y(), changed.width(), changed.height()};
  CopyToMirror(*surface_, mirror_, taken);
  if (turned_) {
    // A smooth sample reaches half a pixel into its neighbours. The turned
    // rectangle in bands of rows, not the box around it.
    const std::vector<Rect> bands =
        MapRectBands({taken.x - 1, taken.y - 1, taken.w + 2, taken.h + 2}, toCanvas_, kTurnedBandRows, 1);
    std::vector<QRect> rects;
    rects.reserve(bands.size());
    for (const Rect& b : bands) rects.emplace_back(b.x, b.y, b.w, b.h);
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    update(region);
    return;
  }
  const Rect shown = ScaleRectOut(taken, zoom_);
  update(QRect(shown.x, shown.y, shown.w, shown.h));
}

// The checker is fixed to the window: where the widget moved in it (scrolled,
// laid out again), all of it is painted again rather than moved.
QPoint CanvasWidget::CheckerOrigin() const {
  const QPoint at = mapTo(window(), QPoint(0, 0));
  const double ratio = devicePixelRatioF();
  return {static_cast<int>(std::lround(at.x() * ratio)), static_cast<int>(std::lround(at.y() * ratio))};
}

void CanvasWidget::FollowOrigin() {
  const QPoint origin = CheckerOrigin();
  if (origin == installedOrigin_) return;
  installedOrigin_ = origin;
  update();
}

void CanvasWidget::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FollowOrigin();
}

// A scroll area moves the widget that holds the canvas, not the canvas: the
// moves of every widget it lies in are watched.
void CanvasWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  for (QWidget* w = parentWidget(); w != nullptr && !watched_.contains(w); w = w->parentWidget()) {
    w->installEventFilter(this);
    watched_.push_back(w);
    if (w->isWindow()) break;
  }
  FollowOrigin();
}

bool CanvasWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Move || event->type() == QEvent::Resize) FollowOrigin();
  return QWidget::eventFilter(watched, event);
}

void CanvasWidget::SetTurn(const Affine& canvasToSurface, bool turned) {
  if (turned == turned_ && (!turned || canvasToSurface == toSurface_)) return;
  turned_ = turned;
  toSurface_ = canvasToSurface;
  toCanvas_ = canvasToSurface.Inverse();
  update();
}

PixelPlane CanvasWidget::MirrorPlane() const {
  if (mirror_.isNull()) return {};
  return {reinterpret_cast<const std::uint32_t*>(mirror_.constBits()), mirror_.width(), mirror_.height(),
          mirror_.bytesPerLine() / 4};
}

TurnMap CanvasWidget::DeviceTurnMap() const {
  const double ratio = devicePixelRatioF();
  // Device pixels -> logical -> surface; crisp from 8 device pixels per surface pixel.
  const Affine deviceToSurface = toSurface_.After(Affine{1.0 / ratio, 0, 0, 1.0 / ratio, 0, 0});
  const double scale = 1.0 / std::hypot(deviceToSurface.xx, deviceToSurface.yx);
  return MakeTurnMap(deviceToSurface, scale >= 8.0 - 1e-9, grid_);
}

void CanvasWidget::SetZoom(ViewScale zoom, bool grid) {
  if (zoom == zoom_ && grid == grid_) return;
  zoom_ = zoom;
  grid_ = grid;
  update();
}

void CanvasWidget::PaintScaled(QPainter& painter, const QRect& r) {
  const double ratio = devicePixelRatioF();
  const ViewScale scale = zoom_ * PixelRatioScale(ratio);
  // The device pixels under r.
  const int left = static_cast<int>(std::floor(r.x() * ratio)), top = static_cast<int>(std::floor(r.y() * ratio));
  const int right = static_cast<int>(std::ceil((r.x() + r.width()) * ratio));
  const int bottom = static_cast<int>(std::ceil((r.y() + r.height()) * ratio));
  const Rect area{left, top, right - left, bottom - top};
  if (area.Empty()) return;
  if (scratch_.width() < area.w || scratch_.height() < area.h) {
    scratch_ = QImage(std::max(area.w, scratch_.width()), std::max(area.h, scratch_.height()), QImage::Format_RGB32);
  }
  PixelPlane source;
  if (!mirror_.isNull()) {
    source = {reinterpret_cast<const std::uint32_t*>(mirror_.constBits()), mirror_.width(), mirror_.height(),
              mirror_.bytesPerLine() / 4};
  }
  auto* out = reinterpret_cast<std::uint32_t*>(scratch_.bits());
  RenderScaled(source, scale, area, out, scratch_.bytesPerLine() / 4, grid_, 0xFF000000u);
  const QPoint origin = CheckerOrigin();
  LayOverChecker(out, scratch_.bytesPerLine() / 4, area, origin.x(), origin.y());
  BlendOutline(out, scratch_.bytesPerLine() / 4, area);
  // Over the scratch pixels, writable so that giving it the pixel ratio copies nothing.
  QImage part(scratch_.bits(), area.w, area.h, scratch_.bytesPerLine(), QImage::Format_RGB32);
  if (ratio != 1.0) part.setDevicePixelRatio(ratio);
  painter.drawImage(QPointF(area.x / ratio, area.y / ratio), part);
}

// The window's own pixels, when this paint goes straight to them (a backing
// store of 32-bit pixels at one device pixel per pixel), and where the widget
// lies in them: the scaled view is then rendered in place rather than through
// a scratch picture and a second copy. Nothing when it paints elsewhere (a
// grab) or through a painter shared with others.
QImage* CanvasWidget::PaintedPixels(const QRect& painted, QPoint& at) const {
  if (devicePixelRatioF() != 1.0) return nullptr;
  QPoint offset;
  QPaintDevice* device = redirected(&offset);
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  const QImage::Format f = image->format();
  if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied) {
    return nullptr;
  }
  if (image->devicePixelRatio() != 1.0) return nullptr;
  // The canvas may reach beyond the window (scrolled): what is painted is in it.
  at = -offset;
  if (!image->rect().contains(painted.translated(at))) return nullptr;
  return image;
}

void CanvasWidget::PaintScaledInPlace(QImage& pixels, QPoint at, const QRect& r) {
  const Rect area{r.x(), r.y(), r.width(), r.height()};
  if (area.Empty()) return;
  PixelPlane source;
  if (!mirror_.isNull()) {
    source = {reinterpret_cast<const std::uint32_t*>(mirror_.constBits()), mirror_.width(), mirror_.height(),
              mirror_.bytesPerLine() / 4};
  }
  const std::ptrdiff_t stride = pixels.bytesPerLine() / 4;
  auto* out = reinterpret_cast<std::uint32_t*>(pixels.bits()) + (at.y() + r.y()) * stride + at.x() + r.x();
  RenderScaled(source, zoom_, area, out, stride, grid_, 0xFF000000u);
  const QPoint origin = CheckerOrigin();
  LayOverChecker(out, stride, area, origin.x(), origin.y());
  BlendOutline(out, stride, area);
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
  lastPainted_ = event->region();
  if (outline_.sprite != nullptr || !lines_.empty()) {
    // What this paint shows of lines rendered for another part of the canvas (scrolled).
    const QRect painted = event->region().boundingRect();
    const double ratio = devicePixelRatioF();
    const Rect& c = outline_.sprite != nullptr ? outline_.sprite->Clip() : Rect{};
    const QRect rendered(static_cast<int>(std::floor((c.x + outline_.x) / ratio)),
                         static_cast<int>(std::floor((c.y + outline_.y) / ratio)), static_cast<int>(c.w / ratio),
                         static_cast<int>(c.h / ratio));
    const bool cut = outline_.sprite == nullptr || outline_.sprite->Cut();
    if (outlineRatio_ != ratio || (cut && !rendered.contains(painted))) PlaceOutline(painted);
  }
  if (turned_) {
    PaintTurned(event->region());
    return;
  }
  QPoint at;
  const QRect painted = event->region().boundingRect().intersected(rect());
  QImage* pixels = painted.isEmpty() ? nullptr : PaintedPixels(painted, at);
  lastInPlace_ = pixels != nullptr;
  if (pixels != nullptr) {
    const QRect inside = rect();
    for (const QRect& r : event->region()) PaintScaledInPlace(*pixels, at, r.intersected(inside));
  }
  QPainter painter(this);
  for (const QRect& r : event->region()) {
    if (pixels != nullptr) break;
    PaintScaled(painter, r);
  }
  DrawFocusFrame(painter);
}

// Each rectangle's device pixels rendered once: straight into the window's
// pixels when they are at hand (all rectangles in one pass), else each
// through the scratch picture.
void CanvasWidget::PaintTurned(const QRegion& region) {
  const double ratio = devicePixelRatioF();
  QPoint at;
  const QRect painted = region.boundingRect().intersected(rect());
  QImage* pixels = painted.isEmpty() ? nullptr : PaintedPixels(painted, at);
  lastInPlace_ = pixels != nullptr;
  const TurnMap map = DeviceTurnMap();
  if (pixels != nullptr) {
    const std::ptrdiff_t stride = pixels->bytesPerLine() / 4;
    auto* base = reinterpret_cast<std::uint32_t*>(pixels->bits());
    std::vector<TurnedPart> parts;
    for (const QRect& logical : region) {
      const QRect r = logical.intersected(rect());
      if (r.isEmpty()) continue;
      parts.push_back({{r.x(), r.y(), r.width(), r.height()},
                       base + static_cast<std::ptrdiff_t>(at.y() + r.y()) * stride + at.x() + r.x()});
    }
    RenderTurnedParts(MirrorPlane(), map, parts, stride, kSurroundGrey);
    const QPoint origin = CheckerOrigin();
    for (const TurnedPart& part : parts) LayOverChecker(part.out, stride, part.area, origin.x(), origin.y());
    for (const TurnedPart& part : parts) BlendOutline(part.out, stride, part.area);
  }
  QPainter painter(this);
  for (const QRect& logical : region) {
    if (pixels != nullptr) break;
    const QRect r = logical.intersected(rect());
    if (r.isEmpty()) continue;
    const int left = static_cast<int>(std::floor(r.x() * ratio)), top = static_cast<int>(std::floor(r.y() * ratio));
    const int right = static_cast<int>(std::ceil((r.x() + r.width()) * ratio));
    const int bottom = static_cast<int>(std::ceil((r.y() + r.height()) * ratio));
    const int w = right - left, h = bottom - top;
    if (scratch_.width() < w || scratch_.height() < h) {
      scratch_ = QImage(std::max(w, scratch_.width()), std::max(h, scratch_.height()), QImage::Format_RGB32);
    }
    RenderTurned(MirrorPlane(), map, {left, top, w, h}, reinterpret_cast<std::uint32_t*>(scratch_.bits()),
                 scratch_.bytesPerLine() / 4, kSurroundGrey);
    const QPoint origin = CheckerOrigin();
    LayOverChecker(reinterpret_cast<std::uint32_t*>(scratch_.bits()), scratch_.bytesPerLine() / 4, {left, top, w, h},
                   origin.x(), origin.y());
    BlendOutline(reinterpret_cast<std::uint32_t*>(scratch_.bits()), scratch_.bytesPerLine() / 4, {left, top, w, h});
    QImage part(scratch_.bits(), w, h, scratch_.bytesPerLine(), QImage::Format_RGB32);
    if (ratio != 1.0) part.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(left / ratio, top / ratio), part);
  }
  DrawFocusFrame(painter);
}

void CanvasWidget::DrawFocusFrame(QPainter& painter) {
  if (hasFocus() && width() > 2 * kFocusInset && height() > 2 * kFocusInset) {
    QPen pen(Qt::black, 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(kFocusInset, kFocusInset, width() - 2 * kFocusInset - 1, height() - 2 * kFocusInset - 1);
  }
  PaintOverlay(painter);
}

namespace {

QRect OverlayBounds(const CanvasOverlay& overlay) {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  for (const OverlayPath& path : overlay.paths) {
    for (const OverlayPoint& p : path.points) {
      left = any ? std::min(left, p.x) : p.x;
      top = any ? std::min(top, p.y) : p.y;
      right = any ? std::max(right, p.x) : p.x;
      bottom = any ? std::max(bottom, p.y) : p.y;
      any = true;
    }
  }
  if (!any) return {};
  // The lines' width and their antialiasing reach past the points.
  const int l = static_cast<int>(std::floor(left)) - 3, t = static_cast<int>(std::floor(top)) - 3;
  return QRect(l, t, static_cast<int>(std::ceil(right)) + 4 - l, static_cast<int>(std::ceil(bottom)) + 4 - t);
}

}  // namespace

namespace {

std::vector<OverlayPath> Lines(const CanvasOverlay& overlay, bool marching) {
  std::vector<OverlayPath> out;
  for (const OverlayPath& path : overlay.paths) {
    if (path.marching == marching) out.push_back(path);
  }
  return out;
}

constexpr int kOutlineBandRows = 8;  // of the region the lines repaint
constexpr int kOutlineBandGap = 8;   // columns closer than this are repainted in one piece

}  // namespace

void CanvasWidget::PlaceOutline(const QRect& painting) {
  const double ratio = devicePixelRatioF();
  outlineRatio_ = ratio;
  // A magnified canvas is larger than its window: lines far beyond what shows
  // are left for when they show.
  QRect shown = visibleRegion().boundingRect().united(painting);
  if (shown.isEmpty()) shown = rect();
  const int l = static_cast<int>(std::floor(shown.x() * ratio)), t = static_cast<int>(std::floor(shown.y() * ratio));
  const Rect device{l, t, static_cast<int>(std::ceil((shown.x() + shown.width()) * ratio)) - l,
                    static_cast<int>(std::ceil((shown.y() + shown.height()) * ratio)) - t};
  // Around it, as much again as it is large: an outline up to twice the view
  // (a large brush at a high zoom) is whole wherever the pointer takes it in the view.
  outline_ = outlineCache_.For(lines_, ratio, &device, std::max(device.w, device.h));
  outlineRegion_ = QRegion();
  if (outline_.sprite == nullptr) return;
  const std::vector<Rect> bands = outline_.sprite->Bands(outline_.x, outline_.y, kOutlineBandRows, kOutlineBandGap);
  std::vector<QRect> rects;
  rects.reserve(bands.size());
  if (ratio == 1.0) {
    for (const Rect& b : bands) rects.emplace_back(b.x, b.y, b.w, b.h);
    outlineRegion_.setRects(rects.data(), static_cast<int>(rects.size()));
    return;
  }
  // The logical pixels over the device pixels.
  for (const Rect& b : bands) {
    const int l = static_cast<int>(std::floor(b.x / ratio)), t = static_cast<int>(std::floor(b.y / ratio));
    const int r = static_cast<int>(std::ceil((b.x + b.w) / ratio)),
              d = static_cast<int>(std::ceil((b.y + b.h) / ratio));
    outlineRegion_ += QRect(l, t, r - l, d - t);
  }
}

void CanvasWidget::BlendOutline(std::uint32_t* pixels, std::ptrdiff_t stride, const Rect& area) const {
  if (outline_.sprite != nullptr) outline_.sprite->Blend(pixels, stride, area, outline_.x, outline_.y);
}

// Only what the lines leave and reach is repainted: the rings of the outline
// before and after, not their boxes.
void CanvasWidget::SetOverlay(const CanvasOverlay& overlay) {
  if (overlay == overlay_) return;
  std::vector<OverlayPath> lines = Lines(overlay, false);
  const bool marchingChanged = Lines(overlay, true) != Lines(overlay_, true);
  overlay_ = overlay;
  if (lines != lines_) {
    const QRegion before = outlineRegion_;
    lines_ = std::move(lines);
    PlaceOutline();
    const QRegion both = before.united(outlineRegion_).intersected(rect());
    if (!both.isEmpty()) update(both);
  }
  if (marchingChanged) {
    const QRect before = marchingBounds_;
    CanvasOverlay marching;
    marching.paths = Lines(overlay_, true);
    marchingBounds_ = OverlayBounds(marching);
    if (!marching.Empty() && !marchTimer_.isActive()) marchTimer_.start();
    if (marching.Empty()) marchTimer_.stop();
    const QRegion both = QRegion(before.intersected(rect())).united(marchingBounds_.intersected(rect()));
    if (!both.isEmpty()) update(both);
  }
}

// The marching lines: cosmetic (one device pixel at any zoom, turn and
// pixel ratio), white under black dashes that move by the timer.
void CanvasWidget::PaintOverlay(QPainter& painter) const {
  if (marchingBounds_.isEmpty()) return;
  painter.setBrush(Qt::NoBrush);
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int layer = 0; layer < 2; ++layer) {
    QPen pen(layer == 0 ? Qt::white : Qt::black, 0);
    if (layer == 1) {
      pen.setDashPattern({4.0, 4.0});
      pen.setDashOffset(marchPhase_);
    }
    painter.setPen(pen);
    for (const OverlayPath& path : overlay_.paths) {
      if (!path.marching) continue;
      QPolygonF line;
      for (const OverlayPoint& p : path.points) line << QPointF(p.x, p.y);
      if (path.closed) {
        painter.drawPolygon(line);
      } else {
        painter.drawPolyline(line);
      }
    }
  }
}

void CanvasWidget::Report(int type, const QMouseEvent* event) {
  if (!onEvent) return;
  const QPointF p = event->position();
  // Flooring takes -0.5 to -1, where a plain cast would give 0 and place a pointer just outside
  // the canvas inside it. The zoom is not taken out of these coordinates.
  onEvent(type, static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())), 0);
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) { Report(kEventCanvasMouseMove, event); }

// A double click's second press comes as a double-click event, whose default
// handling calls this again: each press is reported once.
void CanvasWidget::mousePressEvent(QMouseEvent* event) {
  // Focus is requested before the press is reported; a canvas made without kCanvasKeyboard leaves
  // it where it is.
  if (focusPolicy() != Qt::NoFocus && !hasFocus()) setFocus(Qt::MouseFocusReason);
  if (event->button() == Qt::LeftButton) Report(kEventCanvasLeftButtonDown, event);
  if (event->button() == Qt::RightButton) Report(kEventCanvasRightButtonDown, event);
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Report(kEventCanvasLeftButtonUp, event);
  if (event->button() == Qt::RightButton) Report(kEventCanvasRightButtonUp, event);
}

void CanvasWidget::keyPressEvent(QKeyEvent* event) {
  // A key without a virtual-key code is still reported, with key 0.
  if (onEvent) onEvent(kEventCanvasKeyDown, 0, 0, VirtualKey(event->key(), event->modifiers()));
}

// Key repeat gives repeated presses only, as on the program's home platform.
void CanvasWidget::keyReleaseEvent(QKeyEvent* event) {
  if (event->isAutoRepeat()) return;
  if (onEvent) onEvent(kEventCanvasKeyUp, 0, 0, VirtualKey(event->key(), event->modifiers()));
}

void CanvasWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  UpdateFocusFrame();
}

void CanvasWidget::leaveEvent(QEvent* event) {
  // The tool's lines go with the pointer; the marching ones stay.
  CanvasOverlay kept;
  for (const OverlayPath& path : overlay_.paths) {
    if (path.marching) kept.paths.push_back(path);
  }
  SetOverlay(kept);
  QWidget::leaveEvent(event);
}

void CanvasWidget::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  UpdateFocusFrame();
}

// Only the frame's four edges are repainted.
void CanvasWidget::UpdateFocusFrame() {
  // These four strips must match the rectangle drawn at the end of paintEvent; if only one of the
  // two changes, parts of an old frame stay on screen.
  const int w = width(), h = height();
  const int i = kFocusInset;
  update(QRect(i, i, w - 2 * i, 1));
  update(QRect(i, h - i - 1, w - 2 * i, 1));
  update(QRect(i, i, 1, h - 2 * i));
  update(QRect(w - i - 1, i, 1, h - 2 * i));
}

}  // namespace colvaro::qt
