// The canvas view's one mapping between the screen and the document.
#include "ui/canvas_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace colvaro::testing {
namespace {

// Runs 126 views (7 zooms, 2 scrolls, 3 margins, 3 ratios) with four points each. The viewport
// mapping is checked against its formula and the device mapping against the viewport result, while
// canvas and inner coordinates are checked by going there and back.
TEST(CanvasView, EveryMappingRoundTripsOnATableOfViews) {
  const double zooms[] = {1.0 / 8, 1.0 / 3, 2.0 / 3, 1.0, 1.5, 2.0, 16.0};
  const int scrolls[][2] = {{0, 0}, {137, 2900}};
  const int margins[] = {0, 41, 810};
  const double ratios[] = {1.0, 1.25, 2.0};
  // Fractions and a negative coordinate are included because the mappings must neither round nor
  // clamp: -12.25 has to come back as -12.25.
  const ViewPoint points[] = {{0, 0}, {0.5, 1999.75}, {-12.25, 333.5}, {1234.125, 7.0}};
  for (const double zoom : zooms) {
    for (const auto& scroll : scrolls) {
      for (const int margin : margins) {
        for (const double ratio : ratios) {
          const CanvasView view(scroll[0], scroll[1], margin, zoom, ratio);
          for (const ViewPoint d : points) {
            SCOPED_TRACE(::testing::Message()
                         << zoom << " " << scroll[0] << " " << margin << " " << ratio << " " << d.x);
            const ViewPoint v = view.DocumentToViewport(d);
            // By definition: the document scaled, moved by half the margin, less the scroll.
            EXPECT_NEAR(v.x, d.x * zoom + margin / 2 - scroll[0], 1e-9);
            // The margin is halved as an integer, so 41 moves the document by 20, not 20.5.
            EXPECT_NEAR(v.y, d.y * zoom + margin / 2 - scroll[1], 1e-9);
            const ViewPoint back = view.ViewportToDocument(v);
            EXPECT_NEAR(back.x, d.x, 1e-9);
            EXPECT_NEAR(back.y, d.y, 1e-9);
            const ViewPoint device = view.DocumentToDevice(d);
            EXPECT_NEAR(device.x, v.x * ratio, 1e-9);
            const ViewPoint fromDevice = view.DeviceToDocument(device);
            EXPECT_NEAR(fromDevice.x, d.x, 1e-9);
            EXPECT_NEAR(fromDevice.y, d.y, 1e-9);
            const ViewPoint c = view.DocumentToCanvas(d);
            EXPECT_NEAR(view.CanvasToDocument(c).x, d.x, 1e-9);
            EXPECT_NEAR(view.InnerToDocument(view.DocumentToInner(d)).y, d.y, 1e-9);
          }
          // The scroll that puts a document point at a viewport point does.
          const ViewPoint s = view.ScrollFor({500, 250}, {300, 200});
          const CanvasView moved(static_cast<int>(s.x), static_cast<int>(s.y), margin, zoom, ratio);
          // The view takes whole scrolls, so the casts above drop any fraction and the point would
          // miss its target; such cases are skipped. Zoom 1.5 with margin 41 needs 500 * 1.5 + 20
          // - 300 = 470 and is checked, while zoom 1/3 is not.
          if (s.x == std::floor(s.x) && s.y == std::floor(s.y)) {
            EXPECT_NEAR(moved.DocumentToViewport({500, 250}).x, 300, 1e-9);
            EXPECT_NEAR(moved.DocumentToViewport({500, 250}).y, 200, 1e-9);
          }
        }
      }
    }
  }
}

TEST(CanvasView, SizesAndPixels) {
  const CanvasView third(0, 0, 40, 1.0 / 3, 1.0);
  // 2000 / 3 is 666.67, rounded up.
  EXPECT_EQ(third.CanvasWidth(2000), 667);  // every document pixel shown whole
  // The canvas width plus the whole margin: 667 + 40.
  EXPECT_EQ(third.InnerWidth(2000), 707);
  EXPECT_EQ(third.Origin(), 20);
  const CanvasView two(0, 0, 41, 2.0, 2.0);
  EXPECT_EQ(two.CanvasHeight(300), 600);
  // Neither the zoom nor the ratio scales the origin.
  EXPECT_EQ(two.Origin(), 20);
  // A canvas event at control pixel 5 lies in document pixel 2 at 200 %, 10 at 50 %.
  EXPECT_EQ(DocumentPixel(two.CanvasToDocument({5, 5}).x), 2);
  EXPECT_EQ(DocumentPixel(CanvasView(0, 0, 0, 0.5, 1.0).CanvasToDocument({5, 5}).x), 10);
  // Rounds down rather than toward zero, otherwise a point just left of the document would count
  // as pixel 0.
  EXPECT_EQ(DocumentPixel(-0.5), -1);
  // A margin of 40 remains even when the last two sizes exceed the first two.
  EXPECT_EQ(FitCanvasMargin(1920, 1000, 2000, 2000), 40);
  EXPECT_EQ(FitCanvasMargin(1920, 1000, 300, 800), 100);
}

// The turned view: every mapping both ways to 1/256 of a pixel, over zooms,
// angles, the mirror, scrolls and pixel ratios; the control holds the turned
// document with its box's corner at the control's.
TEST(CanvasView, TurnedMappingsRoundTripAndHoldTheDocument) {
  const double zooms[] = {1.0 / 8, 2.0 / 3, 1.0, 3.0, 16.0};
  const double angles[] = {0, 15, 30, -45, 90, 135, 180, -90, 359};
  const int scrolls[][2] = {{0, 0}, {213, 1777}};
  const double ratios[] = {1.0, 2.0};
  const int w = 1400, h = 900;
  const ViewPoint points[] = {{0, 0}, {1400, 900}, {0.5, 899.25}, {700.125, 450.5}, {-20, 1000}};
  for (const double zoom : zooms) {
    for (const double angle : angles) {
      for (const bool mirror : {false, true}) {
        for (const auto& scroll : scrolls) {
          for (const double ratio : ratios) {
            SCOPED_TRACE(::testing::Message()
                         << zoom << " " << angle << " " << mirror << " " << scroll[0] << " " << ratio);
            const CanvasView view = CanvasView(scroll[0], scroll[1], 40, zoom, ratio).Turned(angle, mirror, w, h);
            for (const ViewPoint d : points) {
              const ViewPoint back = view.DeviceToDocument(view.DocumentToDevice(d));
              EXPECT_NEAR(back.x, d.x, 1.0 / 256);
              EXPECT_NEAR(back.y, d.y, 1.0 / 256);
              const ViewPoint v = view.DocumentToViewport(d);
              const ViewPoint again = view.ViewportToDocument(v);
              EXPECT_NEAR(again.x, d.x, 1.0 / 256);
              EXPECT_NEAR(again.y, d.y, 1.0 / 256);
            }
            // Distances are the zoom's, whatever the angle; the mirror reverses the turn's sense.
            const ViewPoint a = view.DocumentToCanvas({100, 100}), b = view.DocumentToCanvas({200, 100});
            const ViewPoint c = view.DocumentToCanvas({100, 200});
            EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 100 * zoom, 1e-6);
            const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            EXPECT_EQ(cross > 0, !mirror);
            // Every corner inside the control, touching its left and top edges.
            double left = 1e9, top = 1e9;
            for (const ViewPoint corner :
                 {ViewPoint{0, 0}, ViewPoint{1.0 * w, 0}, ViewPoint{0, 1.0 * h}, ViewPoint{1.0 * w, 1.0 * h}}) {
              const ViewPoint k = view.DocumentToCanvas(corner);
              EXPECT_LE(k.x, view.CanvasWidth(w) + 1e-6);
              EXPECT_LE(k.y, view.CanvasHeight(h) + 1e-6);
              left = std::min(left, k.x);
              top = std::min(top, k.y);
            }
            EXPECT_NEAR(left, 0, 1e-6);
            EXPECT_NEAR(top, 0, 1e-6);
          }
        }
      }
    }
  }
}

TEST(CanvasView, QuarterTurnsAndTheMirrorAreExact) {
  const struct {
    double angle;
    bool mirror;
    int canvasW, canvasH;
    ViewPoint documentOf00;  // the document point at the control's corner
  } cases[] = {
      {90, false, 900, 1400, {0, 900}}, {180, false, 1400, 900, {1400, 900}}, {-90, false, 900, 1400, {1400, 0}},
      {0, true, 1400, 900, {1400, 0}},  {90, true, 900, 1400, {1400, 900}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.angle << " " << c.mirror);
    const CanvasView view = CanvasView(0, 0, 0, 1.0, 1.0).Turned(c.angle, c.mirror, 1400, 900);
    EXPECT_EQ(view.CanvasWidth(1400), c.canvasW);
    EXPECT_EQ(view.CanvasHeight(900), c.canvasH);
    EXPECT_EQ(view.CanvasToDocument({0, 0}), c.documentOf00);
  }
  // No turn: the plain view itself.
  EXPECT_FALSE(CanvasView(0, 0, 0, 2.0, 1.0).Turned(360, false, 10, 10).IsTurned());
  EXPECT_DOUBLE_EQ(CanvasView().Turned(-190, false, 10, 10).Angle(), 170);
}

}  // namespace
}  // namespace colvaro::testing
