// The layer stack: adding, deleting, moving, clearing, opacity, and the clicks
// on the rows.
#include <string>
#include <vector>

#include "document/history.h"
#include "document/workspace.h"
#include "document_fixture.h"
#include "support/layer_places.h"
#include "support/shipped_language.h"
#include "ui/dispatch.h"
#include "ui/layer_panel_view.h"

namespace colvaro::testing {
namespace {

// Drives the layer commands through the fixture's fake toolkit and checks the document's layer
// vector, the panel's rows and the composed canvas against each other. The vector runs bottom
// first and index i is shown by row 501 + i, so a row number belongs to a place and not to a
// layer: a layer that moves answers to another number. FillLayer writes pixels directly, so tests
// mark and redraw the canvas before they compare it with what a command recomposes.
class LayersTest : public DocumentTest {
 protected:
  void AddLayers(int n) {
    for (int i = 0; i < n; ++i) AddLayer();
  }
  // A missing row is recorded as a failure and answered with an empty gadget, so the test runs on
  // to its other checks instead of reading through null.
  const FakeGadget& Row(int number) {
    const FakeGadget* g = fake->Find(number);
    EXPECT_NE(g, nullptr) << "row " << number;
    static const FakeGadget none;
    return g ? *g : none;
  }
  // Reads one pixel near the corner of the row's picture. The colour constant carries no alpha, so
  // the opaque alpha is added before comparing; a row without a picture counts as not highlighted.
  bool Highlighted(int number) {
    return Row(number).image && Row(number).image->At(1, 1) == (kSelectedColor | 0xFF000000u);
  }
  int TrackBar() { return fake->GetGadgetState(ctl::kLayerOpacitySlider); }
  // The pointer has to be placed first, because PointerInEyeColumn works from it while the
  // arguments of ClickLayer are made.
  void ClickRow(int number, int windowX) {
    fake->mouseX = windowX;
    ClickLayer(LayerIndexOfRow(number), PointerInEyeColumn(number));
  }
};

TEST_F(LayersTest, FirstLayerStartsTheDocument) {
  // A value other than 100, so that the check at the end shows the new layer's opacity reaching
  // the slider.
  fake->SetGadgetState(ctl::kLayerOpacitySlider, 37);
  AddLayer();
  ASSERT_EQ(CurrentDocument().layers.size(), 1u);
  const Layer& layer = CurrentDocument().layers[0];
  EXPECT_EQ(layer.name, "Layer1");
  EXPECT_EQ(layer.id, 1);
  EXPECT_EQ(layer.opacity, 255);
  EXPECT_EQ(layer.visible, 1);
  EXPECT_EQ(layer.locked, 0);
  EXPECT_EQ(layer.blendMode, 0);
  EXPECT_EQ(ActivePlace(), 501);
  EXPECT_EQ(ActiveLayer()->visible, 1);
  EXPECT_EQ(ActiveLayer()->locked, 0);

  const Image* pixels = LayerImage(501);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels->depth, 32);
  EXPECT_EQ(pixels->width, 40);
  EXPECT_EQ(pixels->height, 30);
  for (Color c : pixels->pixels) ASSERT_EQ(c, 0u);

  const FakeGadget& row = Row(501);
  EXPECT_EQ(row.kind, "image");
  EXPECT_EQ(row.parent, ctl::kLayerList);
  EXPECT_EQ(row.x, 0);
  EXPECT_EQ(row.y, 1);
  EXPECT_EQ(row.w, 180);
  EXPECT_EQ(row.h, 25);
  EXPECT_TRUE(Highlighted(501));
  EXPECT_EQ(TrackBar(), 100);
  EXPECT_TRUE(fake->canvasRepaints.empty());  // nothing to recompose: the layer is transparent
}

TEST_F(LayersTest, AddingStacksNewRowsOnTop) {
  AddLayers(3);
  ASSERT_EQ(CurrentDocument().layers.size(), 3u);
  EXPECT_EQ(CurrentDocument().layers[1].name, "Layer2");
  EXPECT_EQ(CurrentDocument().layers[1].id, 2);
  EXPECT_EQ(CurrentDocument().layers[2].name, "Layer3");
  EXPECT_EQ(CurrentDocument().layers[2].id, 3);
  EXPECT_EQ(ActivePlace(), 503);
  // Rows are 26 apart and the top layer's row starts at 1, so the bottom one of three lies at 2 *
  // 26 + 1 = 53.
  EXPECT_EQ(Row(501).y, 53);
  EXPECT_EQ(Row(502).y, 27);
  EXPECT_EQ(Row(503).y, 1);
  EXPECT_TRUE(Highlighted(503));
  EXPECT_FALSE(Highlighted(502));
  EXPECT_FALSE(Highlighted(501));
}

TEST_F(LayersTest, DeletingTheOnlyLayerIsRefused) {
  AddLayer();
  FillLayer(501, {0, 0, 5, 5}, RGBA(1, 2, 3, 255));
  // Counted before the refused command, to show that it neither frees nor adds a row.
  const std::size_t gadgets = fake->gadgets.size();
  LoadShippedLanguage("fr");  // the box as the French interface shows it
  DeleteLayerCommand();
  ASSERT_EQ(fake->requests.size(), 1u);
  EXPECT_EQ(fake->requests[0].kind, ModalRequest::Kind::kMessage);
  EXPECT_EQ(fake->requests[0].title, "Erreur");
  EXPECT_EQ(fake->requests[0].text, "Vous devez avoir plus d'un calque pour effectuer cette action.");
  EXPECT_EQ(fake->requests[0].icon, MessageIcon::kNone);
  EXPECT_EQ(CurrentDocument().layers.size(), 1u);
  EXPECT_EQ(ActivePlace(), 501);
  EXPECT_EQ(fake->gadgets.size(), gadgets);
  EXPECT_TRUE(fake->canvasRepaints.empty());
}

TEST_F(LayersTest, DeletingTheActiveTopLayerActivatesTheOneBelow) {
  AddLayers(3);
  FillLayer(503, {0, 0, 40, 30}, RGBA(200, 0, 0, 255));
  DeleteLayer();
  const GlobalState& g = G();
  ASSERT_EQ(CurrentDocument().layers.size(), 2u);
  EXPECT_EQ(ActivePlace(), 502);
  EXPECT_EQ(fake->Find(503), nullptr);
  EXPECT_EQ(LayerImage(503), nullptr);  // its pixels went into the undo step
  EXPECT_TRUE(Highlighted(502));
  EXPECT_EQ(Row(502).y, 1);
  EXPECT_EQ(Row(501).y, 27);
  EXPECT_EQ(g.dialogOpen, 0);

  // The freed place and name are used again. The new layer must start transparent and not show the
  // red that filled the deleted 503.
  AddLayer();
  EXPECT_EQ(CurrentDocument().layers.back().name, "Layer3");
  EXPECT_EQ(ActivePlace(), 503);
  for (Color c : LayerImage(503)->pixels) ASSERT_EQ(c, 0u);
}

// The active layer goes; the ones above it move down a place with their
// content and attributes, each keeping its own pixel buffer and id (nothing
// is copied or swapped), and the layer below (above, for the bottom one) is
// active.
TEST_F(LayersTest, DeletingRemovesTheActiveLayerAndMovesTheOnesAboveDown) {
  // Deleting 501 leaves 501 active, but that place now holds original layer 2: with nothing below,
  // the layer above has moved down into it.
  const struct {
    int active;
    std::vector<int> remaining;  // the original layers left, bottom first
    int nowActive;
  } cases[] = {{502, {1, 3, 4}, 501}, {501, {2, 3, 4}, 501}, {503, {1, 2, 4}, 502}, {504, {1, 2, 3}, 503}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.active);
    CurrentDocument().layers.clear();
    AddLayers(4);
    for (int n = 1; n <= 4; ++n) {
      Layer& layer = CurrentDocument().layers[n - 1];
      // Each layer gets values that tell it apart: layer 2 has red 100 in a square from (2, 2) to
      // (4, 4), opacity 120 and no lock. The largest opacity, 4 * 60 = 240, still fits its byte.
      FillLayer(500 + n, {n, n, 3, 3}, RGBA(n * 50, 0, 0, 255));
      layer.name = "Mine" + std::to_string(n);
      layer.opacity = static_cast<std::uint8_t>(n * 60);
      layer.locked = static_cast<std::int8_t>(n % 2);
      layer.visible = static_cast<std::int8_t>(n != 3);
    }
    // Buffer addresses and ids are noted before the deletion. They are only compared afterwards,
    // never read through, and equal addresses show that the pixels were moved along with their
    // layer.
    std::vector<const Color*> buffers;
    std::vector<LayerId> ids;
    for (const Layer& layer : CurrentDocument().layers) {
      buffers.push_back(layer.pixels.pixels.data());
      ids.push_back(layer.id);
    }
    // With the pointer outside the window the click selects the layer without touching its
    // visibility, which is compared later.
    fake->mouseX = -1;
    ClickLayer(LayerIndexOfRow(c.active), PointerInEyeColumn(c.active));
    DeleteLayer();
    ASSERT_EQ(CurrentDocument().layers.size(), 3u);
    EXPECT_EQ(ActivePlace(), c.nowActive);
    EXPECT_TRUE(Highlighted(c.nowActive));
    EXPECT_EQ(fake->Find(504), nullptr);
    for (int place = 1; place <= 3; ++place) {
      const Layer& layer = CurrentDocument().layers[place - 1];
      const int n = c.remaining[place - 1];
      EXPECT_EQ(layer.pixels.pixels.data(), buffers[static_cast<std::size_t>(n - 1)]);
      EXPECT_EQ(layer.id, ids[static_cast<std::size_t>(n - 1)]);
      EXPECT_EQ(layer.name, "Mine" + std::to_string(n));
      EXPECT_EQ(layer.opacity, n * 60);
      EXPECT_EQ(layer.locked, n % 2);
      EXPECT_EQ(layer.visible, n != 3);
      // Layer n's square starts at (n, n) and is 3 wide, so (n + 1, n + 1) is its centre, while
      // (0, 0) lies outside all four squares.
      EXPECT_EQ(LayerImage(500 + place)->At(n + 1, n + 1), RGBA(n * 50, 0, 0, 255));
      EXPECT_EQ(LayerImage(500 + place)->At(0, 0), 0u);
    }
    ExpectCanvasIsReference();
    // One step of the history: undone, the four layers are back as they were.
    ASSERT_TRUE(UndoStep());
    ASSERT_EQ(CurrentDocument().layers.size(), 4u);
    EXPECT_EQ(ActivePlace(), c.active);
    for (int n = 1; n <= 4; ++n) {
      EXPECT_EQ(CurrentDocument().layers[n - 1].name, "Mine" + std::to_string(n));
      EXPECT_EQ(CurrentDocument().layers[n - 1].opacity, n * 60);
      EXPECT_EQ(LayerImage(500 + n)->At(n + 1, n + 1), RGBA(n * 50, 0, 0, 255));
    }
    // The next case empties the layer vector directly, outside the history, so no step of this
    // case may remain to be undone against it.
    ClearHistory();
  }
}

TEST_F(LayersTest, DeletingStopsWhenTheTopRowIsMissing) {
  AddLayers(2);
  // Two layers exist, so the rule about the only layer does not apply. The command must stop on
  // the missing row alone, and without a message box.
  fake->FreeGadget(502);
  DeleteLayerCommand();
  EXPECT_EQ(CurrentDocument().layers.size(), 2u);
  EXPECT_EQ(ActivePlace(), 502);
  EXPECT_TRUE(fake->requests.empty());
}

TEST_F(LayersTest, DeletingRecomposesAtOnce) {
  AddLayers(2);
  FillLayer(502, {10, 10, 5, 5}, RGBA(0, 0, 0, 255));
  MarkCanvasDirty({10, 10, 5, 5});
  RedrawCanvas();
  EXPECT_EQ(CanvasSurface().At(12, 12), RGBA(0, 0, 0, 255));
  // Forgets the repaint of the setup, so that the one counted below comes from the deletion. It
  // covers the whole 40 by 30 picture, not just the deleted square.
  fake->canvasRepaints.clear();
  DeleteLayer();
  EXPECT_EQ(CanvasSurface().At(12, 12), 0u);
  ExpectCanvasIsReference();
  ASSERT_EQ(fake->canvasRepaints.size(), 1u);
  EXPECT_EQ(fake->canvasRepaints[0], (Rect{0, 0, 40, 30}));
}

TEST_F(LayersTest, AtMost255Layers) {
  // Tiny pictures: 255 panel rebuilds of up to 255 rows each.
  CurrentDocument().width = 2;
  CurrentDocument().height = 2;
  MakeFilledImage(img::kActiveRow, 1, 1, 24, 0);
  MakeFilledImage(img::kOtherRow, 1, 1, 24, 0);
  AddLayers(255);
  ASSERT_EQ(CurrentDocument().layers.size(), 255u);
  EXPECT_EQ(CurrentDocument().layers.back().name, "Layer255");
  EXPECT_EQ(CurrentDocument().layers.back().id, 255);
  EXPECT_EQ(ActivePlace(), 755);
  EXPECT_EQ(Row(755).y, 1);
  // The bottom row of 255 lies at 254 * 26 + 1 = 6605; the top one keeps y 1.
  EXPECT_EQ(Row(501).y, 254 * 26 + 1);
  EXPECT_TRUE(fake->requests.empty());

  LoadShippedLanguage("fr");  // the box as the French interface shows it
  AddLayerCommand();
  ASSERT_EQ(fake->requests.size(), 1u);
  EXPECT_EQ(fake->requests[0].title, "Erreur");
  EXPECT_EQ(fake->requests[0].text, "Impossible d'ajouter un calque : 255 calques au maximum.");
  EXPECT_EQ(CurrentDocument().layers.size(), 255u);
  EXPECT_EQ(ActivePlace(), 755);
  EXPECT_EQ(fake->Find(500), nullptr);
}

TEST_F(LayersTest, OpacityFromTheTrackBarIsRoundedExactly) {
  struct Case {
    int percent;
    int opacity;
  };
  // The halves (10, 30, 50, 70, 90) round up: 10 * 2.55 is 25.5 exactly, not 25.4999...
  const Case cases[] = {{0, 0},    {1, 3},    {10, 26},   {30, 77}, {50, 128}, {70, 179},
                        {90, 230}, {99, 252}, {100, 255}, {-5, 0},  {250, 255}};
  AddLayer();
  for (const Case& c : cases) {
    SetActiveLayerOpacity(c.percent);
    EXPECT_EQ(ActiveLayer()->opacity, c.opacity) << c.percent;
  }
}

TEST_F(LayersTest, OpacityRoundTripsThroughThePanelForEveryPercent) {
  AddLayer();
  // Starts below 0 so that the opacity 0 of the first percent passes the strict comparison.
  int previous = -1;
  for (int p = 0; p <= 100; ++p) {
    SetActiveLayerOpacity(p);
    const int opacity = ActiveLayer()->opacity;
    EXPECT_GT(opacity, previous) << p;  // 101 different opacities
    previous = opacity;
    // The slider is set again from the stored opacity, so this goes the whole way round: percent
    // to opacity and back to the same percent.
    RefreshLayerPanel();
    EXPECT_EQ(TrackBar(), p);
  }
  // Rounding also works on the way back: 128 / 2.55 is about 50.2 and gives 50, 3 / 2.55 is about
  // 1.2 and gives 1.
  EXPECT_EQ(PercentFromOpacity(128), 50);
  EXPECT_EQ(PercentFromOpacity(3), 1);
  EXPECT_EQ(PercentFromOpacity(255), 100);
}

TEST_F(LayersTest, OpacityChangeRecomposesWithoutRebuildingThePanel) {
  AddLayer();
  FillLayer(501, {0, 0, 40, 30}, RGBA(0, 0, 0, 128));
  MarkCanvasAll();
  RedrawCanvas();
  EXPECT_EQ(CanvasSurface().At(3, 3), RGBA(0, 0, 0, 128));
  RefreshLayerPanel();  // the row's thumbnail shows the fill made behind the program's back
  const Image rowBefore = *Row(501).image;
  // With the row's picture taken away, a rebuild of the panel would have to draw a new one. It
  // must still be missing after the opacity change.
  fake->gadgets[501].image.reset();
  SetActiveLayerOpacity(50);
  // 50 percent is stored as 128, and 128 * 128 / 255 is about 64.3, so the composed alpha is 64.
  EXPECT_EQ(CanvasSurface().At(3, 3), RGBA(0, 0, 0, 64));
  ExpectCanvasIsReference();
  EXPECT_FALSE(Row(501).image.has_value());
}

TEST_F(LayersTest, LeftClickTogglesVisibilityOnlyInTheEyeColumn) {
  struct Case {
    int offset;  // from the row's left edge in the window
    bool toggles;
  };
  // The column begins one pixel inside the row and ends at offset 15; 0 and 16 are the nearest
  // misses on either side.
  const Case cases[] = {{-3, false}, {0, false}, {1, true}, {8, true}, {15, true}, {16, false}, {100, false}};
  AddLayers(2);
  FillLayer(501, {0, 0, 40, 30}, RGBA(0, 0, 200, 255));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    // Offset 0 lies outside the eye column. Starting from 502 makes the click on 501 a real change
    // of selection in each case.
    ClickRow(502, RowWindowX(502));  // back to the top layer, nothing toggled
    CurrentDocument().layers[0].visible = 1;
    MarkCanvasAll();
    RedrawCanvas();
    fake->canvasRepaints.clear();

    ClickRow(501, RowWindowX(501) + c.offset);
    EXPECT_EQ(ActivePlace(), 501);
    EXPECT_TRUE(Highlighted(501));
    EXPECT_EQ(CurrentDocument().layers[0].visible, c.toggles ? 0 : 1);
    EXPECT_EQ(ActiveLayer()->visible, c.toggles ? 0 : 1);
    EXPECT_EQ(CanvasSurface().At(5, 5), c.toggles ? 0u : RGBA(0, 0, 200, 255));
    // Selecting alone does not repaint the canvas; only the toggle does, and just once.
    EXPECT_EQ(fake->canvasRepaints.size(), c.toggles ? 1u : 0u);
  }
  EXPECT_EQ(RowWindowX(501), kRightPanelX + kLayerListX);
}

TEST_F(LayersTest, EyeColumnWithoutAPlacedRowFollowsThePanelWidths) {
  AddLayers(2);
  // A canvas area 1500 wide moves the panel. The row's left edge is then expected at 180 + 1500 =
  // 1680, so 1684 falls in the eye column and 1700 past it.
  fake->ContainerGadget(ctl::kCanvasArea, 160, 0, 1500, 900, 0);
  fake->CloseGadgetList();
  fake->FreeGadget(501);  // the toolkit does not tell where the row is
  ClickRow(501, 180 + 1500 + 4);
  EXPECT_EQ(CurrentDocument().layers[0].visible, 0);
  // Freed again in case the first click has placed the row anew; otherwise the second click could
  // take its position from the row itself. The layer stays hidden, as the second click must not
  // toggle it back.
  fake->FreeGadget(501);
  ClickRow(501, 180 + 1500 + 20);
  EXPECT_EQ(CurrentDocument().layers[0].visible, 0);
}

TEST_F(LayersTest, PointerOutsideTheWindowOnlySelects) {
  AddLayers(2);
  ClickRow(501, -1);
  EXPECT_EQ(ActivePlace(), 501);
  EXPECT_EQ(CurrentDocument().layers[0].visible, 1);
}

TEST_F(LayersTest, RightClickSelectsAndTogglesTheLock) {
  AddLayers(2);
  fake->canvasRepaints.clear();
  ToggleLayerLock(LayerIndexOfRow(501));
  EXPECT_EQ(ActivePlace(), 501);
  EXPECT_EQ(CurrentDocument().layers[0].locked, 1);
  EXPECT_EQ(ActiveLayer()->locked, 1);
  // This pixel lies on the lock mark. Once unlocked, it shows the row's background again, which is
  // the selected colour because the click also made the row active.
  EXPECT_EQ(Row(501).image->At(125, 10), kLockColor | 0xFF000000u);
  ASSERT_EQ(fake->canvasRepaints.size(), 1u);  // recomposed
  EXPECT_EQ(fake->canvasRepaints[0], (Rect{0, 0, 40, 30}));
  ToggleLayerLock(LayerIndexOfRow(501));
  EXPECT_EQ(CurrentDocument().layers[0].locked, 0);
  EXPECT_EQ(ActiveLayer()->locked, 0);
  EXPECT_EQ(Row(501).image->At(125, 10), kSelectedColor | 0xFF000000u);
}

TEST_F(LayersTest, ClicksOnANumberThatNamesNoLayerChangeNothing) {
  AddLayers(2);
  // The numbers just below and just above the two rows. The pointer is put inside the eye column,
  // so a number wrongly accepted would show as a toggled eye.
  for (int number : {500, 503}) {
    ClickRow(number, RowWindowX(502) + 5);
    ToggleLayerLock(LayerIndexOfRow(number));
    EXPECT_EQ(ActivePlace(), 502);
    EXPECT_EQ(CurrentDocument().layers[1].visible, 1);
    EXPECT_EQ(CurrentDocument().layers[1].locked, 0);
  }
}

TEST_F(LayersTest, ClearKeepsTheColoursAndShowsTheLayersBelow) {
  AddLayers(2);
  FillLayer(501, {0, 0, 40, 30}, RGBA(0, 90, 0, 255));
  FillLayer(502, {5, 5, 10, 10}, RGBA(200, 100, 50, 255));
  MarkCanvasAll();
  RedrawCanvas();
  EXPECT_EQ(CanvasSurface().At(6, 6), RGBA(200, 100, 50, 255));
  // Reset so that the check below can only be met by the clearing itself.
  CurrentDocument().modified = false;
  ClearLayer();
  const Image* cleared = LayerImage(502);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) ASSERT_EQ(Alpha(cleared->At(x, y)), 0u);
  }
  // Clearing takes the alpha to 0 and leaves red, green and blue in place, which is why the loop
  // above tests alpha alone.
  EXPECT_EQ(cleared->At(6, 6), RGBA(200, 100, 50, 0));
  EXPECT_EQ(CanvasSurface().At(6, 6), RGBA(0, 90, 0, 255));
  EXPECT_TRUE(CurrentDocument().modified);
  ExpectCanvasIsReference();
}

TEST_F(LayersTest, ClearOfTheOnlyPaintedLayerGivesTransparency) {
  AddLayer();
  FillLayer(501, {0, 0, 20, 30}, RGBA(9, 9, 9, 200));
  MarkCanvasAll();
  RedrawCanvas();
  ClearLayer();
  // The layer still holds its colour with alpha 0, yet the canvas must be 0 in all four channels:
  // colour under zero alpha does not leak into the composition.
  for (Color c : CanvasSurface().pixels) ASSERT_EQ(c, 0u);
}

TEST_F(LayersTest, NothingActsOnAMissingLayer) {
  AddLayers(2);
  // 500 is one below the first row, so it names no layer. The calls that follow must return
  // quietly, without changing a layer or marking the document modified.
  SetActivePlace(500);
  EXPECT_EQ(ActiveLayer(), nullptr);
  EXPECT_EQ(ActiveLayerImage(), nullptr);
  ClearLayer();
  SetActiveLayerOpacity(10);
  MoveLayer(1);
  EXPECT_EQ(CurrentDocument().layers[0].opacity, 255);
  EXPECT_EQ(CurrentDocument().layers[1].opacity, 255);
  EXPECT_FALSE(CurrentDocument().modified);

  // A layer without pixels.
  SetActivePlace(502);
  // The layer itself remains, so ActiveLayer still finds it while ActiveLayerImage gives null.
  // Code that needs pixels has to ask for the image and not only for the layer.
  LayerAt(502)->pixels = Image{};
  EXPECT_NE(ActiveLayer(), nullptr);
  EXPECT_EQ(ActiveLayerImage(), nullptr);
  ClearLayer();
  MoveLayer(1);  // moving takes no pixels: it moves as a group would
  RedrawCanvas();
  EXPECT_EQ(CurrentDocument().layers[0].name, "Layer2");
}

// Layers 1..3 each with a content of its own, overlapping at (10, 10).
class MoveLayerTest : public LayersTest {
 protected:
  void SetUp() override {
    LayersTest::SetUp();
    AddLayers(3);
    for (int i = 0; i < 3; ++i) {
      // The squares start at (0, 0), (5, 5) and (10, 10). Reds of 50, 100 and 150, opacities of
      // 100 to 102 and a lock on the top layer tell which one ended up where.
      FillLayer(501 + i, {i * 5, i * 5, 20, 20}, RGBA(50 * (i + 1), 0, 0, 255));
      CurrentDocument().layers[i].opacity = static_cast<std::uint8_t>(100 + i);
    }
    CurrentDocument().layers[2].locked = 1;
    MarkCanvasAll();
    RedrawCanvas();
  }
  std::string Names() {
    std::string names;
    for (const Layer& l : CurrentDocument().layers) names += l.name + " ";
    return names;
  }
  // Checks that after a move each index still has its row at the right height: for three layers,
  // indices 0, 1 and 2 lie at 53, 27 and 1.
  void ExpectNumberingHolds() {
    for (std::size_t i = 0; i < CurrentDocument().layers.size(); ++i) {
      EXPECT_EQ(Row(LayerRowControl(i)).y, static_cast<int>(CurrentDocument().layers.size() - 1 - i) * 26 + 1);
    }
  }
};

TEST_F(MoveLayerTest, DownMovesContentAndAttributesOnePlaceDown) {
  CurrentDocument().modified = false;
  // A positive step goes down, towards index 0. The active layer is the top one, and its place
  // goes from 503 to 502 as the selection follows it.
  MoveLayer(1);
  EXPECT_EQ(Names(), "Layer1 Layer3 Layer2 ");
  EXPECT_EQ(ActivePlace(), 502);
  EXPECT_EQ(CurrentDocument().layers[1].opacity, 102);
  EXPECT_EQ(CurrentDocument().layers[1].locked, 1);
  EXPECT_EQ(CurrentDocument().layers[2].opacity, 101);
  EXPECT_EQ(CurrentDocument().layers[2].locked, 0);
  EXPECT_EQ(LayerImage(502)->At(10, 10), RGBA(150, 0, 0, 255));
  // (5, 5) lies in Layer2's square but outside Layer3's, which starts at 10, so red 100 here
  // proves that Layer2's pixels came up to this place.
  EXPECT_EQ(LayerImage(503)->At(5, 5), RGBA(100, 0, 0, 255));
  EXPECT_EQ(ActiveLayer()->locked, 1);
  EXPECT_TRUE(Highlighted(502));
  EXPECT_TRUE(CurrentDocument().modified);
  ExpectNumberingHolds();
  ExpectCanvasIsReference();

  MoveLayer(1);
  EXPECT_EQ(Names(), "Layer3 Layer1 Layer2 ");
  EXPECT_EQ(ActivePlace(), 501);
  MoveLayer(1);  // already at the bottom
  EXPECT_EQ(Names(), "Layer3 Layer1 Layer2 ");
  EXPECT_EQ(ActivePlace(), 501);
  ExpectNumberingHolds();
  ExpectCanvasIsReference();
}

TEST_F(MoveLayerTest, UpMovesOnePlaceUpAndStopsAtTheTop) {
  ClickLayer(LayerIndexOfRow(501), PointerInEyeColumn(501));
  MoveLayer(-1);
  EXPECT_EQ(Names(), "Layer2 Layer1 Layer3 ");
  EXPECT_EQ(ActivePlace(), 502);
  ExpectCanvasIsReference();
  MoveLayer(-1);
  // Two moves already brought Layer1 from the bottom to the top, so this third one must change
  // nothing.
  MoveLayer(-1);
  EXPECT_EQ(Names(), "Layer2 Layer3 Layer1 ");
  EXPECT_EQ(ActivePlace(), 503);
  ExpectNumberingHolds();
  ExpectCanvasIsReference();
}

TEST_F(MoveLayerTest, OtherDeltasChangeNothing) {
  // From the top, index 2, a step of 2 down would still land inside the stack at index 0. It is
  // refused all the same: only 1 and -1 move a layer.
  for (int delta : {0, 2, -2}) {
    MoveLayer(delta);
    EXPECT_EQ(Names(), "Layer1 Layer2 Layer3 ");
    EXPECT_EQ(ActivePlace(), 503);
  }
}

}  // namespace
}  // namespace colvaro::testing
