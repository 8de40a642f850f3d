// The canvas on a screen of twice the pixels (QT_SCALE_FACTOR=2): at the
// zoom the program calls 100 %, one surface pixel is one device pixel, plain,
// mirrored and turned a quarter, with nothing blurred or shifted. The test
// program runs itself again at that scale for it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/qt/qt_canvas.h"
#include "support/qt_driver.h"

namespace colvaro::testing {
namespace {

// A one-pixel checker in red, the place in green and blue: a blur shows as a
// red between 0 and 255, a shift as another green or blue.
Color Checker(int x, int y) { return RGBA((x + y) % 2 ? 255 : 0, x, y, 255); }

class QtCanvasHiDpiTest : public QtToolkitTest {};

TEST_F(QtCanvasHiDpiTest, AtOneHundredPercentOneSurfacePixelIsOneDevicePixel) {
  if (qApp->devicePixelRatio() != 2.0) {
    // Again in a program of its own at twice the scale (the scale is read once, at the start).
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    const std::string log = ::testing::TempDir() + "colvaro_hidpi_" + std::to_string(getpid()) + ".txt";
    const std::string command =
        "QT_SCALE_FACTOR=2 '" + std::string(self) + "' --gtest_filter=QtCanvasHiDpiTest.* >'" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    std::remove(log.c_str());
    EXPECT_EQ(status, 0) << text.str();
    EXPECT_NE(text.str().find("[  PASSED  ] 1 test"), std::string::npos) << text.str();
    return;
  }
  constexpr int kW = 200, kH = 150;
  Image surface;
  surface.width = kW;
  surface.height = kH;
  surface.depth = 24;
  surface.pixels.resize(kW * kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) surface.pixels[y * kW + x] = Checker(x, y);
  }
  ASSERT_TRUE(Tk().OpenWindow(0, 0, 0, 400, 300, "Canvas", kWindowTitleBar | kWindowSystemMenu));
  const struct {
    const char* name;
    bool turned;
    Affine canvasToSurface;  // logical canvas pixels to surface pixels
    int w, h;                // the canvas's logical size
    // The surface pixel shown at device pixel (X, Y).
    int (*sx)(int X, int Y);
    int (*sy)(int X, int Y);
  } cases[] = {
      {"plain", false, {}, kW / 2, kH / 2, [](int X, int) { return X; }, [](int, int Y) { return Y; }},
      {"mirrored",
       true,
       {-2, 0, 0, 2, kW, 0},
       kW / 2,
       kH / 2,
       [](int X, int) { return kW - 1 - X; },
       [](int, int Y) { return Y; }},
      {"a quarter turn",
       true,
       {0, 2, -2, 0, 0, kH},
       kH / 2,
       kW / 2,
       [](int, int Y) { return Y; },
       [](int X, int) { return kH - 1 - X; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Tk().CanvasGadget(0, 20, 30, c.w, c.h, &surface, 0));
    qt::CanvasWidget* canvas = tk->Canvas(0);
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(canvas->devicePixelRatioF(), 2.0);
    // 100 %: a surface pixel a device pixel, half a logical one.
    Tk().SetCanvasZoom(0, 100, 200, false);
    Tk().SetCanvasTurn(0, c.canvasToSurface, c.turned);
    Settle();
    const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(2 * c.w, 2 * c.h));
    for (int Y = 0; Y < shown.height(); ++Y) {
      for (int X = 0; X < shown.width(); ++X) {
        const Color want = Checker(c.sx(X, Y), c.sy(X, Y));
        ASSERT_EQ(shown.pixel(X, Y), qRgb(Red(want), Green(want), Blue(want))) << X << "," << Y;
      }
    }
    Tk().FreeGadget(0);
  }
}

}  // namespace
}  // namespace colvaro::testing
