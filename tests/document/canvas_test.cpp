// The canvas composite on hand-made stacks.
#include "document/workspace.h"
#include "document_fixture.h"
#include "support/layer_places.h"
#include "ui/dispatch.h"
#include "ui/layer_panel_view.h"

namespace colvaro::testing {
namespace {

constexpr Color kClearPixel = 0;  // where no layer shows

class CanvasTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    AddLayer();
    AddLayer();
    fake->canvasRepaints.clear();
  }
  Color At(int x, int y) { return CanvasSurface().At(x, y); }
  // Redraws and keeps the rectangle handed back for repainting, as the dispatcher would repaint it.
  void Redraw() {
    const Rect changed = RedrawCanvas();
    if (!changed.Empty()) fake->canvasRepaints.push_back(changed);
  }
  void RedrawAll() {
    MarkCanvasAll();
    Redraw();
  }
};

TEST_F(CanvasTest, BlackAtHalfAlphaKeepsItsAlpha) {
  FillLayer(501, {0, 0, 40, 30}, RGBA(0, 0, 0, 128));
  RedrawAll();
  EXPECT_EQ(At(0, 0), RGBA(0, 0, 0, 128));
  Color sample = 0;
  ASSERT_TRUE(CanvasPixel(0, 0, sample));
  EXPECT_EQ(sample, RGBA(127, 127, 127, 255));  // a stroke samples it over white
  CurrentDocument().layers[0].opacity = 128;
  Redraw();  // an opacity change is seen without a mark
  EXPECT_EQ(At(0, 0), RGBA(0, 0, 0, 64));
  ASSERT_TRUE(CanvasPixel(0, 0, sample));
  EXPECT_EQ(sample, RGBA(191, 191, 191, 255));
  ExpectCanvasIsReference();
}

TEST_F(CanvasTest, HiddenAndZeroOpacityLayersAreSkipped) {
  struct Case {
    int visible;
    int opacity;
    bool shows;
  };
  const Case cases[] = {{1, 255, true}, {1, 0, false}, {0, 255, false}, {0, 0, false}, {1, 1, true}};
  FillLayer(501, {0, 0, 40, 30}, RGBA(0, 0, 0, 255));
  FillLayer(502, {0, 0, 40, 30}, RGBA(255, 0, 0, 255));
  for (const Case& c : cases) {
    for (Layer& layer : CurrentDocument().layers) {
      layer.visible = static_cast<std::int8_t>(c.visible);
      layer.opacity = static_cast<std::uint8_t>(c.opacity);
    }
    Redraw();
    if (c.shows) {
      EXPECT_NE(At(7, 7), kClearPixel) << c.visible << " " << c.opacity;
    } else {
      for (Color p : CanvasSurface().pixels) ASSERT_EQ(p, kClearPixel) << c.visible << " " << c.opacity;
    }
    ExpectCanvasIsReference();
  }
}

TEST_F(CanvasTest, UpperLayerCoversTheLower) {
  FillLayer(501, {0, 0, 20, 20}, RGBA(0, 0, 255, 255));
  FillLayer(502, {10, 10, 20, 20}, RGBA(255, 0, 0, 255));
  RedrawAll();
  EXPECT_EQ(At(5, 5), RGBA(0, 0, 255, 255));
  EXPECT_EQ(At(15, 15), RGBA(255, 0, 0, 255));
  EXPECT_EQ(At(25, 25), RGBA(255, 0, 0, 255));
  EXPECT_EQ(At(35, 5), kClearPixel);
}

TEST_F(CanvasTest, TransparentNewLayerChangesNothing) {
  FillLayer(501, {0, 0, 40, 30}, RGBA(30, 60, 90, 200));
  FillLayer(502, {3, 3, 9, 9}, RGBA(90, 60, 30, 100));
  RedrawAll();
  const Image before = CanvasSurface();
  AddLayer();
  RedrawAll();
  EXPECT_EQ(CanvasSurface().pixels, before.pixels);
}

TEST_F(CanvasTest, DabRepaintsOnlyItsRectangle) {
  RedrawAll();
  fake->canvasRepaints.clear();
  FillLayer(502, {3, 4, 5, 6}, RGBA(1, 2, 3, 255));
  MarkCanvasDirty({3, 4, 5, 6});
  MarkCanvasDirty({30, 20, 50, 50});  // clipped to the document
  Redraw();
  ASSERT_EQ(fake->canvasRepaints.size(), 1u);
  EXPECT_EQ(fake->canvasRepaints[0], (Rect{3, 4, 37, 26}));
  EXPECT_EQ(At(3, 4), RGBA(1, 2, 3, 255));
  ExpectCanvasIsReference();

  Redraw();  // nothing changed: nothing repainted
  EXPECT_EQ(fake->canvasRepaints.size(), 1u);
  MarkCanvasDirty({-10, -10, 5, 5});  // wholly outside
  Redraw();
  EXPECT_EQ(fake->canvasRepaints.size(), 1u);
}

TEST_F(CanvasTest, ChangeBelowTheActiveLayerIsComposedToo) {
  // Between two redraws a layer under the active one changed in a rectangle
  // (marked while it was active): the cached lower part is brought up to date there.
  FillLayer(502, {0, 0, 40, 30}, RGBA(0, 255, 0, 100));
  RedrawAll();
  fake->canvasRepaints.clear();
  SetActivePlace(501);
  FillLayer(501, {2, 2, 4, 4}, RGBA(255, 0, 0, 255));
  MarkCanvasDirty({2, 2, 4, 4});
  SetActivePlace(502);
  Redraw();
  ExpectCanvasIsReference();
  ASSERT_EQ(fake->canvasRepaints.size(), 1u);
  EXPECT_EQ(fake->canvasRepaints[0], (Rect{2, 2, 4, 4}));
}

TEST_F(CanvasTest, AMarkNamesTheLayerItChanged) {
  // A stroke's dabs on the lower layer, marked while the upper one is active
  // (the marks of a frame may wait across a change of the active layer).
  FillLayer(502, {0, 0, 40, 30}, RGBA(0, 255, 0, 100));
  RedrawAll();
  ASSERT_EQ(ActivePlace(), 502);
  FillLayer(501, {2, 2, 4, 4}, RGBA(255, 0, 0, 255));
  MarkCanvasDirty({2, 2, 4, 4}, LayerIdAt(501));
  Redraw();
  ExpectCanvasIsReference();
}

TEST_F(CanvasTest, AnotherActiveLayerRepaintsOnlyTheNextDab) {
  FillLayer(501, {0, 0, 40, 30}, RGBA(0, 0, 250, 120));
  FillLayer(502, {0, 0, 40, 15}, RGBA(250, 0, 0, 140));
  RedrawAll();
  fake->canvasRepaints.clear();
  fake->mouseX = -1;
  ClickLayer(LayerIndexOfRow(501), PointerInEyeColumn(501));
  Redraw();
  EXPECT_TRUE(fake->canvasRepaints.empty());  // the picture did not change
  FillLayer(501, {5, 5, 3, 3}, RGBA(0, 255, 0, 90));
  MarkCanvasDirty({5, 5, 3, 3});
  Redraw();
  ASSERT_EQ(fake->canvasRepaints.size(), 1u);
  EXPECT_EQ(fake->canvasRepaints[0], (Rect{5, 5, 3, 3}));
  ExpectCanvasIsReference();
}

TEST_F(CanvasTest, SurfaceFollowsTheDocumentSize) {
  ResetCanvasSurface(3, 3);
  FillLayer(501, {0, 0, 40, 30}, RGBA(0, 0, 0, 255));
  Redraw();
  EXPECT_EQ(CanvasSurface().width, 40);
  EXPECT_EQ(CanvasSurface().height, 30);
  EXPECT_EQ(CanvasSurface().depth, 32);
  EXPECT_EQ(fake->canvasRepaints.back(), (Rect{0, 0, 40, 30}));
  ExpectCanvasIsReference();
}

TEST_F(CanvasTest, LayerImageOfAnotherSizeIsClipped) {
  ASSERT_TRUE(MakeImage(*LayerImage(502), 17, 50, 32));
  FillLayer(502, {0, 0, 17, 50}, RGBA(10, 20, 30, 140));
  RedrawAll();
  EXPECT_EQ(At(20, 5), kClearPixel);
  EXPECT_NE(At(16, 29), kClearPixel);
  ExpectCanvasIsReference();
  MarkCanvasDirty({10, 10, 30, 10});
  Redraw();
  ExpectCanvasIsReference();
}

}  // namespace
}  // namespace colvaro::testing
