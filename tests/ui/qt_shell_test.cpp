// The main window on the real Qt widgets (offscreen): input injected at the
// window level as the window system delivers it, events taken from the
// toolkit's queue and handed to the dispatcher as the main loop does.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTabletEvent>
#include <QTextBrowser>
#include <QTimer>
#include <QWheelEvent>
#include <chrono>
#include <filesystem>
#include <random>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "document/canvas.h"
#include "document/layer_groups.h"
#include "document/layer_masks.h"
#include "document/layer_tree.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "io/export_job.h"
#include "io/picture_export.h"
#include "paint/brush.h"
#include "platform/checker.h"
#include "platform/codecs/picture.h"
#include "platform/random.h"
#include "platform/view_scale.h"
#include "platform/view_turn.h"
#include "shell/startup.h"
#include "support/layer_places.h"
#include "support/qt_driver.h"
#include "ui/canvas_view.h"
#include "ui/command_table.h"
#include "ui/commands.h"
#include "ui/dispatch.h"
#include "ui/file_jobs.h"
#include "ui/layer_panel_view.h"
#include "ui/menu_keys.h"
#include "ui/stroke_input.h"
#include "ui/view_control.h"

namespace colvaro::testing {
namespace {

namespace fs = std::filesystem;

// RGB leaves the alpha byte at zero, so the tests mask a pixel with 0xFFFFFFu before comparing it
// with this colour.
constexpr Color kPaint = RGB(20, 140, 220);

class QtShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept so that TearDown can leave the temporary folder before deleting it.
    previous_ = fs::current_path();
    std::random_device rd;
    // Two random draws in the name keep test processes that run at the same time out of each
    // other's folder.
    folder_ = fs::temp_directory_path() / ("colvaro_qtshell_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(folder_);
    fs::copy(fs::path(COLVARO_SOURCE_DIR) / "data", folder_, fs::copy_options::recursive);
    // From here on, relative paths resolve inside the copy, so files a test writes, such as
    // during.png, disappear with the folder.
    fs::current_path(folder_);
    FreeAllImages();
    ResetGlobalState();
    // A fixed seed makes the program's random draws the same on every run.
    RandomSeed(3);
    InstallToolkit(std::make_unique<qt::QtToolkit>());
    // Plain messages are accepted whatever yes holds; questions and other kinds follow it. The
    // lambda reads yes through this when the request arrives, so a test can change the answer
    // between two key presses.
    Tk().SetModalResponder([this](const ModalRequest& r) {
      requests.push_back(r);
      ModalAnswer a;
      a.accepted = r.kind == ModalRequest::Kind::kMessage || yes;
      return a;
    });
    // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, which cleans
    // up after a partial start.
    ASSERT_TRUE(StartUp());
    Settle();
    ActivateAndWait(win::kMain);
    // Drops what the start itself may have asked, so that the counts cover the test's own actions
    // only.
    requests.clear();
    UseSolidBrush();
    // The canvas's top-left corner at the top-left corner of its scroll area.
    ScrollTo(G().canvasMargin / 2, G().canvasMargin / 2);
  }
  void TearDown() override {
    InstallToolkit(nullptr);
    Settle(1);
    FreeAllImages();
    ResetGlobalState();
    // Leave the folder before removing it: some platforms refuse to delete the current directory
    // of a running process.
    fs::current_path(previous_);
    std::error_code ec;
    // The error_code overload reports a failure through ec instead of throwing, so a file still
    // held open cannot fail the test here.
    fs::remove_all(folder_, ec);
  }

  void UseSolidBrush() {
    GlobalState& g = G();
    Image solid;
    ASSERT_TRUE(MakeImage(solid, 50, 50, 32));
    for (Color& c : solid.pixels) c = RGBA(255, 255, 255, 255);
    ASSERT_TRUE(PutImage(img::kBrushSource, solid));
    g.brushSize = 16;
    g.fixedSize = 1;
    g.randomRotation = 0;
    g.brushRotation = 0;
    g.brushScatter = 0;
    g.mixEnabled = 0;
    g.brushAlpha = 255;
    g.tool = Tool::kBrush;
    g.colorFG = kPaint;
    g.brush.mixedColor = kPaint;
    g.canvasGuard = guard::kOpen;
    PrepareSessionBrush();
  }

  // Scroll positions count from the corner of the scrolled contents, where the canvas starts
  // canvasMargin / 2 in. ScrollTo(canvasMargin / 2 + 700, canvasMargin / 2 + 400) therefore brings
  // canvas pixel (700, 400) to the viewport's corner at 100 %, as far as the scroll range allows.
  void ScrollTo(int x, int y) {
    Tk().SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollX, x);
    Tk().SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollY, y);
    Settle();
  }

  // What the main loop does with what the toolkit has queued.
  void Dispatch() {
    // Lets Qt deliver the injected input first; until then the toolkit's queue may not hold the
    // events it leads to.
    Settle();
    // Polls again after each handled event, so events that a handler queues are taken in the same
    // call.
    for (Event e = Tk().PollEvent(); e.kind != EventKind::kNone; e = Tk().PollEvent()) HandleEvent(e);
  }

  // Drags from x0 to x1 along row y in equal moves. Each input is dispatched before the next is
  // injected, so the program handles the moves one at a time and a test can work out where the
  // dabs fall.
  void CanvasStroke(int x0, int x1, int y, int steps = 5) {
    CanvasMove(ctl::kCanvas, x0, y);
    Dispatch();
    CanvasPress(ctl::kCanvas, x0, y);
    Dispatch();
    for (int i = 1; i <= steps; ++i) {
      // Multiplying before dividing keeps rounding from adding up, and the last move lands exactly
      // on x1. From 100 to 160 in 8 steps the moves go to 107, 115, 122 and so on up to 160.
      CanvasMove(ctl::kCanvas, x0 + (x1 - x0) * i / steps, y);
      Dispatch();
    }
    CanvasRelease(ctl::kCanvas, x1, y);
    Dispatch();
  }

  Color LayerPixel(int x, int y, int layer = 1) {
    const Image* image = LayerImage(500 + layer);
    return image ? image->At(x, y) : 0;
  }
  bool Painted(int x, int y, int layer = 1) { return Alpha(LayerPixel(x, y, layer)) != 0; }
  bool LayerUntouched(int layer = 1) {
    for (Color c : LayerImage(500 + layer)->pixels) {
      if (Alpha(c) != 0) return false;
    }
    return true;
  }
  int Refusals() {
    int n = 0;
    for (const ModalRequest& r : requests) n += r.title == "Layer Error";
    return n;
  }
  // Is the canvas pixel (x, y) on screen (inside the scroll area's viewport)?
  bool OnScreen(int x, int y) {
    QWidget* canvas = GadgetWidget(ctl::kCanvas);
    auto* area = qobject_cast<QScrollArea*>(GadgetWidget(ctl::kCanvasArea));
    if (canvas == nullptr || area == nullptr) return false;
    const QPoint p = canvas->mapTo(area->viewport(), QPoint(x, y));
    return area->viewport()->rect().contains(p);
  }

  // Modal requests in the order they came, starting after the program's start.
  std::vector<ModalRequest> requests;
  // The answer to everything but plain messages; false declines.
  bool yes = false;

 private:
  fs::path previous_;
  fs::path folder_;
};

TEST_F(QtShellTest, TheWindowAndItsLayout) {
  EXPECT_EQ(Tk().WindowTitle(win::kMain), "Colvaro 0.156 - [Untitled]");
  QWidget* canvas = GadgetWidget(ctl::kCanvas);
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->width(), CurrentDocument().width);
  EXPECT_EQ(canvas->height(), CurrentDocument().height);
  EXPECT_EQ(Tk().GadgetX(ctl::kCanvas), G().canvasMargin / 2);
  EXPECT_EQ(Tk().GadgetY(ctl::kCanvas), G().canvasMargin / 2);
  EXPECT_EQ(Tk().GetGadgetAttribute(ctl::kCanvasArea, Attribute::kInnerWidth),
            CurrentDocument().width + G().canvasMargin);
  EXPECT_EQ(Tk().StatusBarFieldText(1), "Zoom : 100%");
  EXPECT_EQ(Tk().StatusBarFieldText(2), LookUpText("SizeDoc") + " : 2000 / 2000");
  EXPECT_EQ(Tk().GetGadgetText(ctl::kSizeLabel), "Size(300)");
  EXPECT_EQ(Tk().GetGadgetState(ctl::kMixBox), 1);
}

TEST_F(QtShellTest, AStrokePaintsUnderThePointer) {
  G().brushSpace = 0;  // one dab per move
  ASSERT_TRUE(OnScreen(100, 100));
  ASSERT_TRUE(OnScreen(160, 100));
  CanvasStroke(100, 160, 100);
  EXPECT_EQ(requests.size(), 0u);
  // One dab per move after the press: at 112, 124, ... 160.
  for (int x : {112, 124, 136, 148, 160}) {
    EXPECT_TRUE(Painted(x, 100)) << x;
    EXPECT_TRUE(Painted(x, 105)) << x;
    EXPECT_FALSE(Painted(x, 112)) << x;  // a 16-pixel dab centred on the pointer
    EXPECT_FALSE(Painted(x, 88)) << x;
  }
  EXPECT_FALSE(Painted(100, 100));  // the press itself lays nothing
  EXPECT_FALSE(Painted(200, 100));
  // Column 130 lies between the moves at 124 and 136 and is covered by both dabs, as each reaches
  // about 8 pixels to either side. The mask drops the alpha byte.
  EXPECT_EQ(LayerPixel(130, 100) & 0xFFFFFFu, kPaint);
  // The canvas shows it.
  const Image& surface = CanvasSurface();
  EXPECT_EQ(surface.At(130, 100) & 0xFFFFFFu, kPaint);
}

TEST_F(QtShellTest, AStrokePaintsUnderThePointerAfterTheSplitterMovedAndAfterScrolling) {
  Tk().SetGadgetAttribute(ctl::kLeftSplitter, Attribute::kSplitterPosition, 260);
  Settle();
  // The canvas area must start somewhere other than 160 for the stroke to show that the pointer is
  // mapped by the area's present position.
  ASSERT_NE(Tk().GadgetInnerWindowX(ctl::kCanvasArea), 160);
  ASSERT_TRUE(OnScreen(80, 120));
  CanvasStroke(80, 120, 120);
  EXPECT_TRUE(Painted(120, 120));
  // Brush spacing is left on in this test, so the press itself paints a dab at x = 80.
  EXPECT_TRUE(Painted(80, 125));
  EXPECT_FALSE(Painted(120, 135));
  EXPECT_FALSE(Painted(60, 120));

  // Puts canvas pixel (700, 400) in the viewport's corner; the stroke at 740 to 780 then starts 40
  // pixels in from the left and 50 down.
  ScrollTo(G().canvasMargin / 2 + 700, G().canvasMargin / 2 + 400);
  ASSERT_TRUE(OnScreen(760, 450));
  CanvasStroke(740, 780, 450);
  EXPECT_TRUE(Painted(760, 450));
  EXPECT_TRUE(Painted(780, 455));
  EXPECT_FALSE(Painted(760, 465));
  EXPECT_FALSE(Painted(800, 450));
}

// View > Zoom 200%, 50% and 400% from the real menu: a stroke lands on the
// document pixels under the pointer, and the canvas shows them scaled.
TEST_F(QtShellTest, AtTwoHundredFiftyAndFourHundredPercentAStrokeLandsUnderThePointer) {
  struct Case {
    MenuItemNumber command;
    double zoom;
  };
  for (const Case c : {Case{66, 2.0}, Case{64, 0.5}, Case{67, 4.0}}) {
    SCOPED_TRACE(c.command);
    for (Color& p : LayerImage(500 + 1)->pixels) p = 0;
    MarkCanvasAll();
    RefreshCanvas();
    ChooseMenu(c.command);
    Dispatch();
    EXPECT_EQ(Tk().StatusBarFieldText(1), "Zoom : " + std::to_string(static_cast<int>(c.zoom * 100)) + "%");
    QWidget* canvas = GadgetWidget(ctl::kCanvas);
    ASSERT_EQ(canvas->width(), static_cast<int>(2000 * c.zoom));
    // Document (400, 300) .. (460, 300), in canvas pixels, scrolled into view.
    const int x0 = static_cast<int>(400 * c.zoom), x1 = static_cast<int>(460 * c.zoom);
    const int y = static_cast<int>(300 * c.zoom);
    ScrollTo(G().canvasMargin / 2 + x0 - 100, G().canvasMargin / 2 + y - 100);
    ASSERT_TRUE(OnScreen(x0, y) && OnScreen(x1, y));
    CanvasStroke(x0, x1, y, 6);
    EXPECT_TRUE(Painted(430, 300));
    EXPECT_TRUE(Painted(460, 305));
    EXPECT_FALSE(Painted(430, 312));  // a 16-pixel dab centred on the document point
    EXPECT_FALSE(Painted(480, 300));
    // Nothing where a 100 % mapping would have put the stroke.
    EXPECT_FALSE(Painted((x0 + x1) / 2, y));
    // The screen: blocks of the surface when magnified, box averages when reduced
    // (without the brush's outline, which is drawn over them).
    Tk().SetCanvasOverlay(ctl::kCanvas, {});
    const QImage shown = canvas->grab(QRect(x0, y - 20, x1 - x0, 40)).toImage();
    const PixelPlane source{reinterpret_cast<const std::uint32_t*>(QtTk()->CanvasMirror(ctl::kCanvas)->constBits()),
                            2000, 2000, QtTk()->CanvasMirror(ctl::kCanvas)->bytesPerLine() / 4};
    std::vector<std::uint32_t> expected(static_cast<std::size_t>(shown.width()) * shown.height());
    RenderScaled(
        source,
        c.zoom >= 1 ? MakeViewScale(static_cast<int>(c.zoom), 1) : MakeViewScale(1, static_cast<int>(1 / c.zoom)),
        {x0, y - 20, shown.width(), shown.height()}, expected.data(), shown.width(), false, 0xFF000000u);
    const QPoint origin = canvas->mapTo(canvas->window(), QPoint(0, 0));
    LayOverChecker(expected.data(), shown.width(), {x0, y - 20, shown.width(), shown.height()}, origin.x(), origin.y());
    for (int j = 0; j < shown.height(); ++j) {
      for (int i = 3; i < shown.width(); ++i) {
        ASSERT_EQ(shown.pixel(i, j), expected[static_cast<std::size_t>(j) * shown.width() + i]) << i << "," << j;
      }
    }
    ChooseMenu(65);  // back to 100 %
    Dispatch();
  }
}

// Ctrl + wheel zooms one step a notch and keeps the document point under the
// pointer where it is.
TEST_F(QtShellTest, CtrlWheelKeepsTheDocumentPointUnderThePointer) {
  auto* area = qobject_cast<QScrollArea*>(GadgetWidget(ctl::kCanvasArea));
  ASSERT_NE(area, nullptr);
  ScrollTo(G().canvasMargin / 2 + 600, G().canvasMargin / 2 + 500);
  const QPoint at(300, 200);  // in the visible part
  // Goes from window coordinates to viewport coordinates by taking off the canvas area's origin,
  // then lets the program's own view convert them to a document point. It uses the mouse position
  // the toolkit reports, so the pointer must have been moved and dispatched first.
  auto documentUnder = [&] {
    const int wx = Tk().WindowMouseX(win::kMain) - Tk().GadgetInnerWindowX(ctl::kCanvasArea);
    const int wy = Tk().WindowMouseY(win::kMain) - Tk().GadgetInnerWindowY(ctl::kCanvasArea);
    return ProgramView().ViewportToDocument({static_cast<double>(wx), static_cast<double>(wy)});
  };
  struct Turn {
    int delta;
    const char* zoom;
  };
  // A delta of 120 is one notch, and each turn starts from the zoom the last one left: from 100
  // one notch gives 150, two more 300, one back 200, five back 33.3 and another 25.
  for (const Turn t : {Turn{120, "150"}, Turn{240, "300"}, Turn{-120, "200"}, Turn{-600, "33.3"}, Turn{-120, "25"}}) {
    SCOPED_TRACE(t.zoom);
    MouseMove(area->viewport(), at);
    Dispatch();
    const ViewPoint before = documentUnder();
    QWheelEvent wheel(QPointF(at), QPointF(area->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, t.delta),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area->viewport(), &wheel);
    Dispatch();
    EXPECT_EQ(Tk().StatusBarFieldText(1), std::string("Zoom : ") + t.zoom + "%");
    // Moving to the spot where the pointer already is may produce no event. One pixel aside and
    // back makes sure that fresh moves arrive after the zoom.
    MouseMove(area->viewport(), at + QPoint(1, 0));
    MouseMove(area->viewport(), at);
    Dispatch();
    const ViewPoint after = documentUnder();
    // At 25 % one screen pixel spans 4 document pixels, so the allowed drift is 4; at 300 % it is
    // a third of a pixel.
    const double slack = 1.0 / ProgramView().Zoom();  // the scroll is whole screen pixels
    EXPECT_NEAR(after.x, before.x, slack);
    EXPECT_NEAR(after.y, before.y, slack);
  }
  // Without Ctrl the wheel scrolls and the zoom stays.
  const int scrollY = Tk().GetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollY);
  QWheelEvent plain(QPointF(at), QPointF(area->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(area->viewport(), &plain);
  Dispatch();
  EXPECT_EQ(Tk().StatusBarFieldText(1), "Zoom : 25%");
  // A negative delta turns the wheel towards the user, which scrolls down and so raises the
  // position.
  EXPECT_GT(Tk().GetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollY), scrollY);
}

// Shrinking the main window lays it out anew: the right panel keeps its width
// and stays in reach, the canvas area takes what is left, and at a small size
// the right panel's three panels and the layer buttons still lie inside.
TEST_F(QtShellTest, AResizeLaysThePanelsOutAnew) {
  // The top-level window is what gets resized; the client widget below it is the frame of
  // reference in which the panels have to lie.
  QWidget* top = QtTk()->WindowWidget(win::kMain)->window();
  QWidget* client = QtTk()->WindowWidget(win::kMain);
  const int rightWidth = GadgetWidget(ctl::kRightContainer)->width();
  // Returns an AssertionResult so that a failure names the control and gives its rectangle, not
  // just "false".
  auto inside = [client](ControlNumber n) {
    QWidget* w = GadgetWidget(n);
    const QRect r(w->mapTo(client, QPoint(0, 0)), w->size());
    return client->rect().contains(r) ? ::testing::AssertionSuccess()
                                      : ::testing::AssertionFailure() << n << " lies at " << r.x() << "," << r.y()
                                                                      << " " << r.width() << "x" << r.height();
  };
  // The sizes below are meant for a window in its normal state, not a maximised one.
  top->showNormal();
  for (const QSize size : {QSize(1200, 800), QSize(683, 384), QSize(1366, 768)}) {
    SCOPED_TRACE(size.width());
    top->resize(size);
    Dispatch();
    // Laying out after the resize can itself queue events; the second round handles those.
    Dispatch();
    // The window must really become this small. A minimum size above 683 would otherwise leave the
    // small layout untested.
    ASSERT_LE(client->width(), size.width());
    EXPECT_TRUE(inside(ctl::kRightContainer));
    EXPECT_TRUE(inside(ctl::kCanvasArea));
    EXPECT_TRUE(inside(ctl::kNewLayerButton));
    EXPECT_TRUE(inside(ctl::kInfoPanel));
    EXPECT_TRUE(inside(ctl::kLayerPanel));
    // At 683 pixels the right panel may be narrower; its full width is required only at the two
    // larger sizes.
    if (size.width() >= 1000) {
      EXPECT_EQ(GadgetWidget(ctl::kRightContainer)->width(), rightWidth);
    }
    EXPECT_GT(Tk().GetGadgetAttribute(ctl::kCanvasArea, Attribute::kViewportWidth), 100);
  }
  // A stroke still lands under the pointer.
  ScrollTo(G().canvasMargin / 2, G().canvasMargin / 2);
  ASSERT_TRUE(OnScreen(100, 100) && OnScreen(160, 100));
  CanvasStroke(100, 160, 100);
  EXPECT_TRUE(Painted(130, 100));
  EXPECT_FALSE(Painted(130, 115));
}

TEST_F(QtShellTest, AHiddenLayerRefusesOncePerPressAndPaintsNothing) {
  ActiveLayer()->visible = 0;
  CanvasStroke(100, 160, 100, 8);
  EXPECT_EQ(Refusals(), 1);
  CanvasStroke(100, 160, 130, 8);
  EXPECT_EQ(Refusals(), 2);
  EXPECT_TRUE(LayerUntouched());
}

TEST_F(QtShellTest, APressOnAnotherControlNeitherPaintsNorRefuses) {
  ActiveLayer()->visible = 0;
  ClickGadgetAt(ctl::kFirstLayerRow + 1, 40, 12);
  Dispatch();
  ClickGadget(ctl::kOpacitySlider);
  Dispatch();
  EXPECT_EQ(Refusals(), 0);
  ActiveLayer()->visible = 1;
  ActiveLayer()->locked = 0;
  QWidget* slider = GadgetWidget(ctl::kScatterSlider);
  MousePress(slider, slider->rect().center());
  Dispatch();
  EXPECT_EQ(G().painting, false);
  CanvasMove(ctl::kCanvas, 100, 100);
  Dispatch();
  CanvasMove(ctl::kCanvas, 110, 100);
  Dispatch();
  MouseRelease(GadgetWidget(ctl::kCanvas), QPoint(110, 100));
  Dispatch();
  EXPECT_TRUE(LayerUntouched());
}

TEST_F(QtShellTest, TheLayerRowsRightClickLocks) {
  ClickGadgetAt(ctl::kFirstLayerRow + 1, 40, 12, Qt::RightButton);
  Dispatch();
  EXPECT_EQ(CurrentDocument().layers[0].locked, 1);
  EXPECT_EQ(ActiveLayer()->locked, 1);
  CanvasStroke(100, 140, 100);
  EXPECT_EQ(Refusals(), 1);
  EXPECT_TRUE(LayerUntouched());
  ClickGadgetAt(ctl::kFirstLayerRow + 1, 40, 12, Qt::RightButton);
  Dispatch();
  EXPECT_EQ(ActiveLayer()->locked, 0);
  CanvasStroke(100, 140, 100);
  EXPECT_TRUE(Painted(140, 100));
}

TEST_F(QtShellTest, ALayerRowClickedInItsEyeColumnFlipsTheVisibility) {
  ChooseMenu(180);
  Dispatch();
  ASSERT_EQ(ActivePlace(), 502);
  ClickGadgetAt(ctl::kFirstLayerRow + 1, 40, 12);  // outside the eye column: only becomes active
  Dispatch();
  EXPECT_EQ(ActivePlace(), 501);
  EXPECT_EQ(CurrentDocument().layers[0].visible, 1);
  ClickGadgetAt(ctl::kFirstLayerRow + 1, 6, 12);  // in the eye column
  Dispatch();
  EXPECT_EQ(CurrentDocument().layers[0].visible, 0);
  EXPECT_EQ(ActiveLayer()->visible, 0);
  CanvasStroke(100, 140, 100);
  EXPECT_EQ(Refusals(), 1);
  ClickGadgetAt(ctl::kFirstLayerRow + 1, 6, 12);
  Dispatch();
  EXPECT_EQ(ActiveLayer()->visible, 1);
  CanvasStroke(100, 140, 100);
  EXPECT_TRUE(Painted(140, 100));
}

TEST_F(QtShellTest, ASliderClickedSetsItsFieldAndLabel) {
  const int before = Tk().GetGadgetState(ctl::kSizeSlider);
  ClickGadgetAt(ctl::kSizeSlider, 95, 10);  // right of the handle: one page up
  Dispatch();
  const int after = Tk().GetGadgetState(ctl::kSizeSlider);
  EXPECT_GT(after, before);
  EXPECT_EQ(G().brushSize, after);
  EXPECT_EQ(Tk().GetGadgetText(ctl::kSizeLabel), "Size(" + std::to_string(after) + ")");
  EXPECT_EQ(G().canvasGuard, guard::kAfterControl);
  EXPECT_EQ(Tk().ActiveGadget(), ctl::kCanvas);
}

TEST_F(QtShellTest, TheCheckBoxesSetTheirSettings) {
  G().fixedSize = 1;
  ClickGadgetAt(ctl::kRandomSizeBox, 8, 10);
  Dispatch();
  EXPECT_EQ(Tk().GetGadgetState(ctl::kRandomSizeBox), 1);
  EXPECT_EQ(G().fixedSize, 0);
  // The mix box shows the setting it was built with (on) and turns both off.
  G().mixEnabled = 1;
  ASSERT_EQ(Tk().GetGadgetState(ctl::kMixBox), 1);
  ClickGadgetAt(ctl::kMixBox, 8, 10);
  Dispatch();
  EXPECT_EQ(Tk().GetGadgetState(ctl::kMixBox), 0);
  EXPECT_EQ(G().mixEnabled, 0);
}

TEST_F(QtShellTest, BAndEOnTheCanvas) {
  Tk().SetActiveGadget(ctl::kCanvas);
  Settle();
  KeyClick(win::kMain, Qt::Key_E);
  Dispatch();
  EXPECT_EQ(G().tool, Tool::kBrushEraser);
  KeyClick(win::kMain, Qt::Key_B);
  Dispatch();
  EXPECT_EQ(G().tool, Tool::kBrush);
}

TEST_F(QtShellTest, CtrlPick) {
  CanvasSurface().pixels[100 * CanvasSurface().width + 120] = RGBA(11, 22, 33, 255);
  KeyPress(win::kMain, Qt::Key_Control);
  Dispatch();
  EXPECT_EQ(G().pickState, pick::kArmed);
  CanvasMove(ctl::kCanvas, 120, 100);
  Dispatch();
  CanvasPress(ctl::kCanvas, 120, 100, Qt::LeftButton, Qt::ControlModifier);
  Dispatch();
  EXPECT_EQ(G().pickState, pick::kPicking);
  EXPECT_EQ(G().colorFG, RGB(11, 22, 33));
  CanvasRelease(ctl::kCanvas, 120, 100, Qt::LeftButton, Qt::ControlModifier);
  Dispatch();
  EXPECT_EQ(G().pickState, pick::kArmed);
  KeyRelease(win::kMain, Qt::Key_Control);
  Dispatch();
  EXPECT_EQ(G().pickState, pick::kOff);
  EXPECT_TRUE(LayerUntouched());
}

// Every key a menu entry shows after its caption reaches that entry's command
// through the real shortcut map (Ctrl+S, Ctrl+Shift+Alt+S, (0), Ctrl+Fléche bas, ...).
TEST_F(QtShellTest, EveryShortcutAMenuShowsGivesItsCommand) {
  int hints = 0;
  for (MenuItemNumber n = 1; n < 300; ++n) {
    for (QAction* action : QtTk()->MenuActions(n)) {
      const QString text = action->text();
      // Menu texts have the form caption, tab, key hint; an entry without a tab shows no key.
      const qsizetype tab = text.indexOf(QLatin1Char('\t'));
      if (tab < 0) continue;
      const std::string keys = HintKeys(text.mid(tab + 1).toStdString());
      if (keys.empty()) continue;
      SCOPED_TRACE(::testing::Message() << "command " << n << ": " << text.toStdString());
      ++hints;
      const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(keys), QKeySequence::PortableText);
      ASSERT_FALSE(sequence.isEmpty());
      ActivateAndWait(win::kMain);
      // Discards events left over from activating the window, so that the next take holds only
      // what this sequence caused.
      TakeEvents();
      QTest::keySequence(WindowHandle(win::kMain), sequence);
      // The events are taken but not handed to HandleEvent, so the commands are identified without
      // being run. Otherwise entries that open dialogs or change the document would disturb the
      // rest of the loop.
      Settle();
      std::vector<int> commands;
      for (const Event& e : TakeEvents()) {
        if (e.kind == EventKind::kMenu) commands.push_back(e.source);
      }
      // Exactly one command is expected. Two enabled entries sharing a key would be ambiguous to
      // Qt, and neither would be triggered.
      EXPECT_EQ(commands, std::vector<int>{n});
    }
  }
  // Guards against an empty pass: if no hints were found, the loop would check nothing.
  EXPECT_GE(hints, 30);
}

// Every key of the command table, those no menu shows included (Z, A, =, the
// keypad's + and -, Ctrl+Shift+Z), reaches its command through the real shortcut map.
TEST_F(QtShellTest, EveryKeyOfTheCommandTableGivesItsCommand) {
  for (const colvaro::Command& c : CommandTable()) {
    for (const std::string& keys : c.keys) {
      SCOPED_TRACE(::testing::Message() << "command " << c.number << ": " << keys);
      const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(keys), QKeySequence::PortableText);
      ASSERT_FALSE(sequence.isEmpty());
      ActivateAndWait(win::kMain);
      TakeEvents();
      QTest::keySequence(WindowHandle(win::kMain), sequence);
      Settle();
      std::vector<int> commands;
      for (const Event& e : TakeEvents()) {
        if (e.kind == EventKind::kMenu) commands.push_back(e.source);
      }
      EXPECT_EQ(commands, std::vector<int>{c.number});
    }
  }
}

// A box or dialog opened with a Ctrl shortcut sees the Ctrl release; after it
// the next press follows the key's real state: it paints in the chosen colour
// rather than picking one.
TEST_F(QtShellTest, CtrlReleasedWhileABoxOrDialogRunsStopsThePick) {
  Tk().SetModalResponder({});  // the real boxes
  ActiveLayer()->locked = 1;   // Ctrl+X then refuses in a box
  {
    ModalAnswerer ok([](QWidget* box) {
      KeyRelease(win::kMain, Qt::Key_Control);
      PressButton(box, "OK");
    });
    KeyPress(win::kMain, Qt::Key_Control);
    Dispatch();
    ASSERT_EQ(G().pickState, pick::kArmed);
    KeyPress(win::kMain, Qt::Key_X, Qt::ControlModifier);
    Dispatch();
    EXPECT_TRUE(ok.Answered());
  }
  ActiveLayer()->locked = 0;
  ActivateAndWait(win::kMain);
  CanvasStroke(100, 160, 100);
  EXPECT_TRUE(Painted(160, 100));
  EXPECT_EQ(G().colorFG, kPaint);
  EXPECT_EQ(G().pickState, pick::kOff);

  // Ctrl+N, the key let go while the dialog runs, then OK (nothing to lose: no question).
  CurrentDocument().modified = false;
  QTimer clicker;
  clicker.setInterval(20);
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    QWidget* ok = GadgetWidget(ctl::kDialogOk);
    if (ok == nullptr || !ok->isVisible()) return;
    clicker.stop();
    KeyRelease(win::kNewDocument, Qt::Key_Control);
    MouseClick(ok, ok->rect().center());
  });
  clicker.start();
  KeyPress(win::kMain, Qt::Key_Control);
  Dispatch();
  ASSERT_EQ(G().pickState, pick::kArmed);
  KeyPress(win::kMain, Qt::Key_N, Qt::ControlModifier);
  Dispatch();
  EXPECT_FALSE(Tk().IsWindow(win::kNewDocument));
  ActivateAndWait(win::kMain);
  CanvasStroke(100, 160, 120);  // the first stroke after a dialog paints
  EXPECT_TRUE(Painted(160, 120));
  EXPECT_EQ(G().colorFG, kPaint);
  EXPECT_EQ(G().pickState, pick::kOff);
}

TEST_F(QtShellTest, TheFirstStrokeAfterADialogPaintsAllOfIt) {
  QTimer clicker;
  clicker.setInterval(20);
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    QWidget* ok = GadgetWidget(ctl::kDialogOk);
    if (ok != nullptr && ok->isVisible()) {
      EXPECT_EQ(Tk().GetGadgetText(1119), "922 KB");  // the shipped settings: English
      clicker.stop();
      MouseClick(ok, ok->rect().center());
    }
  });
  clicker.start();
  ChooseMenu(20);
  Dispatch();
  EXPECT_FALSE(Tk().IsWindow(win::kNewDocument));
  EXPECT_EQ(G().canvasGuard, guard::kAfterDialog);
  EXPECT_EQ(G().dialogOpen, 0);
  ActivateAndWait(win::kMain);
  CanvasStroke(100, 160, 100);
  for (int x : {100, 130, 160}) EXPECT_TRUE(Painted(x, 100)) << x;
}

TEST_F(QtShellTest, TheDialogCloseBoxEndsIt) {
  QTimer closer;
  closer.setInterval(20);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* top = QtTk()->WindowWidget(win::kBrushAnim);
    if (top != nullptr && top->isVisible()) {
      closer.stop();
      top->close();
    }
  });
  closer.start();
  ChooseMenu(118);
  Dispatch();
  EXPECT_FALSE(Tk().IsWindow(win::kBrushAnim));
  EXPECT_EQ(G().canvasGuard, guard::kAfterDialog);
  EXPECT_EQ(G().brushListDirectory, "brush\\brushAnim1\\");
  EXPECT_EQ(G().quitRequested, 0);
}

TEST_F(QtShellTest, PreferencesStoreTheLanguageChosen) {
  G().languageCode = "eng";
  QTimer chooser;
  chooser.setInterval(20);
  QObject::connect(&chooser, &QTimer::timeout, [&] {
    auto* combo = qobject_cast<QComboBox*>(GadgetWidget(1111));
    QWidget* cancel = GadgetWidget(ctl::kDialogCancel);
    if (combo == nullptr || cancel == nullptr || !combo->isVisible()) return;
    chooser.stop();
    EXPECT_EQ(combo->currentIndex(), -1);  // nothing chosen at first
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), QString::fromUtf8("Français"));
    combo->setCurrentIndex(1);
    emit combo->activated(1);  // as the user's choice
    QTimer::singleShot(50, [cancel] { MouseClick(cancel, cancel->rect().center()); });
  });
  chooser.start();
  ChooseMenu(146);
  Dispatch();
  EXPECT_FALSE(Tk().IsWindow(win::kPreferences));
  EXPECT_EQ(G().languageCode, "fr");  // Cancel keeps the choice
  EXPECT_EQ(G().canvasGuard, guard::kAfterDialog);
}

TEST_F(QtShellTest, EscAsksBeforeThrowingAStrokeAway) {
  CanvasStroke(100, 160, 100);
  ASSERT_TRUE(CurrentDocument().modified);
  requests.clear();
  yes = false;
  KeyClick(win::kMain, Qt::Key_Escape);
  Dispatch();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, ModalRequest::Kind::kYesNo);
  EXPECT_EQ(requests[0].title, "Colvaro");
  EXPECT_EQ(G().quitRequested, 0);
  yes = true;
  KeyClick(win::kMain, Qt::Key_Escape);
  Dispatch();
  EXPECT_EQ(G().quitRequested, 1);
}

TEST_F(QtShellTest, TheRoughboardGivesThePaintColourUnderThePointer) {
  auto* tabs = qobject_cast<QTabWidget*>(GadgetWidget(ctl::kBrushPanel));
  ASSERT_NE(tabs, nullptr);
  // The roughboard sits on this tab and must be showing before it can be clicked.
  tabs->setCurrentIndex(2);
  Dispatch();
  const Image* board = GetImage(img::kRoughboard);
  ASSERT_NE(board, nullptr);
  ClickGadgetAt(ctl::kRoughboard, 30, 40);
  Dispatch();
  EXPECT_EQ(G().colorFG, board->At(30, 40) & 0xFFFFFFu);
}

TEST_F(QtShellTest, CtrlCThenCtrlVRoundTripsALayerThroughTheRealClipboard) {
  Image& layer = *LayerImage(501);
  std::uint32_t seed = 5;
  for (Color& c : layer.pixels) c = (seed = seed * 1664525u + 1013904223u);
  const std::vector<Color> copied = layer.pixels;
  KeyClick(win::kMain, Qt::Key_C, Qt::ControlModifier);
  Dispatch();
  layer.pixels.assign(layer.pixels.size(), RGBA(0, 0, 0, 0));
  // Ctrl+Shift+V pastes into a new layer; Ctrl+V floats the picture over the layer.
  KeyClick(win::kMain, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  Dispatch();
  ASSERT_EQ(CurrentDocument().layers.size(), 2u);
  EXPECT_EQ(ActivePlace(), 502);
  EXPECT_EQ(LayerImage(502)->pixels, copied);
}

// A number without any action counts as disabled. If several actions share a number, the first one
// speaks for them.
bool MenuEnabled(MenuItemNumber n) {
  const std::vector<QAction*> actions = QtTk()->MenuActions(n);
  return !actions.empty() && actions.front()->isEnabled();
}

// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z on the real window; the two entries are
// enabled only when there is something to undo or redo.
TEST_F(QtShellTest, TheKeysUndoAndRedoAStrokeAndTheEntriesFollow) {
  auto pixels = [] { return LayerImage(500 + 1)->pixels; };
  auto key = [this](Qt::KeyboardModifiers m, Qt::Key k) {
    KeyClick(win::kMain, k, m);
    Dispatch();
  };
  EXPECT_FALSE(MenuEnabled(40));
  EXPECT_FALSE(MenuEnabled(41));
  const std::vector<Color> blank = pixels();
  CanvasStroke(100, 160, 100);
  const std::vector<Color> painted = pixels();
  ASSERT_NE(painted, blank);
  EXPECT_TRUE(MenuEnabled(40));
  EXPECT_FALSE(MenuEnabled(41));

  key(Qt::ControlModifier, Qt::Key_Z);
  EXPECT_EQ(pixels(), blank);
  EXPECT_EQ(CanvasSurface().At(130, 100), 0u);  // shown at once
  EXPECT_FALSE(MenuEnabled(40));
  EXPECT_TRUE(MenuEnabled(41));
  key(Qt::ControlModifier, Qt::Key_Y);
  EXPECT_EQ(pixels(), painted);
  EXPECT_EQ(CanvasSurface().At(130, 100) & 0xFFFFFFu, kPaint);
  key(Qt::ControlModifier, Qt::Key_Z);
  key(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
  EXPECT_EQ(pixels(), painted);

  ChooseMenu(180);  // a new layer, then undone: its row goes with it
  Dispatch();
  ASSERT_EQ(CurrentDocument().layers.size(), 2u);
  key(Qt::ControlModifier, Qt::Key_Z);
  EXPECT_EQ(CurrentDocument().layers.size(), 1u);
  EXPECT_FALSE(Tk().IsGadget(500 + 2));
  EXPECT_EQ(ActivePlace(), 500 + 1);
  EXPECT_TRUE(MenuEnabled(41));
  CanvasStroke(100, 160, 300);  // a new change drops what was undone
  EXPECT_FALSE(MenuEnabled(41));
  EXPECT_TRUE(CurrentDocument().modified);
}

// A quick drag of a few long moves paints an unbroken line with spacing, and
// separate dots without.
TEST_F(QtShellTest, AQuickStrokeIsContinuousWithSpacing) {
  ASSERT_TRUE(OnScreen(40, 100));
  ASSERT_TRUE(OnScreen(340, 140));
  ASSERT_EQ(G().brushSpace, 10) << "the shipped spacing";
  // Three moves of 100 pixels each, far more than the 16-pixel dab. The line can be unbroken only
  // if dabs are also laid between the pointer positions.
  CanvasStroke(40, 340, 100, 3);
  for (int x = 40; x <= 340; ++x) ASSERT_EQ(Alpha(LayerPixel(x, 100)), 255u) << "a gap at " << x;
  // The dab at 40 reaches 8 pixels to the left, so 33 is covered, while 350 lies beyond the last
  // dab at 340.
  EXPECT_TRUE(Painted(33, 100)) << "the press paints the first dab";
  EXPECT_FALSE(Painted(350, 100));

  G().brushSpace = 0;
  CanvasStroke(40, 340, 140, 3);
  // The moves go to 140, 240 and 340. Column 90 lies halfway between the press and the first move,
  // out of reach of any dab.
  EXPECT_TRUE(Painted(140, 140));
  EXPECT_FALSE(Painted(90, 140)) << "one dab per move leaves gaps";
}

// A pen on the real canvas: the tablet event, then the mouse event the
// platform makes of it (as the window system delivers both).
TEST_F(QtShellTest, PenPressureGivesTheDabItsSizeAndAlpha) {
  ResetAppSettings();
  G().brushSpace = 0;
  G().brushSize = 40;
  G().sizeMinPercent = 30;
  PrepareSessionBrush();
  QPointingDevice pen("pen", 4243, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                      QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2);
  QWidget* canvas = GadgetWidget(ctl::kCanvas);
  QWindow* window = HandleOf(canvas);
  const auto send = [&](QEvent::Type type, int x, int y, double fraction, double pressure) {
    const QPoint inWindow = InWindow(canvas, QPoint(x, y));
    const QPointF global = QPointF(window->mapToGlobal(inWindow)) + QPointF(fraction, fraction);
    const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::TabletRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QTabletEvent te(type, &pen, QPointF(inWindow) + QPointF(fraction, fraction), global, pressure, 0, 0, 0, 0, 0,
                    Qt::NoModifier, button, held);
    QApplication::sendEvent(window, &te);
    if (type == QEvent::TabletPress) QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow);
    if (type == QEvent::TabletMove) QTest::mouseMove(window, inWindow);
    if (type == QEvent::TabletRelease) QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow);
    Dispatch();
  };
  ASSERT_TRUE(OnScreen(300, 300));
  CanvasMove(ctl::kCanvas, 90, 300);
  Dispatch();
  send(QEvent::TabletPress, 100, 300, 0.25, 0.25);
  send(QEvent::TabletMove, 200, 300, 0.5, 0.25);
  send(QEvent::TabletMove, 300, 300, 0.75, 1.0);
  send(QEvent::TabletRelease, 300, 300, 0.75, 0.0);
  const auto width = [&](int cx) {
    int n = 0;
    for (int x = cx - 30; x <= cx + 30; ++x) n += Painted(x, 300);
    return n;
  };
  // At 0.25: 40 * (30 + 70 * 0.25) / 100 = 19 pixels, alpha 255 * 0.25 = 64.
  EXPECT_EQ(width(200), 19);
  EXPECT_EQ(Alpha(LayerPixel(200, 300)), 64u);
  EXPECT_EQ(width(300), 40);
  EXPECT_EQ(Alpha(LayerPixel(300, 300)), 255u);
  EXPECT_FALSE(Painted(100, 300)) << "without spacing the press lays nothing";

  // Pressure off in the Parameters menu: the pen paints as the mouse.
  ChooseMenu(250);
  ChooseMenu(251);
  Dispatch();
  EXPECT_FALSE(AppSet().pressureSize);
  EXPECT_FALSE(AppSet().pressureOpacity);
  send(QEvent::TabletPress, 100, 400, 0.25, 0.25);
  send(QEvent::TabletMove, 200, 400, 0.5, 0.25);
  send(QEvent::TabletRelease, 200, 400, 0.5, 0.0);
  int n = 0;
  for (int x = 170; x <= 230; ++x) n += Painted(x, 400);
  EXPECT_EQ(n, 40);
  EXPECT_EQ(Alpha(LayerPixel(200, 400)), 255u);
}

// File > Export > PNG on the real window while the painter goes on: the
// worker writes the picture of the moment the export began, and the status
// bar shows the export's end.
TEST_F(QtShellTest, AnExportRunsWhileThePainterPaintsOn) {
  G().brushSpace = 0;
  const std::string path = (fs::current_path() / "during.png").string();
  // Replaces the fixture's responder, so that the save dialog is answered with a path in the
  // temporary folder.
  Tk().SetModalResponder([this, path](const ModalRequest& r) {
    requests.push_back(r);
    return ModalAnswer{true, r.kind == ModalRequest::Kind::kSaveFile ? path : "", -1};
  });
  CanvasStroke(100, 160, 100);
  // Flattens the document before the second stroke, giving the picture that the export has to
  // match. It is copied, and the image slot is then freed before the real export begins.
  FlattenForExport();
  const Image expected = *GetImage(img::kExport);
  FreeImage(img::kExport);

  RunCommand(26);
  // The command has returned with the job still pending, so the export did not hold up the window.
  EXPECT_TRUE(ExportPending());
  CanvasStroke(100, 160, 130);  // painting goes on
  EXPECT_TRUE(Painted(130, 130));
  const std::string done = LookUpText("msg_exported") + ": during.png";
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Stops at the expected text or after 60 seconds, so a stuck export fails the test instead of
  // hanging this loop.
  while (Tk().StatusBarFieldText(3) != done && std::chrono::steady_clock::now() < end) {
    PollExport();  // as the main loop polls
    Settle(1);
  }
  // Lets a job that outlasted the loop finish before its file is read.
  WaitForExport();
  EXPECT_EQ(Tk().StatusBarFieldText(3), done);
  Image written;
  ASSERT_TRUE(LoadPicture(path, written).ok);
  EXPECT_EQ(written.pixels, expected.pixels);
  // The two strokes do not overlap: 16-pixel dabs on rows 100 and 130 leave a gap between them, so
  // each row shows one stroke alone.
  EXPECT_EQ(Alpha(written.At(130, 130)), 0u);  // the second stroke came after
  EXPECT_EQ(Alpha(written.At(130, 100)), 255u);
}

// The layer opacity field: keys typed into it stay there (a 0 is no view
// reset), Return applies the percent, and the field follows the track bar.
TEST_F(QtShellTest, TheLayerOpacityFieldTakesTypedPercentsAndKeepsItsKeys) {
  ChooseMenu(66);  // 200 %
  Dispatch();
  const int zoom = G().zoomStep;
  const std::string zoomText = Tk().StatusBarFieldText(1);
  ClickGadget(ctl::kLayerOpacityField);
  Dispatch();
  QWidget* field = GadgetWidget(ctl::kLayerOpacityField);
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->hasFocus());
  KeyClick(win::kMain, Qt::Key_End);
  for (int i = 0; i < 3; ++i) KeyClick(win::kMain, Qt::Key_Backspace);
  KeyClick(win::kMain, Qt::Key_0);
  Dispatch();
  EXPECT_EQ(G().zoomStep, zoom) << "the 0 typed into the field reset the view";
  EXPECT_EQ(Tk().StatusBarFieldText(1), zoomText);
  EXPECT_EQ(Tk().GetGadgetText(ctl::kLayerOpacityField), "0");
  EXPECT_TRUE(field->hasFocus());
  KeyClick(win::kMain, Qt::Key_Backspace);
  KeyClick(win::kMain, Qt::Key_4);
  KeyClick(win::kMain, Qt::Key_5);
  KeyClick(win::kMain, Qt::Key_D);  // no digit: neither in the field nor a shortcut
  Dispatch();
  EXPECT_EQ(Tk().GetGadgetText(ctl::kLayerOpacityField), "45");
  EXPECT_EQ(CurrentDocument().layers[0].opacity, 255);  // nothing before Return
  KeyClick(win::kMain, Qt::Key_Return);
  Dispatch();
  EXPECT_EQ(CurrentDocument().layers[0].opacity, OpacityFromPercent(45));
  EXPECT_EQ(Tk().GetGadgetState(ctl::kLayerOpacitySlider), 45);
  EXPECT_EQ(Tk().ActiveGadget(), ctl::kCanvas);
  EXPECT_EQ(G().zoomStep, zoom);
  // One step: Ctrl+Z on the canvas takes it back, and the field follows.
  KeyClick(win::kMain, Qt::Key_Z, Qt::ControlModifier);
  Dispatch();
  EXPECT_EQ(CurrentDocument().layers[0].opacity, 255);
  EXPECT_EQ(Tk().GetGadgetText(ctl::kLayerOpacityField), "100");
  // The track bar moved: the field follows.
  auto* slider = qobject_cast<QSlider*>(GadgetWidget(ctl::kLayerOpacitySlider));
  ASSERT_NE(slider, nullptr);
  slider->setValue(62);
  Dispatch();
  EXPECT_EQ(CurrentDocument().layers[0].opacity, OpacityFromPercent(62));
  EXPECT_EQ(Tk().GetGadgetText(ctl::kLayerOpacityField), "62");
  EXPECT_TRUE(requests.empty());
}

// Help > Help (txt) shows the shipped page in the help window; without the
// page, Help (html) says where it should be.
TEST_F(QtShellTest, TheHelpEntriesShowThePageOrWhereItIs) {
  ChooseMenu(163);
  Dispatch();
  QTextBrowser* help = QtTk()->HelpBrowser();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_TRUE(help->windowTitle().startsWith(QStringLiteral("Colvaro")));
  EXPECT_TRUE(requests.empty());
  help->close();
  fs::remove_all("help");
  ChooseMenu(162);
  Dispatch();
  ASSERT_EQ(requests.size(), 1u);
  const std::string page = (fs::current_path() / "help" / "colvaro.html").string();
  EXPECT_NE(requests[0].text.find(page), std::string::npos) << requests[0].text;
  EXPECT_FALSE(help->isVisible());
}

// Turned by the keys' 15-degree steps and mirrored: a stroke dragged on the
// screen paints where the screen shows the pointer went, and the screen is the
// document resampled as the straightforward renderer does it.
TEST_F(QtShellTest, AStrokeAtThirtyDegreesAndMirroredLandsUnderThePointer) {
  struct Case {
    int quarterSteps;  // 15-degree steps clockwise (Ctrl+])
    bool mirror;
  };
  for (const Case c : {Case{2, false}, Case{0, true}, Case{2, true}, Case{-6, false}}) {
    SCOPED_TRACE(::testing::Message() << c.quarterSteps * 15 << " " << c.mirror);
    for (Color& p : LayerImage(501)->pixels) p = 0;
    MarkCanvasAll();
    RefreshCanvas();
    for (int i = 0; i < std::abs(c.quarterSteps); ++i) {
      ChooseMenu(c.quarterSteps > 0 ? view_cmd::kViewTurnRight : view_cmd::kViewTurnLeft);
      Dispatch();
    }
    if (c.mirror) {
      ChooseMenu(view_cmd::kViewMirror);
      Dispatch();
    }
    const CanvasView view = ProgramView();
    ASSERT_DOUBLE_EQ(view.Angle(), c.quarterSteps * 15.0);
    ASSERT_EQ(view.Mirrored(), c.mirror);
    // A horizontal drag on screen through the document's middle.
    const ViewPoint middle = view.DocumentToCanvas({1000, 1000});
    const int x0 = static_cast<int>(middle.x) - 30, x1 = x0 + 60, y = static_cast<int>(middle.y);
    ScrollTo(G().canvasMargin / 2 + x0 - 200, G().canvasMargin / 2 + y - 200);
    ASSERT_TRUE(OnScreen(x0, y) && OnScreen(x1, y));
    CanvasStroke(x0, x1, y, 6);
    Tk().SetCanvasOverlay(ctl::kCanvas, {});  // the brush outline is no part of the picture
    QWidget* canvas = GadgetWidget(ctl::kCanvas);
    const QImage shown = canvas->grab(QRect(x0 - 40, y - 40, 140, 80)).toImage();
    const QRgb paint =
        qRgb(static_cast<int>(Red(kPaint)), static_cast<int>(Green(kPaint)), static_cast<int>(Blue(kPaint)));
    // Under the pointer's path: the paint; 20 screen pixels off it (the dab is 16 wide): none.
    const auto checker = [](QRgb p) { return p == qRgb(255, 255, 255) || p == qRgb(0xCB, 0xCB, 0xCB); };
    for (int x = x0; x <= x1; x += 10) {
      EXPECT_EQ(shown.pixel(x - x0 + 40, 40), paint) << x;
      EXPECT_TRUE(checker(shown.pixel(x - x0 + 40, 20))) << x;
      EXPECT_TRUE(checker(shown.pixel(x - x0 + 40, 60))) << x;
    }
    // In the document: under the path's middle.
    const ViewPoint d = view.CanvasToDocument({x0 + 30.5, y + 0.5});
    EXPECT_TRUE(Painted(static_cast<int>(d.x), static_cast<int>(d.y)));
    // The screen against the straightforward renderer, pixel for pixel.
    const QImage* mirror = QtTk()->CanvasMirror(ctl::kCanvas);
    const PixelPlane source{reinterpret_cast<const std::uint32_t*>(mirror->constBits()), 2000, 2000,
                            mirror->bytesPerLine() / 4};
    const TurnMap map = MakeTurnMap(view.CanvasToDocumentMap(), false, false);
    const Rect area{x0 - 40, y - 40, shown.width(), shown.height()};
    std::vector<std::uint32_t> expected(static_cast<std::size_t>(area.w) * area.h);
    RenderTurnedReference(source, map, area, expected.data(), area.w, 0xFF808080u);
    const QPoint origin = canvas->mapTo(canvas->window(), QPoint(0, 0));
    LayOverChecker(expected.data(), area.w, area, origin.x(), origin.y());
    for (int j = 0; j < area.h; ++j) {
      for (int i = 0; i < area.w; ++i) {
        ASSERT_EQ(shown.pixel(i, j), expected[static_cast<std::size_t>(j) * area.w + i]) << i << "," << j;
      }
    }
    TurnViewTo(0, false);
    Dispatch();
  }
}

// The panel's rows on the real widgets: a click on a group's fold arrow folds
// and opens it, on a mask's thumbnail makes the mask the target (Shift:
// disables it), on the clip column clips the layer to the one below.
TEST_F(QtShellTest, TheLayerRowsFoldArrowMaskThumbnailAndClipColumn) {
  // Layer1 in Group1 with a mask, Layer2 above the group.
  ASSERT_TRUE(GroupActiveEntry());
  SetActivePlace(501);
  ASSERT_EQ(AddMask(), MaskOutcome::kDone);
  SetActivePlace(503);
  ASSERT_TRUE(AddLayer());
  RefreshLayerPanel();
  Dispatch();
  const auto& layers = CurrentDocument().layers;
  ASSERT_TRUE(LayerTreeIsSound(layers));
  ASSERT_EQ(layers.size(), 4u);
  const std::size_t layer1 = 1, group = 2, layer2 = 3;
  ASSERT_EQ(layers[group].kind, LayerKind::kGroup);
  ASSERT_TRUE(Tk().IsGadget(LayerRowControl(layer1)));
  const std::size_t steps = UndoCount();

  ClickGadgetAt(LayerRowControl(group), RowPlaces(group).fold + 4, 12);
  Dispatch();
  EXPECT_EQ(layers[group].folded, 1);
  EXPECT_FALSE(Tk().IsGadget(LayerRowControl(layer1)));  // its contents' rows hidden
  ClickGadgetAt(LayerRowControl(group), RowPlaces(group).fold + 4, 12);
  Dispatch();
  EXPECT_EQ(layers[group].folded, 0);
  ASSERT_TRUE(Tk().IsGadget(LayerRowControl(layer1)));
  EXPECT_EQ(UndoCount(), steps);  // folding is no step

  ClickGadgetAt(LayerRowControl(layer1), RowPlaces(layer1).mask + 8, 12);
  Dispatch();
  EXPECT_EQ(CurrentDocument().ActiveIndex(), 0u);  // the mask, under its layer
  EXPECT_EQ(layers[0].kind, LayerKind::kMask);
  EXPECT_EQ(layers[layer1].maskEnabled, 1);
  KeyPress(win::kMain, Qt::Key_Shift);
  Dispatch();
  MouseClick(GadgetWidget(LayerRowControl(layer1)), QPoint(RowPlaces(layer1).mask + 8, 12), Qt::LeftButton,
             Qt::ShiftModifier);
  Dispatch();
  KeyRelease(win::kMain, Qt::Key_Shift, Qt::ShiftModifier);
  Dispatch();
  EXPECT_EQ(layers[layer1].maskEnabled, 0);

  ClickGadgetAt(LayerRowControl(layer2), RowPlaces(layer2).clip + 3, 12);
  Dispatch();
  EXPECT_EQ(layers[layer2].clip, 1);
  EXPECT_EQ(RowPlaces(layer2).thumbnail, RowPlaces(group).thumbnail + 10);  // the row indented by its clip
  ClickGadgetAt(LayerRowControl(layer2), RowPlaces(layer2).clip + 3, 12);
  Dispatch();
  EXPECT_EQ(layers[layer2].clip, 0);
}

}  // namespace
}  // namespace colvaro::testing
