// The canvas view's one mapping between the screen and the document.
#include "ui/canvas_view.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace colvaro::testing
