// The canvas control: the surface shown pixel for pixel, only the changed
// rectangle converted and repainted, the focus frame.
#include "platform/qt/qt_canvas.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QPaintEvent>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/checker.h"
#include "platform/outline_raster.h"
#include "support/qt_driver.h"

namespace colvaro::testing {
namespace {

// Checks what a canvas control takes over from a surface that the test keeps changing. SetUp fills
// the surface, hands its address to the control, activates the window and lets the first painting
// pass. A test then writes pixels and reports a rectangle through CanvasChanged. The result is
// read from the mirror image at once, and from the window's pixels or the last painted region
// after Settle.
class QtCanvasTest : public QtToolkitTest {
 protected:
  void SetUp() override {
    QtToolkitTest::SetUp();
    ASSERT_TRUE(Tk().OpenWindow(0, 0, 0, 500, 400, "Canvas", kWindowTitleBar | kWindowSystemMenu));
    surface.width = 200;
    surface.height = 150;
    surface.depth = 24;
    surface.pixels.resize(200 * 150);
    // The colour encodes the position, so a shifted or swapped pixel shows: (10, 20) is (10, 20,
    // 30). The sum can pass 255 and wraps: (199, 149) gives 348 & 255 = 92.
    for (int y = 0; y < 150; ++y) {
      for (int x = 0; x < 200; ++x) surface.pixels[y * 200 + x] = RGBA(x, y, (x + y) & 255, 255);
    }
    ASSERT_TRUE(Tk().CanvasGadget(0, 30, 40, 200, 150, &surface, kCanvasKeyboard));
    canvas = tk->Canvas(0);
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(ActivateAndWait(0));
    Settle();
  }

  static QRgb Shown(Color c) {
    return qRgb(static_cast<int>(Red(c)), static_cast<int>(Green(c)), static_cast<int>(Blue(c)));
  }

  Image surface;
  qt::CanvasWidget* canvas = nullptr;
};

TEST_F(QtCanvasTest, TheSurfaceIsShownPixelForPixel) {
  const QImage* mirror = tk->CanvasMirror(0);
  ASSERT_NE(mirror, nullptr);
  ASSERT_EQ(mirror->size(), QSize(200, 150));
  for (int y = 0; y < 150; y += 7) {
    for (int x = 0; x < 200; x += 11) ASSERT_EQ(mirror->pixel(x, y), Shown(surface.At(x, y))) << x << "," << y;
  }
  // What the window shows (away from the focus frame).
  EXPECT_EQ(Tk().WindowPixel(0, 30 + 10, 40 + 20), RGB(10, 20, 30));
  EXPECT_EQ(Tk().WindowPixel(0, 30 + 199, 40 + 149), RGB(199, 149, (199 + 149) & 255));
}

TEST_F(QtCanvasTest, OnlyTheChangedRectangleIsTakenAndRepainted) {
  // The whole surface changes but just 20 by 10 pixels are reported, so a conversion that reads
  // too much leaves 1, 2, 3 outside the rectangle.
  for (Color& c : surface.pixels) c = RGBA(1, 2, 3, 255);
  const Rect changed{50, 60, 20, 10};
  Tk().CanvasChanged(0, changed);
  const QImage* mirror = tk->CanvasMirror(0);
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 200; ++x) {
      const bool inside = x >= 50 && x < 70 && y >= 60 && y < 70;
      const QRgb expected = inside ? qRgb(1, 2, 3) : qRgb(x, y, (x + y) & 255);
      ASSERT_EQ(mirror->pixel(x, y), expected) << x << "," << y;
    }
  }
  // The repaint covers just that rectangle.
  Settle();
  EXPECT_EQ(canvas->LastPainted(), QRegion(QRect(50, 60, 20, 10)));
  EXPECT_EQ(Tk().WindowPixel(0, 30 + 55, 40 + 65), RGB(1, 2, 3));
  EXPECT_EQ(Tk().WindowPixel(0, 30 + 45, 40 + 65), RGB(45, 65, 110));
}

TEST_F(QtCanvasTest, RectanglesReachingOutsideAreClipped) {
  for (Color& c : surface.pixels) c = RGBA(9, 9, 9, 255);
  // Of this rectangle the 10 by 10 bottom right corner remains; of the next, columns 0 to 4 and
  // rows 0 to 1. The last two cover no pixel and must change nothing.
  Tk().CanvasChanged(0, Rect{190, 140, 50, 50});
  Tk().CanvasChanged(0, Rect{-20, -20, 25, 22});
  Tk().CanvasChanged(0, Rect{300, 300, 10, 10});
  Tk().CanvasChanged(0, Rect{10, 10, 0, 5});
  const QImage* mirror = tk->CanvasMirror(0);
  EXPECT_EQ(mirror->pixel(199, 149), qRgb(9, 9, 9));
  EXPECT_EQ(mirror->pixel(190, 140), qRgb(9, 9, 9));
  EXPECT_EQ(mirror->pixel(189, 140), qRgb(189, 140, (189 + 140) & 255));
  EXPECT_EQ(mirror->pixel(4, 1), qRgb(9, 9, 9));
  EXPECT_EQ(mirror->pixel(5, 1), qRgb(5, 1, 6));
  EXPECT_EQ(mirror->pixel(10, 10), qRgb(10, 10, 20));
}

TEST_F(QtCanvasTest, AClickGivesTheFocusAndTheFocusFrameIsInsetTwoPixels) {
  ASSERT_TRUE(Tk().ButtonGadget(5, 300, 10, 60, 25, "b"));
  Tk().SetActiveGadget(5);
  Settle();
  EXPECT_EQ(Tk().ActiveGadget(), 5);
  EXPECT_EQ(Tk().WindowPixel(0, 30 + 2, 40 + 20), RGB(2, 20, 22));
  CanvasMove(0, 100, 100);
  CanvasPress(0, 100, 100);
  CanvasRelease(0, 100, 100);
  Settle();
  EXPECT_EQ(Tk().ActiveGadget(), 0);
  // The frame runs 2 pixels in (dotted); the columns beside it show the surface.
  const QImage shown = canvas->grab().toImage();
  // The frame is dotted, so black pixels are counted over 130 rows in columns 2 and 197 (200 - 1 -
  // 2) instead of expecting each to be black. The surface itself has no black there.
  int dots = 0;
  for (int y = 10; y < 140; ++y) {
    dots += shown.pixel(2, y) == qRgb(0, 0, 0);
    ASSERT_EQ(shown.pixel(1, y), qRgb(1, y, 1 + y));
    ASSERT_EQ(shown.pixel(3, y), qRgb(3, y, 3 + y));
    dots += shown.pixel(197, y) == qRgb(0, 0, 0);
  }
  EXPECT_GT(dots, 60);
  // Losing the focus takes the frame away.
  Tk().SetActiveGadget(5);
  Settle();
  EXPECT_EQ(canvas->grab().toImage().pixel(2, 12), qRgb(2, 12, 14));
}

TEST_F(QtCanvasTest, ASurfaceRemadeAtAnotherSizeIsTakenWhole) {
  surface.width = 100;
  surface.height = 50;
  surface.pixels.assign(100 * 50, RGBA(200, 100, 50, 255));
  // The reported pixel is far smaller than the change: the new size alone must make the mirror be
  // rebuilt from the whole surface.
  Tk().CanvasChanged(0, Rect{0, 0, 1, 1});
  const QImage* mirror = tk->CanvasMirror(0);
  ASSERT_EQ(mirror->size(), QSize(100, 50));
  EXPECT_EQ(mirror->pixel(99, 49), qRgb(200, 100, 50));
}

// A scaled view painted for the window is rendered straight into the window's
// pixels; a grab paints through a scratch picture: both show the same pixels.
TEST_F(QtCanvasTest, TheScaledViewRenderedInPlaceIsTheScaledViewPaintedByPainter) {
  const struct {
    int num, den;
    bool grid;
  } cases[] = {{4, 1, false}, {2, 1, true}, {3, 2, false}, {1, 1, false}, {1, 2, false}, {2, 3, true}};
  QWidget* top = canvas->window();
  const QPoint at = canvas->mapTo(top, QPoint(0, 0));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.num) + "/" + std::to_string(c.den) + (c.grid ? " grid" : ""));
    Tk().SetCanvasZoom(0, c.num, c.den, c.grid);
    Settle();
    ASSERT_TRUE(canvas->LastPaintedInPlace());
    EXPECT_EQ(canvas->LastPainted(), QRegion(canvas->rect()));
    const auto* window = dynamic_cast<const QImage*>(top->backingStore()->paintDevice());
    ASSERT_NE(window, nullptr);
    const QImage inPlace = window->copy(QRect(at, canvas->size())).convertToFormat(QImage::Format_RGB32);
    const QImage painted = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(canvas->LastPaintedInPlace());
    ASSERT_EQ(painted.size(), inPlace.size());
    EXPECT_TRUE(painted == inPlace);
    // And a part: only the changed rectangle is rendered again.
    for (Color& p : surface.pixels) p = RGBA(Red(p) ^ 0x55, Green(p), Blue(p), 255);
    Tk().CanvasChanged(0, Rect{37, 21, 50, 40});
    Settle();
    EXPECT_TRUE(canvas->LastPaintedInPlace());
    const QImage partInPlace = window->copy(QRect(at, canvas->size())).convertToFormat(QImage::Format_RGB32);
    const QImage partPainted = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(partInPlace, inPlace);
    EXPECT_TRUE(partPainted == partInPlace);
  }
}

// A magnified canvas reaches beyond the window (its scroll area's view): the
// part in the window is rendered in place.
TEST_F(QtCanvasTest, ACanvasLargerThanItsWindowIsRenderedInPlaceWhereItShows) {
  Tk().ResizeGadget(0, -70, -45, 800, 600);
  Tk().SetCanvasZoom(0, 4, 1, false);
  Settle();
  QWidget* top = canvas->window();
  const QRect shown = QRect(canvas->mapFrom(top, QPoint(0, 0)), top->size()).intersected(canvas->rect());
  ASSERT_FALSE(shown.isEmpty());
  ASSERT_NE(shown, canvas->rect());
  EXPECT_TRUE(canvas->LastPaintedInPlace());
  const auto* window = dynamic_cast<const QImage*>(top->backingStore()->paintDevice());
  ASSERT_NE(window, nullptr);
  const QImage inPlace =
      window->copy(shown.translated(canvas->mapTo(top, QPoint(0, 0)))).convertToFormat(QImage::Format_RGB32);
  const QImage painted = canvas->grab(shown).toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(painted.size(), inPlace.size());
  EXPECT_TRUE(painted == inPlace);
}

// A circle of radius r about (cx, cy), its points at 1/64 of a pixel.
CanvasOverlay Ring(double cx, double cy, double r) {
  OverlayPath path;
  path.closed = true;
  for (int i = 0; i < 64; ++i) {
    const double a = 2.0 * std::numbers::pi * i / 64;
    path.points.push_back(
        {cx + std::round(r * std::cos(a) * 64.0) / 64.0, cy + std::round(r * std::sin(a) * 64.0) / 64.0});
  }
  return {{path}};
}

// The outline drawn over the view at every zoom, in place as through a grab;
// moved, only its rings before and after are repainted, and taken away it
// leaves the view as it was.
TEST_F(QtCanvasTest, TheOutlineIsDrawnOverTheViewAndRepaintsOnlyItsRing) {
  QWidget* top = canvas->window();
  const QPoint at = canvas->mapTo(top, QPoint(0, 0));
  const QRect inner = canvas->rect().adjusted(4, 4, -4, -4);  // clear of the focus frame
  auto shown = [&] {
    const auto* window = dynamic_cast<const QImage*>(top->backingStore()->paintDevice());
    return window->copy(QRect(at, canvas->size())).convertToFormat(QImage::Format_RGB32).copy(inner);
  };
  auto over = [&](QImage picture, const CanvasOverlay& o) {
    std::vector<OverlayPath> paths = o.paths;
    for (OverlayPath& p : paths) {
      for (OverlayPoint& q : p.points) q = {q.x - inner.x(), q.y - inner.y()};
    }
    BlendOutlineReference(paths, reinterpret_cast<std::uint32_t*>(picture.bits()), picture.bytesPerLine() / 4,
                          {0, 0, picture.width(), picture.height()});
    return picture;
  };
  for (const auto& [num, den] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{1, 2}}) {
    SCOPED_TRACE(std::to_string(num) + "/" + std::to_string(den));
    Tk().SetCanvasZoom(0, num, den, false);
    Settle();
    const QImage plain = shown();
    const CanvasOverlay first = Ring(60, 60, 40), second = Ring(110.5, 75, 40);
    Tk().SetCanvasOverlay(0, first);
    Settle();
    EXPECT_TRUE(shown() == over(plain, first));
    Tk().SetCanvasOverlay(0, second);
    Settle();
    EXPECT_TRUE(shown() == over(plain, second));
    EXPECT_TRUE(canvas->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(inner) == shown());
    // The rings, not the boxes: neither centre was painted again.
    Tk().SetCanvasOverlay(0, first);
    Settle();
    EXPECT_FALSE(canvas->LastPainted().contains(QPoint(60, 60)));
    EXPECT_FALSE(canvas->LastPainted().contains(QPoint(110, 75)));
    EXPECT_TRUE(canvas->LastPainted().contains(QPoint(100, 60)));
    EXPECT_TRUE(canvas->LastPainted().contains(QPoint(150, 75)));
    Tk().SetCanvasOverlay(0, {});
    Settle();
    EXPECT_TRUE(shown() == plain);
  }
}

// A canvas far larger than its window: the outline is drawn where the canvas
// shows, and scrolled to another part, drawn there too.
TEST_F(QtCanvasTest, TheOutlineOfALargeCanvasIsDrawnWhereverItIsScrolled) {
  QWidget* top = canvas->window();
  auto shown = [&] {
    const auto* window = dynamic_cast<const QImage*>(top->backingStore()->paintDevice());
    return window->copy(QRect(QPoint(0, 0), QSize(480, 380))).convertToFormat(QImage::Format_RGB32);
  };
  const CanvasOverlay ring = Ring(1000, 750, 900);
  const QPoint there(-1400, -1000);
  Tk().ResizeGadget(0, there.x(), there.y(), 2000, 1500);
  Settle();
  ASSERT_EQ(canvas->mapTo(top, QPoint(0, 0)), there);
  QImage expected = shown();
  std::vector<OverlayPath> inWindow = ring.paths;
  for (OverlayPath& p : inWindow) {
    for (OverlayPoint& q : p.points) q = {q.x + there.x(), q.y + there.y()};
  }
  BlendOutlineReference(inWindow, reinterpret_cast<std::uint32_t*>(expected.bits()), expected.bytesPerLine() / 4,
                        {0, 0, expected.width(), expected.height()});
  Tk().ResizeGadget(0, -70, -45, 2000, 1500);
  Tk().SetCanvasOverlay(0, ring);
  Settle();
  Tk().ResizeGadget(0, there.x(), there.y(), 2000, 1500);
  Settle();
  EXPECT_TRUE(shown() == expected);
}

// A transparent picture shows the checkerboard, whose squares stay where they
// are in the window whatever the zoom, the turn and the canvas's place (a
// scroll moves the canvas in its window); a half-transparent pixel shows the
// blend of its colour with the grey under it.
TEST_F(QtCanvasTest, TheCheckerboardStaysPutInTheWindowUnderZoomPanAndTurn) {
  for (Color& p : surface.pixels) p = 0;
  surface.depth = 32;
  surface.pixels[0] = RGBA(0, 0, 0, 128);
  Tk().CanvasChanged(0, surface.Bounds());
  const double c30 = std::cos(0.5236), s30 = std::sin(0.5236);
  const struct {
    const char* what;
    int num, den;
    bool turned;
    int x, y;  // the canvas's place in the window
  } cases[] = {{"100 %", 1, 1, false, 30, 40},          {"400 %", 4, 1, false, 30, 40},
               {"50 %", 1, 2, false, 30, 40},           {"scrolled", 2, 1, false, -13, -29},
               {"scrolled 100 %", 1, 1, false, 27, 45}, {"turned", 1, 1, true, 30, 40},
               {"turned scrolled", 1, 1, true, 3, 11}};
  QWidget* top = canvas->window();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tk().ResizeGadget(0, c.x, c.y, 400, 300);
    Tk().SetCanvasZoom(0, c.num, c.den, false);
    const Affine turn{c30, s30, -s30, c30, 60, -40};
    Tk().SetCanvasTurn(0, c.turned ? turn : Affine{}, c.turned);
    Settle();
    const auto* window = dynamic_cast<const QImage*>(top->backingStore()->paintDevice());
    ASSERT_NE(window, nullptr);
    const QPoint at = canvas->mapTo(top, QPoint(0, 0));
    const QRect shown = QRect(-at, top->size()).intersected(canvas->rect());
    ASSERT_FALSE(shown.isEmpty());
    // In place, and through a grab of the widget.
    const QImage grabbed = canvas->grab(shown).toImage().convertToFormat(QImage::Format_RGB32);
    int checked = 0;
    for (int y = shown.top() + 3; y < shown.bottom() - 3; y += 3) {
      for (int x = shown.left() + 3; x < shown.right() - 3; x += 5) {
        // Only where the view shows the picture's transparent pixels.
        double sx = (x + 0.5) * c.den / c.num, sy = (y + 0.5) * c.den / c.num;
        if (c.turned) {
          const double tx = turn.X(x + 0.5, y + 0.5), ty = turn.Y(x + 0.5, y + 0.5);
          sx = tx;
          sy = ty;
        }
        if (sx < 2 || sy < 2 || sx >= surface.width - 2 || sy >= surface.height - 2) continue;
        const std::uint32_t g = CheckerGrey(at.x() + x, at.y() + y);
        const QRgb grey = qRgb(static_cast<int>(g), static_cast<int>(g), static_cast<int>(g));
        ASSERT_EQ(window->pixel(at + QPoint(x, y)), grey) << x << "," << y;
        ASSERT_EQ(grabbed.pixel(QPoint(x, y) - shown.topLeft()), grey) << x << "," << y;
        ++checked;
      }
    }
    EXPECT_GT(checked, 100);
  }
  // Black at alpha 128 over the square at the picture's first pixel (100 %, unturned).
  Tk().SetCanvasTurn(0, Affine{}, false);
  Tk().SetCanvasZoom(0, 1, 1, false);
  Tk().ResizeGadget(0, 30, 40, 400, 300);
  Settle();
  const std::uint32_t g = CheckerGrey(30, 40) * 127 / 255;
  EXPECT_EQ(canvas->grab(QRect(0, 0, 1, 1)).toImage().pixel(0, 0),
            qRgb(static_cast<int>(g), static_cast<int>(g), static_cast<int>(g)));
}

}  // namespace
}  // namespace colvaro::testing
