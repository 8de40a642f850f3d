// A pen on the real Qt canvas: the tablet event, then the mouse event the
// platform makes of it; the program's events carry the pressure and the
// position with its fractions, and the mouse's stay as they were.
#include <gtest/gtest.h>

#include <QPointingDevice>
#include <QTabletEvent>

#include "support/qt_driver.h"

namespace colvaro::testing {
namespace {

constexpr int kCanvas = 0;
constexpr int kArea = 16;

class QtTabletTest : public QtToolkitTest {
 protected:
  void SetUp() override {
    QtToolkitTest::SetUp();
    ASSERT_TRUE(Tk().OpenWindow(0, 0, 0, 640, 480, "Pen", kWindowTitleBar | kWindowSystemMenu));
    surface.width = 300;
    surface.height = 200;
    surface.depth = 24;
    surface.pixels.assign(300 * 200, RGBA(255, 255, 255, 255));
    ASSERT_TRUE(Tk().ScrollAreaGadget(kArea, 40, 30, 400, 300, 340, 240, 30, kBorderSunken));
    ASSERT_TRUE(Tk().CanvasGadget(kCanvas, 20, 20, 300, 200, &surface, kCanvasKeyboard));
    Tk().CloseGadgetList();
    ASSERT_TRUE(ActivateAndWait(0));
    Settle();
    TakeEvents();
  }

  // The pen at canvas point (x + fx, y + fy) with `pressure`: the tablet
  // event at the window, then the platform's mouse event at the pixel.
  void Pen(QEvent::Type type, int x, int y, double fx, double fy, double pressure) {
    QWidget* canvas = GadgetWidget(kCanvas);
    QWindow* window = HandleOf(canvas);
    const QPoint inWindow = InWindow(canvas, QPoint(x, y));
    const QPointF local = QPointF(inWindow) + QPointF(fx, fy);
    const QPointF global = QPointF(window->mapToGlobal(inWindow)) + QPointF(fx, fy);
    const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::TabletRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QTabletEvent te(type, &device_, local, global, pressure, 0, 0, 0, 0, 0, Qt::NoModifier, button, held);
    QApplication::sendEvent(window, &te);
    if (type == QEvent::TabletPress) QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow);
    if (type == QEvent::TabletMove) QTest::mouseMove(window, inWindow);
    if (type == QEvent::TabletRelease) QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow);
  }

  Image surface;
  QPointingDevice device_{"pen",
                          4242,
                          QInputDevice::DeviceType::Stylus,
                          QPointingDevice::PointerType::Pen,
                          QInputDevice::Capability::Position | QInputDevice::Capability::Pressure,
                          1,
                          2};
};

TEST_F(QtTabletTest, PenEventsCarryPressureAndTheFractionsOfTheirPosition) {
  CanvasMove(kCanvas, 5, 5);
  Pen(QEvent::TabletPress, 40, 50, 0.25, 0.5, 0.25);
  Pen(QEvent::TabletMove, 60, 50, 0.75, 0.125, 1.0);
  Pen(QEvent::TabletRelease, 60, 50, 0.75, 0.125, 0.0);
  Settle();
  const std::vector<Event> events = TakeEvents();
  std::vector<Event> raw, canvas;
  for (const Event& e : events) {
    if (e.kind == EventKind::kMouseMove || e.kind == EventKind::kLeftButtonDown || e.kind == EventKind::kLeftButtonUp)
      raw.push_back(e);
    if (e.kind == EventKind::kGadget && e.source == kCanvas && e.type != kEventCanvasMouseEnter &&
        e.type != kEventCanvasMouseLeave && e.type != kEventChange && e.type != kEventFocus)
      canvas.push_back(e);
  }
  // The mouse's move first, then the pen's press, move and release.
  ASSERT_GE(raw.size(), 4u);
  EXPECT_FALSE(raw[0].pen);
  EXPECT_EQ(raw[0].pressure, 1.0f);
  const Event& press = raw[raw.size() - 3];
  const Event& move = raw[raw.size() - 2];
  ASSERT_EQ(press.kind, EventKind::kLeftButtonDown);
  ASSERT_EQ(move.kind, EventKind::kMouseMove);
  EXPECT_TRUE(press.pen);
  EXPECT_FLOAT_EQ(press.pressure, 0.25f);
  EXPECT_TRUE(move.pen);
  EXPECT_FLOAT_EQ(move.pressure, 1.0f);
  EXPECT_DOUBLE_EQ(move.preciseX - press.preciseX, 20.5);
  EXPECT_DOUBLE_EQ(move.preciseY - press.preciseY, -0.375);

  // On the canvas, in canvas pixels with their fractions.
  const Event* canvasPress = nullptr;
  const Event* canvasMove = nullptr;
  for (const Event& e : canvas) {
    if (e.type == kEventCanvasLeftButtonDown) canvasPress = &e;
    if (e.type == kEventCanvasMouseMove && e.pen) canvasMove = &e;
  }
  ASSERT_NE(canvasPress, nullptr);
  ASSERT_NE(canvasMove, nullptr);
  EXPECT_EQ(canvasPress->canvasX, 40);
  EXPECT_DOUBLE_EQ(canvasPress->preciseX, 40.25);
  EXPECT_DOUBLE_EQ(canvasPress->preciseY, 50.5);
  EXPECT_FLOAT_EQ(canvasPress->pressure, 0.25f);
  EXPECT_DOUBLE_EQ(canvasMove->preciseX, 60.75);
  EXPECT_DOUBLE_EQ(canvasMove->preciseY, 50.125);

  // The mouse again: no pen, whole pixels.
  CanvasMove(kCanvas, 70, 70);
  const std::vector<Event> after = TakeEvents();
  ASSERT_FALSE(after.empty());
  for (const Event& e : after) {
    EXPECT_FALSE(e.pen);
    EXPECT_EQ(e.pressure, 1.0f);
  }
  EXPECT_EQ(after.back().canvasX, 70);
  EXPECT_DOUBLE_EQ(after.back().preciseX, 70.0);
}

}  // namespace
}  // namespace colvaro::testing
