// The tools behind the dispatcher: which one is shown as in use, the brush's
// outline over the canvas, Esc ending a drag, and the outline's geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "app/language.h"
#include "document/canvas.h"
#include "document/layers.h"
#include "document/selection.h"
#include "document/selection_steps.h"
#include "document/workspace.h"
#include "paint/brush.h"
#include "platform/random.h"
#include "ui/command_menus.h"
#include "ui/dispatch.h"
#include "ui/shell_fixture.h"
#include "ui/stroke_input.h"
#include "ui/tools/band_tools.h"
#include "ui/tools/brush_tool.h"
#include "ui/tools/line_tool.h"
#include "ui/tools/measure_tool.h"
#include "ui/tools/shape_tools.h"
#include "ui/tools/symmetry.h"
#include "ui/tools/tool_controller.h"
#include "ui/undo_commands.h"
#include "ui/view_control.h"
#include "ui/view_zoom.h"

namespace colvaro::testing {
namespace {

class ToolsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    RandomSeed(7);
    UseLanguage("eng");
    ASSERT_TRUE(StartUpProgram());
    GlobalState& g = G();
    Image solid;
    ASSERT_TRUE(MakeImage(solid, 50, 50, 32));
    for (Color& c : solid.pixels) c = RGBA(255, 255, 255, 255);
    ASSERT_TRUE(PutImage(img::kBrushSource, solid));
    g.brushSize = 40;
    g.fixedSize = 1;
    g.randomRotation = 0;
    g.brushRotation = 0;
    g.brushScatter = 0;
    g.mixEnabled = 0;
    g.brushAlpha = 255;
    g.tool = Tool::kBrush;
    g.canvasGuard = guard::kOpen;
    PrepareSessionBrush();
  }

  bool Checked(MenuItemNumber n) {
    for (const FakeMenuItem& item : tk->menuItems) {
      if (!item.separator && item.command == n) return item.checked;
    }
    return false;
  }

  struct Box {
    double left, top, right, bottom;
  };
  static Box Bounds(const CanvasOverlay& o) {
    Box b{1e9, 1e9, -1e9, -1e9};
    for (const OverlayPath& path : o.paths) {
      for (const OverlayPoint& p : path.points) {
        b = {std::min(b.left, p.x), std::min(b.top, p.y), std::max(b.right, p.x), std::max(b.bottom, p.y)};
      }
    }
    return b;
  }
};

TEST_F(ToolsTest, TheToolInUseIsNamedAndItsEntryChecked) {
  struct Case {
    MenuItemNumber command;
    const char* name;
  };
  for (const Case c : {Case{16, "Eraser Circle"}, Case{17, "Eraser Brush"}, Case{9, "Brush"}}) {
    SCOPED_TRACE(c.command);
    Command(c.command);
    EXPECT_EQ(tk->statusTexts[tools::kToolField], c.name);
    for (MenuItemNumber entry : {9, 16, 17}) EXPECT_EQ(Checked(entry), entry == c.command) << entry;
  }
  // B and E on the canvas choose too.
  Event e;
  e.kind = EventKind::kGadget;
  e.window = win::kMain;
  e.source = ctl::kCanvas;
  e.type = kEventCanvasKeyDown;
  e.key = kVkE;
  Send(e);
  EXPECT_EQ(tk->statusTexts[tools::kToolField], "Eraser Brush");
  EXPECT_TRUE(Checked(17));
  EXPECT_FALSE(Checked(9));
}

// The outline of the dab follows the pointer at the zoom in force, for the
// brush (its picture's shape: a square of the brush size) and the circle
// eraser (its diameter);
// it is never part of the canvas surface.
TEST_F(ToolsTest, TheBrushOutlineFollowsThePointerAtTheZoom) {
  G().eraserSize = 10;  // a radius: 21 pixels across
  struct Case {
    int zoomStep;
    std::uint8_t tool;
    double width, height;  // in document pixels
  };
  for (const Case c : {Case{kZoom100, 1, 40, 40}, Case{kZoom100 + 2, 1, 40, 40}, Case{kZoom100 - 3, 2, 40, 40},
                       Case{kZoom100 + 2, 0, 21, 21}}) {
    SCOPED_TRACE(::testing::Message() << c.zoomStep << " " << int(c.tool));
    G().tool = static_cast<Tool>(c.tool);
    ZoomAbout(c.zoomStep, {0, 0});
    tk->SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollX, 0);
    tk->SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollY, 0);
    const std::vector<Color> surface = CanvasSurface().pixels;
    MoveTo(WindowXOf(200), WindowYOf(160));  // canvas pixel (200, 160)
    const double zoom = static_cast<double>(kZoomSteps[c.zoomStep].num) / kZoomSteps[c.zoomStep].den;
    // The dab is centred on the document pixel under the pointer.
    const double x = (std::floor(200 / zoom) + 0.5) * zoom, y = (std::floor(160 / zoom) + 0.5) * zoom;
    ASSERT_FALSE(tk->canvasOverlay.Empty());
    const Box b = Bounds(tk->canvasOverlay);
    EXPECT_NEAR((b.left + b.right) / 2, x, 1e-6);
    EXPECT_NEAR((b.top + b.bottom) / 2, y, 1e-6);
    EXPECT_NEAR(b.right - b.left, c.width * zoom, 0.5 * zoom);
    EXPECT_NEAR(b.bottom - b.top, c.height * zoom, 0.5 * zoom);
    EXPECT_EQ(CanvasSurface().pixels, surface);
  }
}

// Another brush picture of the same size gives another outline: the outline
// is made again whenever the brush is prepared anew.
TEST_F(ToolsTest, TheBrushOutlineFollowsABrushOfTheSameSize) {
  MoveTo(WindowXOf(200), WindowYOf(160));
  const Box square = Bounds(tk->canvasOverlay);
  // A thin bar across the middle of the same 50 x 50 picture.
  Image bar;
  ASSERT_TRUE(MakeImage(bar, 50, 50, 32));
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) bar.Row(y)[x] = y >= 20 && y < 30 ? RGBA(255, 255, 255, 255) : RGBA(0, 0, 0, 0);
  }
  ASSERT_TRUE(PutImage(img::kBrushSource, bar));
  PrepareSessionBrush();
  MoveTo(WindowXOf(201), WindowYOf(160));
  MoveTo(WindowXOf(200), WindowYOf(160));
  const Box thin = Bounds(tk->canvasOverlay);
  EXPECT_NEAR(thin.right - thin.left, square.right - square.left, 1.0);
  EXPECT_LT(thin.bottom - thin.top, (square.bottom - square.top) / 2);
}

// Esc during a stroke ends it: the moves after it paint nothing, and what
// was laid is one undo step.
TEST_F(ToolsTest, EscEndsTheStrokeInProgress) {
  MoveTo(WindowXOf(100), WindowYOf(100));
  Press(WindowXOf(100), WindowYOf(100));
  MoveTo(WindowXOf(150), WindowYOf(100));
  Key(EventKind::kKeyDown, kVkEscape);
  EXPECT_FALSE(tools::ToolDragging());
  MoveTo(WindowXOf(300), WindowYOf(100));
  Release();
  EXPECT_NE(Alpha(LayerPixel(150, 100)), 0u);
  EXPECT_EQ(Alpha(LayerPixel(300, 100)), 0u);
}

TEST(BrushOutlineTest, TheEdgesOfTheShape) {
  // A 4 x 4 brush whose left half is opaque, turned a quarter: the outline is
  // the half's rectangle, across and then along, one closed line through its corners.
  Image brush;
  ASSERT_TRUE(MakeImage(brush, 4, 4, 32));
  for (Color& p : brush.pixels) p = 0;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 2; ++x) brush.pixels[static_cast<std::size_t>(y) * 4 + x] = RGBA(0, 0, 0, 255);
  }
  struct Case {
    double degrees;
    double left, top, right, bottom;
  };
  for (const Case c : {Case{0, -4, -4, 0, 4}, Case{90, -4, -4, 4, 0}}) {
    SCOPED_TRACE(c.degrees);
    const CanvasOverlay o = tools::BrushShapeOutline(brush, 8, c.degrees);
    ASSERT_EQ(o.paths.size(), 1u);
    EXPECT_TRUE(o.paths[0].closed);
    EXPECT_EQ(o.paths[0].points.size(), 4u);
    double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
    for (const OverlayPath& p : o.paths) {
      for (const OverlayPoint& q : p.points) {
        l = std::min(l, q.x), t = std::min(t, q.y), r = std::max(r, q.x), b = std::max(b, q.y);
      }
    }
    EXPECT_NEAR(l, c.left, 1e-9);
    EXPECT_NEAR(t, c.top, 1e-9);
    EXPECT_NEAR(r, c.right, 1e-9);
    EXPECT_NEAR(b, c.bottom, 1e-9);
  }
  // A ring (the middle four clear): a line round the outside and one round the hole.
  for (Color& p : brush.pixels) p = RGBA(0, 0, 0, 255);
  for (int y = 1; y < 3; ++y) {
    for (int x = 1; x < 3; ++x) brush.pixels[static_cast<std::size_t>(y) * 4 + x] = 0;
  }
  const CanvasOverlay ring = tools::BrushShapeOutline(brush, 8, 0);
  ASSERT_EQ(ring.paths.size(), 2u);
  for (const OverlayPath& p : ring.paths) {
    EXPECT_TRUE(p.closed);
    EXPECT_EQ(p.points.size(), 4u);
  }
  // Nothing opaque: a circle of the size.
  for (Color& p : brush.pixels) p = 0;
  const CanvasOverlay circle = tools::BrushShapeOutline(brush, 8, 0);
  ASSERT_EQ(circle.paths.size(), 1u);
  EXPECT_TRUE(circle.paths[0].closed);
}

// Thick Line: a band of the brush size across from the press to the release,
// in the paint colour at the brush opacity, one undo step; a click lays nothing.
TEST_F(ToolsTest, ThickLineLaysABandOfTheBrushSize) {
  G().colorFG = RGB(10, 20, 30);
  G().brushSize = 20;
  Command(tools::kCommandThickLine);
  EXPECT_EQ(tk->statusTexts[tools::kToolField], "Thick Line");
  EXPECT_TRUE(Checked(tools::kCommandThickLine));
  const std::vector<Color> before = CurrentDocument().PixelsOf(CurrentDocument().activeLayer)->pixels;
  Press(WindowXOf(150), WindowYOf(150));
  Release();
  EXPECT_EQ(CurrentDocument().PixelsOf(CurrentDocument().activeLayer)->pixels, before);
  MoveTo(WindowXOf(100), WindowYOf(100));
  Press(WindowXOf(100), WindowYOf(100));
  MoveTo(WindowXOf(200), WindowYOf(150));
  MoveTo(WindowXOf(300), WindowYOf(100));
  EXPECT_FALSE(tk->canvasOverlay.Empty());
  EXPECT_EQ(Alpha(LayerPixel(200, 100)), 0u);  // only the preview while dragging
  Release();
  struct Case {
    int x, y;
    std::uint32_t alpha;
  };
  for (const Case c : {Case{200, 100, 255}, Case{110, 109, 255}, Case{290, 91, 255}, Case{200, 111, 0},
                       Case{200, 88, 0}, Case{97, 100, 0}, Case{200, 150, 0}}) {
    EXPECT_EQ(Alpha(LayerPixel(c.x, c.y)), c.alpha) << c.x << "," << c.y;
  }
  EXPECT_EQ(LayerPixel(200, 100), RGBA(10, 20, 30, 255));
  Command(kCommandUndo);
  EXPECT_EQ(CurrentDocument().PixelsOf(CurrentDocument().activeLayer)->pixels, before);
}

// A line laid as a band keeps to the selection and to the layer's kept
// transparency, as a filled shape does.
TEST_F(ToolsTest, ThickLineKeepsToTheSelectionAndTheKeptTransparency) {
  G().colorFG = RGB(10, 20, 30);
  G().brushSize = 20;
  Document& doc = CurrentDocument();
  const auto drag = [this] {
    MoveTo(WindowXOf(100), WindowYOf(100));
    Press(WindowXOf(100), WindowYOf(100));
    MoveTo(WindowXOf(300), WindowYOf(100));
    Release();
  };
  Command(tools::kCommandThickLine);
  // Only the left half of the band is selected.
  JoinSelection(doc, RectangleSelection(doc.width, doc.height, 0, 0, 200, doc.height), SelectionMode::kReplace);
  drag();
  EXPECT_EQ(Alpha(LayerPixel(150, 100)), 255u);
  EXPECT_EQ(Alpha(LayerPixel(250, 100)), 0u);
  Deselect(doc);
  Command(kCommandUndo);
  // With the transparency kept, only painted pixels take the colour.
  Image* layer = doc.PixelsOf(doc.activeLayer);
  layer->Row(100)[150] = RGBA(200, 0, 0, 90);
  doc.ActiveLayer()->keepAlpha = 1;
  drag();
  EXPECT_EQ(LayerPixel(150, 100), RGBA(10, 20, 30, 90));
  EXPECT_EQ(LayerPixel(250, 100), 0u);
}

}  // namespace
}  // namespace colvaro::testing

namespace colvaro::testing {
namespace {

// Simple Line lays the straight line between the press and the release as
// one undo step, whatever the pointer did between; the line shows over the
// canvas while dragging and never in its surface; Esc drops it.
TEST_F(ToolsTest, SimpleLinePaintsTheStraightLineOfAVShapedDrag) {
  G().brushSize = 10;
  PrepareSessionBrush();
  Command(tools::kCommandSimpleLine);
  EXPECT_EQ(tk->statusTexts[tools::kToolField], "Simple Line");
  EXPECT_TRUE(Checked(tools::kCommandSimpleLine));
  EXPECT_FALSE(Checked(9));
  const std::vector<Color> surface = CanvasSurface().pixels;
  MoveTo(WindowXOf(100), WindowYOf(100));
  Press(WindowXOf(100), WindowYOf(100));
  MoveTo(WindowXOf(200), WindowYOf(300));  // the V's lower point
  MoveTo(WindowXOf(300), WindowYOf(100));
  EXPECT_EQ(tk->canvasOverlay.paths.size(), 1u);  // the line, not yet laid
  EXPECT_EQ(CanvasSurface().pixels, surface);
  Release();
  EXPECT_TRUE(tk->canvasOverlay.Empty());
  for (int x : {100, 150, 200, 250, 300}) EXPECT_NE(Alpha(LayerPixel(x, 100)), 0u) << x;
  for (int y : {200, 250, 300}) EXPECT_EQ(Alpha(LayerPixel(200, y)), 0u) << y;
  EXPECT_EQ(Alpha(LayerPixel(100, 120)), 0u);
  Command(kCommandUndo);
  for (int x : {100, 200, 300}) EXPECT_EQ(Alpha(LayerPixel(x, 100)), 0u) << x;
  // Esc during the drag: nothing laid.
  MoveTo(WindowXOf(100), WindowYOf(400));
  Press(WindowXOf(100), WindowYOf(400));
  MoveTo(WindowXOf(300), WindowYOf(400));
  Command(23);  // Esc, the Quit shortcut, during the drag
  EXPECT_EQ(G().quitRequested, 0);
  EXPECT_TRUE(tk->canvasOverlay.Empty());
  Release();
  EXPECT_EQ(Alpha(LayerPixel(200, 400)), 0u);
  // A press and release in place: one dab there.
  MoveTo(WindowXOf(500), WindowYOf(500));
  Press(WindowXOf(500), WindowYOf(500));
  Release();
  EXPECT_NE(Alpha(LayerPixel(500, 500)), 0u);
  EXPECT_EQ(Alpha(LayerPixel(520, 500)), 0u);
  // The brush's entry chooses the brush again.
  Command(9);
  EXPECT_EQ(tk->statusTexts[tools::kToolField], "Brush");
  EXPECT_FALSE(Checked(tools::kCommandSimpleLine));
}

}  // namespace
}  // namespace colvaro::testing

namespace colvaro::testing {
namespace {

// The toolbar's Undo and Redo are Edit > Undo and Redo.
TEST_F(ToolsTest, TheToolbarsUndoAndRedoTakeAStrokeAwayAndBack) {
  Drag(WindowXOf(100), WindowYOf(100), WindowXOf(300), WindowYOf(100), 4);
  ASSERT_NE(Alpha(LayerPixel(200, 100)), 0u);
  Command(kButtonUndo);
  EXPECT_EQ(Alpha(LayerPixel(200, 100)), 0u);
  Command(kButtonRedo);
  EXPECT_NE(Alpha(LayerPixel(200, 100)), 0u);
}

}  // namespace
}  // namespace colvaro::testing

namespace colvaro::testing {
namespace {

// The paths of the outlined shapes and the line, for a table of drags:
// the dabs go along them, the rest of the box stays untouched.
TEST(DabPathTest, ThePathsOfTheDrags) {
  const tools::SimpleLineTool line;
  const tools::BoxOutlinedTool box;
  const tools::CircleOutlinedTool circle;
  using P = std::vector<DabPoint>;
  auto same = [](const P& a, const P& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    }
    return true;
  };
  EXPECT_TRUE(same(line.Path({1, 2}, {30, 40}), P{{1, 2}, {30, 40}}));
  EXPECT_TRUE(same(line.Path({5, 5}, {5, 5}), P{{5, 5}}));  // a click: one dab
  EXPECT_TRUE(same(box.Path({10, 20}, {50, 60}), P{{10, 20}, {50, 20}, {50, 60}, {10, 60}, {10, 20}}));
  EXPECT_TRUE(same(box.Path({10, 20}, {50, 20}), P{{10, 20}, {50, 20}}));  // flat: a line
  EXPECT_TRUE(same(circle.Path({10, 20}, {10, 20}), P{{10, 20}}));
  // The ellipse in the box (0, 0) .. (200, 100): closed, every point on it.
  const P e = circle.Path({0, 0}, {200, 100});
  ASSERT_GE(e.size(), 17u);
  EXPECT_EQ(e.front().x, e.back().x);
  EXPECT_EQ(e.front().y, e.back().y);
  for (const DabPoint& p : e) {
    const double u = (p.x - 100.0) / 100.0, v = (p.y - 50.0) / 50.0;
    EXPECT_NEAR(u * u + v * v, 1.0, 1e-5);
  }
  // Chords close enough to the curve: at most half a pixel off.
  for (std::size_t i = 1; i < e.size(); ++i) {
    const double mx = (e[i].x + e[i - 1].x) / 2.0 - 100.0, my = (e[i].y + e[i - 1].y) / 2.0 - 50.0;
    const double u = mx / 100.0, v = my / 50.0;
    EXPECT_GT(std::sqrt(u * u + v * v) * 50.0, 50.0 - 0.5) << i;
  }
}

// Box Outlined lays the box's sides and leaves its middle untouched, as one undo step.
TEST_F(ToolsTest, BoxOutlinedLeavesTheMiddleUntouched) {
  G().brushSize = 10;
  PrepareSessionBrush();
  Command(tools::kCommandBoxOutlined);
  EXPECT_EQ(tk->statusTexts[tools::kToolField], "Box Outlined");
  Drag(WindowXOf(100), WindowYOf(100), WindowXOf(300), WindowYOf(200), 6);
  for (auto [x, y] : {std::pair{100, 100}, {200, 100}, {300, 150}, {200, 200}, {100, 150}}) {
    EXPECT_NE(Alpha(LayerPixel(x, y)), 0u) << x << "," << y;
  }
  EXPECT_EQ(Alpha(LayerPixel(200, 150)), 0u);
  EXPECT_EQ(Alpha(LayerPixel(320, 150)), 0u);
  Command(kCommandUndo);
  EXPECT_EQ(Alpha(LayerPixel(200, 100)), 0u);
  EXPECT_EQ(Alpha(LayerPixel(300, 150)), 0u);
}

}  // namespace
}  // namespace colvaro::testing

namespace colvaro::testing {
namespace {

// The filled shapes' coverage: whole inside, none outside the shape, each
// pixel what its 16 samples say, symmetric as the shape is.
TEST(FilledShapeTest, CoverageOfTheShapes) {
  const tools::CircleTool circle;
  const tools::BoxTool box;
  const tools::RoundedBoxTool rounded;
  G().brushSize = 8;                        // the rounded corners' radius 4
  const tools::ShapeBox b{10, 20, 29, 35};  // 20 x 16 pixels
  struct Case {
    const tools::FilledShapeTool* tool;
    int x, y;
    unsigned alpha;
  };
  for (const Case c : {Case{&box, 0, 0, 255}, Case{&box, 19, 15, 255}, Case{&circle, 0, 0, 0},
                       Case{&circle, 10, 8, 255}, Case{&circle, 0, 8, 255}, Case{&rounded, 0, 0, 0},
                       Case{&rounded, 10, 0, 255}, Case{&rounded, 0, 8, 255}, Case{&rounded, 2, 2, 255}}) {
    SCOPED_TRACE(::testing::Message() << c.tool->NameKey() << " " << c.x << "," << c.y);
    const Image shape = c.tool->Render(b, RGB(1, 2, 3));
    ASSERT_EQ(shape.width, 20);
    ASSERT_EQ(shape.height, 16);
    EXPECT_EQ(Alpha(shape.At(c.x, c.y)), c.alpha);
    EXPECT_EQ(shape.At(c.x, c.y) & 0xFFFFFFu, RGB(1, 2, 3));
    // Symmetric about both middles.
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 20; ++x) {
        ASSERT_EQ(shape.At(x, y), shape.At(19 - x, y)) << x << "," << y;
        ASSERT_EQ(shape.At(x, y), shape.At(x, 15 - y)) << x << "," << y;
      }
    }
  }
  // The ellipse's edge is antialiased: between none and whole along it.
  const Image disc = circle.Render(b, 0);
  int partial = 0;
  for (Color c : disc.pixels) partial += Alpha(c) > 0 && Alpha(c) < 255;
  EXPECT_GT(partial, 20);
}

// A filled box at the brush opacity on the active layer, one undo step; the
// preview never reaches the layer or the canvas surface.
TEST_F(ToolsTest, BoxFillsTheDragsBoxAtTheBrushOpacity) {
  G().brushAlpha = 128;
  G().colorFG = RGB(10, 20, 30);
  Command(tools::kCommandBox);
  EXPECT_EQ(tk->statusTexts[tools::kToolField], "Box");
  const std::vector<Color> surface = CanvasSurface().pixels;
  MoveTo(WindowXOf(300), WindowYOf(200));
  Press(WindowXOf(300), WindowYOf(200));
  MoveTo(WindowXOf(200), WindowYOf(150));
  MoveTo(WindowXOf(100), WindowYOf(100));
  EXPECT_FALSE(tk->canvasOverlay.Empty());
  EXPECT_EQ(CanvasSurface().pixels, surface);
  EXPECT_EQ(Alpha(LayerPixel(200, 150)), 0u);
  Release();
  for (auto [x, y] : {std::pair{100, 100}, {300, 200}, {200, 150}}) {
    EXPECT_EQ(LayerPixel(x, y), RGBA(10, 20, 30, 128)) << x << "," << y;
  }
  EXPECT_EQ(Alpha(LayerPixel(99, 150)), 0u);
  EXPECT_EQ(Alpha(LayerPixel(301, 150)), 0u);
  EXPECT_EQ(Alpha(LayerPixel(200, 201)), 0u);
  Command(kCommandUndo);
  EXPECT_EQ(Alpha(LayerPixel(200, 150)), 0u);
}

}  // namespace
}  // namespace colvaro::testing

namespace colvaro::testing {
namespace {

// Shift turns a line to the nearest multiple of 15 degrees, its length kept,
// and makes a circle's box a square on the drag's longer side.
TEST(ShiftSnapTest, LinesTo15DegreesAndCirclesToSquares) {
  struct LineCase {
    DabPoint from, to, snapped;
  };
  for (const LineCase c : {LineCase{{10.5f, 10.5f}, {110.5f, 14.5f}, {110.5f, 10.5f}},   // 2.3 degrees: flat
                           LineCase{{10.5f, 10.5f}, {10.5f, 10.5f}, {10.5f, 10.5f}},     // no length
                           LineCase{{50.5f, 50.5f}, {53.5f, -49.5f}, {50.5f, -49.5f}},   // up
                           LineCase{{0.5f, 0.5f}, {-99.5f, 2.5f}, {-99.5f, 0.5f}},       // left
                           LineCase{{0.5f, 0.5f}, {70.5f, 72.5f}, {71.5f, 71.5f}},       // 45.8: 45 degrees
                           LineCase{{0.5f, 0.5f}, {100.5f, 27.5f}, {100.5f, 27.5f}}}) {  // 15.06: 15 degrees
    SCOPED_TRACE(::testing::Message() << c.to.x << "," << c.to.y);
    const DabPoint p = tools::SnapTo15Degrees(c.from, c.to);
    EXPECT_EQ(p.x, c.snapped.x);
    EXPECT_EQ(p.y, c.snapped.y);
  }
  // Every snapped line lies within a pixel of a multiple of 15 degrees.
  for (int a = 0; a < 360; a += 7) {
    const double r = a * std::numbers::pi / 180.0;
    const DabPoint from{200.5f, 200.5f};
    const DabPoint p = tools::SnapTo15Degrees(
        from, {static_cast<float>(200.5 + 150 * std::cos(r)), static_cast<float>(200.5 + 150 * std::sin(r))});
    const double got = std::atan2(p.y - from.y, p.x - from.x) * 180.0 / std::numbers::pi;
    const double nearest = std::round(got / 15.0) * 15.0;
    EXPECT_LT(std::fabs(got - nearest), 0.6) << a;
    EXPECT_NEAR(std::hypot(p.x - from.x, p.y - from.y), 150.0, 1.0) << a;
  }
  struct BoxCase {
    int fromX, fromY, toX, toY, squareX, squareY;
  };
  for (const BoxCase c : {BoxCase{10, 10, 50, 20, 50, 50}, BoxCase{10, 10, 0, 40, -20, 40},
                          BoxCase{10, 10, 10, 10, 10, 10}, BoxCase{10, 10, 5, 8, 5, 5}}) {
    int x = c.toX, y = c.toY;
    tools::SquareCorner(c.fromX, c.fromY, x, y);
    EXPECT_EQ(x, c.squareX) << c.toX << "," << c.toY;
    EXPECT_EQ(y, c.squareY) << c.toX << "," << c.toY;
  }
}

// Shift held during the drag: Simple Line lays the snapped line, Circle a
// round disc.
TEST_F(ToolsTest, ShiftSnapsTheLineAndRoundsTheCircle) {
  G().brushSize = 4;
  PrepareSessionBrush();
  Command(tools::kCommandSimpleLine);
  Key(EventKind::kKeyDown, kVkShift);
  Drag(WindowXOf(100), WindowYOf(100), WindowXOf(300), WindowYOf(110), 4);  // 2.9 degrees
  Key(EventKind::kKeyUp, kVkShift);
  EXPECT_NE(Alpha(LayerPixel(300, 100)), 0u);
  EXPECT_EQ(Alpha(LayerPixel(300, 110)), 0u);
  Command(tools::kCommandCircle);
  Key(EventKind::kKeyDown, kVkShift);
  Drag(WindowXOf(100), WindowYOf(200), WindowXOf(140), WindowYOf(300), 4);
  Key(EventKind::kKeyUp, kVkShift);
  // The circle of the square 100..200 x 200..300.
  EXPECT_NE(Alpha(LayerPixel(190, 250)), 0u);
  EXPECT_NE(Alpha(LayerPixel(150, 295)), 0u);
  EXPECT_EQ(Alpha(LayerPixel(101, 201)), 0u);
}

// B and E leave a line or shape tool, whichever painting tool was in use.
TEST_F(ToolsTest, BAndELeaveTheShapeTools) {
  Event e;
  e.kind = EventKind::kGadget;
  e.window = win::kMain;
  e.source = ctl::kCanvas;
  e.type = kEventCanvasKeyDown;
  struct Case {
    int key;
    Tool before;
    const char* name;
  };
  for (const Case c : {Case{kVkB, Tool::kBrush, "Brush"}, Case{kVkE, Tool::kBrushEraser, "Eraser Brush"},
                       Case{kVkB, Tool::kBrushEraser, "Brush"}}) {
    SCOPED_TRACE(c.name);
    G().tool = c.before;
    Command(tools::kCommandBox);
    ASSERT_EQ(tk->statusTexts[tools::kToolField], "Box");
    e.key = c.key;
    Send(e);
    EXPECT_EQ(tk->statusTexts[tools::kToolField], c.name);
    EXPECT_FALSE(Checked(tools::kCommandBox));
  }
}

// The toolbar's Undo and Redo are greyed as the Edit entries are.
TEST_F(ToolsTest, TheToolbarsUndoAndRedoGreyAsTheEntries) {
  auto greyed = [&](MenuItemNumber n) { return tk->toolbarDisabled.count(n) != 0; };
  struct Step {
    const char* what;
    std::function<void()> run;
    bool undoGreyed, redoGreyed;
  };
  const Step steps[] = {
      {"start", [] {}, true, true},
      {"stroke", [&] { Drag(WindowXOf(100), WindowYOf(100), WindowXOf(300), WindowYOf(100), 4); }, false, true},
      {"undo", [&] { Command(kButtonUndo); }, true, false},
      {"redo", [&] { Command(kButtonRedo); }, false, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.run();
    EXPECT_EQ(greyed(kButtonUndo), s.undoGreyed);
    EXPECT_EQ(greyed(kButtonRedo), s.redoGreyed);
    for (const FakeMenuItem& item : tk->menuItems) {
      if (!item.separator && item.command == kCommandUndo) {
        EXPECT_EQ(item.disabled, s.undoGreyed);
      }
    }
  }
}

}  // namespace
}  // namespace colvaro::testing

namespace colvaro::testing {
namespace {

// Symmetry: a stroke with an axis on lays the plain stroke and its mirror
// image, bit for bit the plain stroke's layer flipped, as one undo step; the
// axes show over the canvas, never in it; lines and shapes are not mirrored.
TEST_F(ToolsTest, SymmetryMirrorsTheStrokesDabsExactly) {
  G().brushSize = 24;
  G().brushRotation = 30;  // a turned stamp, and a square brush whose picture is not symmetric
  Image brush;
  ASSERT_TRUE(MakeImage(brush, 20, 20, 32));
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) brush.pixels[y * 20 + x] = RGBA(255, 255, 255, (x * 13 + y * 3) % 256);
  }
  ASSERT_TRUE(PutImage(img::kBrushSource, brush));
  G().brushAlpha = 200;
  // The layer as it is now (an undo puts back the layer list, each layer
  // with its own pixels, in new places).
  const auto layer = []() -> const Image& { return *ActiveLayerImage(); };
  const int w = layer().width, h = layer().height;
  auto stroke = [&] { Drag(WindowXOf(w / 4), WindowYOf(h / 5), WindowXOf(w / 3), WindowYOf(h / 3), 6); };
  struct Case {
    MenuItemNumber entries[2];
    bool flipX, flipY;
  };
  for (const Tool tool : {Tool::kBrush, Tool::kBrushEraser, Tool::kCircleEraser}) {
    for (const Case c : {Case{{tools::kCommandMirrorVertical, 0}, true, false},
                         Case{{tools::kCommandMirrorHorizontal, 0}, false, true},
                         Case{{tools::kCommandMirrorVertical, tools::kCommandMirrorHorizontal}, true, true}}) {
      SCOPED_TRACE(::testing::Message() << int(tool) << " " << c.flipX << c.flipY);
      // The erasers work on a full layer, painted the same each time.
      G().tool = Tool::kBrush;
      const bool eraser = tool != Tool::kBrush;
      if (eraser) {
        G().brushRotation = 0;
        Command(tools::kCommandBox);
        Drag(WindowXOf(0), WindowYOf(0), WindowXOf(w - 1), WindowYOf(h - 1), 2);
        Command(tools::kCommandBrush);
        G().brushRotation = 30;
      }
      G().tool = tool;
      PrepareSessionBrush();
      const std::vector<Color> before = layer().pixels;
      stroke();
      const std::vector<Color> plain = layer().pixels;
      Command(kCommandUndo);
      ASSERT_EQ(layer().pixels, before);
      MoveTo(WindowXOf(10), WindowYOf(10));
      const std::size_t outline = tk->canvasOverlay.paths.size();
      for (MenuItemNumber n : c.entries) {
        if (n != 0) Command(n);
      }
      EXPECT_EQ(tk->canvasOverlay.paths.size(), outline + (c.flipX && c.flipY ? 2u : 1u));  // the axes too
      stroke();
      // Each quarter is the plain stroke's layer, flipped as that quarter is.
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const bool right = 2 * x >= w, lower = 2 * y >= h;
          if ((right && !c.flipX) || (lower && !c.flipY)) {
            ASSERT_EQ(layer().At(x, y), before[y * w + x]) << x << "," << y;
            continue;
          }
          const int sx = right ? w - 1 - x : x, sy = lower ? h - 1 - y : y;
          ASSERT_EQ(layer().At(x, y), plain[sy * w + sx]) << x << "," << y;
        }
      }
      Command(kCommandUndo);  // one step
      ASSERT_EQ(layer().pixels, before);
      for (MenuItemNumber n : c.entries) {
        if (n != 0) Command(n);
      }
      EXPECT_EQ(tools::SymmetryAxes(), 0);
      if (eraser) Command(kCommandUndo);
    }
  }
  // A line tool lays no mirror image.
  Command(tools::kCommandMirrorVertical);
  G().tool = Tool::kBrush;
  Command(tools::kCommandSimpleLine);
  Drag(WindowXOf(20), WindowYOf(20), WindowXOf(60), WindowYOf(20), 2);
  EXPECT_NE(Alpha(LayerPixel(40, 20)), 0u);
  EXPECT_EQ(Alpha(LayerPixel(w - 41, 20)), 0u);
}

}  // namespace
}  // namespace colvaro::testing

namespace colvaro::testing {
namespace {

// Measure's readout for a table of drags: length in pixels, angle counter-
// clockwise from the right, a drag of no length 0 and 0.
TEST(MeasureTest, LengthAndAngleOfTheDrags) {
  struct Case {
    int x0, y0, x1, y1;
    const char* text;
  };
  for (const Case c : {Case{0, 0, 0, 0, "Length: 0.0 px, angle: 0.0 degrees"},
                       Case{10, 10, 13, 6, "Length: 5.0 px, angle: 53.1 degrees"},
                       Case{10, 10, 0, 10, "Length: 10.0 px, angle: 180.0 degrees"},
                       Case{10, 10, 10, 30, "Length: 20.0 px, angle: -90.0 degrees"},
                       Case{0, 0, 100, 100, "Length: 141.4 px, angle: -45.0 degrees"}}) {
    EXPECT_EQ(tools::MeasurementText(tools::Measure(c.x0, c.y0, c.x1, c.y1)), c.text);
  }
}

// Measure reads the drag in the status bar and paints nothing; Mark's clicks
// place guides shown over the canvas, never in the document or its surface.
TEST_F(ToolsTest, MeasureReadsTheDragAndMarkPlacesGuides) {
  const std::vector<Color> layer = ActiveLayerImage()->pixels;
  const std::vector<Color> surface = CanvasSurface().pixels;
  Command(tools::kCommandMeasure);
  EXPECT_EQ(tk->statusTexts[tools::kToolField], "Measure");
  Drag(WindowXOf(100), WindowYOf(100), WindowXOf(130), WindowYOf(60), 3);
  EXPECT_EQ(tk->statusTexts[tools::kToolField], "Length: 50.0 px, angle: 53.1 degrees");
  Command(tools::kCommandMark);
  EXPECT_EQ(tk->statusTexts[tools::kToolField], "Mark");
  EXPECT_TRUE(Checked(tools::kCommandMark));
  MoveTo(WindowXOf(200), WindowYOf(150));
  Press(WindowXOf(200), WindowYOf(150));
  Release();
  Key(EventKind::kKeyDown, kVkShift);
  Press(WindowXOf(200), WindowYOf(150));
  Release();
  Key(EventKind::kKeyUp, kVkShift);
  EXPECT_EQ(tools::PlacedGuides().vertical, std::vector<int>{200});
  EXPECT_EQ(tools::PlacedGuides().horizontal, std::vector<int>{150});
  MoveTo(WindowXOf(300), WindowYOf(300));
  EXPECT_EQ(tk->canvasOverlay.paths.size(), 2u);
  EXPECT_EQ(ActiveLayerImage()->pixels, layer);
  EXPECT_EQ(CanvasSurface().pixels, surface);
  Command(tools::kCommandBrush);
  EXPECT_EQ(tk->statusTexts[tools::kToolField], "Brush");
}

// Speed Lines: parallel to the drag, across twice the brush size, pointed at
// both ends and within the drag's length; Radial Lines: from about the ring the
// drag spans out past every corner of the document, pointed at the ring.
TEST(BandToolsTest, SpeedAndRadialLinesGeometry) {
  struct SpeedCase {
    DabPoint from, to;
    int brushSize;
    std::size_t lines;
  };
  for (const SpeedCase c : {SpeedCase{{10, 10}, {310, 10}, 40, 6}, SpeedCase{{200, 50}, {20, 230}, 1, 3},
                            SpeedCase{{0, 0}, {0, 400}, 400, 25}, SpeedCase{{5, 5}, {5, 5}, 40, 0}}) {
    SCOPED_TRACE(c.brushSize);
    const std::vector<Band> bands = tools::SpeedLinesTool().Bands(c.from, c.to, 500, 500, c.brushSize);
    ASSERT_EQ(bands.size(), 2 * c.lines);
    const double dx = c.to.x - c.from.x, dy = c.to.y - c.from.y, length = std::hypot(dx, dy);
    double nearest = 1e9, farthest = -1e9;
    for (std::size_t i = 0; i < bands.size(); i += 2) {
      const Band& a = bands[i];
      const Band& b = bands[i + 1];
      EXPECT_EQ(a.halfA, 0.0);
      EXPECT_EQ(b.halfB, 0.0);
      EXPECT_GT(a.halfB, 0.0);
      // Along the drag: the cross product with its direction is the same at both ends.
      const double acrossA = ((a.ax - c.from.x) * dy - (a.ay - c.from.y) * dx) / length;
      const double acrossB = ((b.bx - c.from.x) * dy - (b.by - c.from.y) * dx) / length;
      EXPECT_NEAR(acrossA, acrossB, 1e-6);
      nearest = std::min(nearest, acrossA), farthest = std::max(farthest, acrossA);
      const double alongA = ((a.ax - c.from.x) * dx + (a.ay - c.from.y) * dy) / length;
      const double alongB = ((b.bx - c.from.x) * dx + (b.by - c.from.y) * dy) / length;
      EXPECT_GE(alongA, -1e-6);
      EXPECT_LE(alongB, length + 1e-6);
      EXPECT_LT(alongA, alongB);
    }
    if (c.lines > 0) {
      EXPECT_NEAR(farthest - nearest, 2.0 * c.brushSize, 1e-6);
    }
  }
  struct RadialCase {
    DabPoint from, to;
    int brushSize;
    std::size_t lines;
  };
  for (const RadialCase c : {RadialCase{{250, 250}, {300, 250}, 50, 200}, RadialCase{{10, 490}, {10, 490}, 1, 24},
                             RadialCase{{-50, 100}, {0, 100}, 200, 360}}) {
    SCOPED_TRACE(c.brushSize);
    const std::vector<Band> bands = tools::RadialLinesTool().Bands(c.from, c.to, 500, 500, c.brushSize);
    ASSERT_EQ(bands.size(), c.lines);
    const double ring = std::hypot(c.to.x - c.from.x, c.to.y - c.from.y);
    double far = 0;
    for (const double x : {0.0, 500.0}) {
      for (const double y : {0.0, 500.0}) far = std::max(far, std::hypot(x - c.from.x, y - c.from.y));
    }
    for (const Band& b : bands) {
      EXPECT_EQ(b.halfA, 0.0);
      EXPECT_GT(b.halfB, 0.0);
      const double inner = std::hypot(b.ax - c.from.x, b.ay - c.from.y);
      EXPECT_GE(inner, 0.85 * ring - 1e-6);
      EXPECT_LE(inner, 1.15 * ring + 1e-6);
      EXPECT_GT(std::hypot(b.bx - c.from.x, b.by - c.from.y), far);
      // Pointed at the press point.
      const double cross = (b.ax - c.from.x) * (b.by - c.from.y) - (b.ay - c.from.y) * (b.bx - c.from.x);
      EXPECT_NEAR(cross, 0.0, 1e-6 * far * far);
    }
  }
}

}  // namespace
}  // namespace colvaro::testing

namespace colvaro::testing {
namespace {

// Brush Circle paints with the round tip: an opaque middle, a soft rim and
// nothing in the corners of its box, where the square picture brush paints;
// Brush Custom takes the picture again.
TEST_F(ToolsTest, BrushCirclePaintsTheSoftRoundTip) {
  G().brushSize = 40;
  Command(tools::kCommandBrushCircle);
  EXPECT_EQ(tk->statusTexts[tools::kToolField], "Brush");
  EXPECT_TRUE(Checked(tools::kCommandBrushCircle));
  EXPECT_FALSE(Checked(9));
  struct Case {
    int x, y;
  };
  auto dab = [&](int x, int y) {
    MoveTo(WindowXOf(x), WindowYOf(y));
    Press(WindowXOf(x), WindowYOf(y));
    Release();
  };
  dab(100, 100);
  EXPECT_EQ(Alpha(LayerPixel(100, 100)), 255u);
  const unsigned rim = Alpha(LayerPixel(100 + 16, 100));
  EXPECT_GT(rim, 0u);
  EXPECT_LT(rim, 255u);
  for (const Case c : {Case{100 - 19, 100 - 19}, Case{100 + 18, 100 + 18}, Case{100 + 19, 100 - 19}}) {
    EXPECT_EQ(Alpha(LayerPixel(c.x, c.y)), 0u) << c.x << "," << c.y;
  }
  Command(9);
  EXPECT_TRUE(Checked(9));
  EXPECT_FALSE(Checked(tools::kCommandBrushCircle));
  dab(300, 100);
  for (const Case c : {Case{300 - 19, 100 - 19}, Case{300 + 18, 100 + 18}, Case{300 + 16, 100}}) {
    EXPECT_EQ(Alpha(LayerPixel(c.x, c.y)), 255u) << c.x << "," << c.y;
  }
}

// Brush line: Shift + click lays the straight line from where the previous
// stroke ended, as one undo step; a click without Shift is a dab of its own.
TEST_F(ToolsTest, BrushLineShiftClickContinuesFromThePreviousStroke) {
  G().brushSize = 10;
  PrepareSessionBrush();
  Command(tools::kCommandBrushLine);
  EXPECT_EQ(tk->statusTexts[tools::kToolField], "Brush line");
  EXPECT_TRUE(Checked(tools::kCommandBrushLine));
  EXPECT_FALSE(Checked(9));
  Drag(WindowXOf(100), WindowYOf(200), WindowXOf(100), WindowYOf(100), 4);  // ends at (100, 100)
  Key(EventKind::kKeyDown, kVkShift);
  MoveTo(WindowXOf(300), WindowYOf(100));
  Press(WindowXOf(300), WindowYOf(100));
  Release();
  Key(EventKind::kKeyUp, kVkShift);
  for (int x : {100, 150, 200, 250, 300}) EXPECT_NE(Alpha(LayerPixel(x, 100)), 0u) << x;
  EXPECT_EQ(Alpha(LayerPixel(200, 130)), 0u);
  Command(kCommandUndo);
  for (int x : {150, 200, 250, 300}) EXPECT_EQ(Alpha(LayerPixel(x, 100)), 0u) << x;
  EXPECT_NE(Alpha(LayerPixel(100, 150)), 0u);  // the first stroke stays
  // Without Shift: a dab of its own, no line.
  MoveTo(WindowXOf(300), WindowYOf(300));
  Press(WindowXOf(300), WindowYOf(300));
  Release();
  EXPECT_NE(Alpha(LayerPixel(300, 300)), 0u);
  EXPECT_EQ(Alpha(LayerPixel(200, 200)), 0u);
  // The plain brush does not continue lines.
  Command(9);
  Key(EventKind::kKeyDown, kVkShift);
  MoveTo(WindowXOf(300), WindowYOf(500));
  Press(WindowXOf(300), WindowYOf(500));
  Release();
  Key(EventKind::kKeyUp, kVkShift);
  EXPECT_EQ(Alpha(LayerPixel(300, 400)), 0u);
}

}  // namespace
}  // namespace colvaro::testing

namespace colvaro::testing {
namespace {

// A point goes onto the middle of the nearest guide within 8 screen pixels,
// each axis on its own guides; at a higher zoom the reach in document pixels shrinks.
TEST(GuideSnapTest, PointsWithinEightScreenPixelsGoOntoTheGuide) {
  const tools::Guides guides{{100, 112}, {50}};
  struct Case {
    float x, y;
    double zoom;
    float snappedX, snappedY;
  };
  for (const Case c : {
           Case{100.5f, 10.0f, 1.0, 100.5f, 10.0f},   // on the guide already; no horizontal near
           Case{92.5f, 10.0f, 1.0, 100.5f, 10.0f},    // 8 pixels off: still drawn
           Case{92.4f, 10.0f, 1.0, 92.4f, 10.0f},     // 8.1 off: left
           Case{92.6f, 57.0f, 1.0, 100.5f, 50.5f},    // both axes
           Case{106.5f, 10.0f, 1.0, 100.5f, 10.0f},   // halfway: the first guide
           Case{108.5f, 10.0f, 1.0, 112.5f, 10.0f},   // nearer the second
           Case{104.0f, 10.0f, 2.0, 100.5f, 10.0f},   // 3.5 document pixels are 7 screen pixels
           Case{96.0f, 10.0f, 2.0, 96.0f, 10.0f},     // 4.5 are 9
           Case{140.0f, 10.0f, 0.25, 112.5f, 10.0f},  // zoomed out: 27.5 are 6.9
           Case{100.0f, 52.0f, 0.0, 100.0f, 52.0f},   // no zoom: no snap
       }) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " at " << c.zoom);
    const DabPoint p = tools::SnapToGuides({c.x, c.y}, guides, c.zoom);
    EXPECT_EQ(p.x, c.snappedX);
    EXPECT_EQ(p.y, c.snappedY);
  }
  EXPECT_EQ(tools::SnapToGuides({3.0f, 4.0f}, {}, 1.0).x, 3.0f);
}

// Simple Line and Box drawn a few pixels off a guide lie on it; the brush does not snap.
TEST_F(ToolsTest, LineAndShapeToolsSnapToTheGuides) {
  G().brushSize = 10;
  PrepareSessionBrush();
  tools::PlacedGuides() = {{200}, {400}};
  Command(tools::kCommandSimpleLine);
  Drag(WindowXOf(205), WindowYOf(100), WindowXOf(205), WindowYOf(300), 4);
  EXPECT_NE(Alpha(LayerPixel(196, 200)), 0u);  // the line's dabs centred on x = 200.5
  EXPECT_EQ(Alpha(LayerPixel(207, 200)), 0u);
  Command(tools::kCommandBox);
  Drag(WindowXOf(500), WindowYOf(396), WindowXOf(600), WindowYOf(500), 4);
  EXPECT_EQ(Alpha(LayerPixel(550, 399)), 0u);  // the box's top on the guide
  EXPECT_NE(Alpha(LayerPixel(550, 400)), 0u);
  Command(9);
  Drag(WindowXOf(705), WindowYOf(100), WindowXOf(705), WindowYOf(300), 4);
  EXPECT_NE(Alpha(LayerPixel(708, 200)), 0u);
}

}  // namespace
}  // namespace colvaro::testing
