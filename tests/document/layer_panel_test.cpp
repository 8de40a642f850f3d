// The row pictures of the layer panel.
#include <utility>

#include "document/canvas_show.h"
#include "document/history.h"
#include "document/layer_groups.h"
#include "document/layer_tree.h"
#include "document/workspace.h"
#include "document_fixture.h"
#include "support/layer_places.h"
#include "ui/layer_thumbnails.h"

namespace colvaro::testing {
namespace {

// Checks the layer panel by reading the pictures and positions of its rows from a fake gadget set.
// Tests change the document, let the panel refresh and look a row up by its control number, 501
// for the bottom entry and one more for each entry above. Row pictures have 24 bits and read back
// with full alpha, so expected colours get their alpha bits set before comparing. A second fixture
// adds a group and a mask for indenting, folding, clipping and dragging, and the last test
// compares thumbnail reductions without any panel.
constexpr Color Opaque(Color c) { return c | 0xFF000000u; }

// The grey box of the other rows over one channel value c.
constexpr std::uint32_t Shaded(std::uint32_t c) { return (100 * 50 + c * 205) / 255; }

class LayerPanelTest : public DocumentTest {
 protected:
  // Leaves Layer1 at row 501 and Layer2, the active one, at row 502.
  void AddLayers() {
    AddLayer();
    AddLayer();
  }
  // Fatal assertions need a function returning void, so a missing row or picture is recorded as a
  // failure and an empty image is returned. Otherwise the reference is to the gadget's own
  // picture, so fetch it again after a refresh.
  const Image& Picture(int row) {
    const FakeGadget* g = fake->Find(row);
    EXPECT_TRUE(g && g->image);
    static const Image none;
    return g && g->image ? *g->image : none;
  }
};

TEST_F(LayerPanelTest, ActiveRowShowsTheSelectedBackgroundEyeAndLock) {
  AddLayers();
  CurrentDocument().layers[1].locked = 1;
  RefreshLayerPanel();
  const Image& row = Picture(502);
  ASSERT_EQ(row.width, 350);
  ASSERT_EQ(row.height, 25);
  EXPECT_EQ(row.depth, 24);
  EXPECT_EQ(row.At(0, 0), Opaque(kSelectedColor));
  // The points come in pairs on both sides of an edge: the eye starts at x 5 and ends at 15, and
  // the lock starts at x 120.
  EXPECT_EQ(row.At(4, 8), Opaque(kSelectedColor));
  EXPECT_EQ(row.At(5, 8), Opaque(kEyeColor));
  EXPECT_EQ(row.At(15, 16), Opaque(kEyeColor));
  EXPECT_EQ(row.At(16, 16), Opaque(kSelectedColor));
  EXPECT_EQ(row.At(120, 6), Opaque(kLockColor));
  EXPECT_EQ(row.At(144, 24), Opaque(kLockColor));
  EXPECT_EQ(row.At(119, 6), Opaque(kSelectedColor));
  EXPECT_EQ(row.At(253, 24), Opaque(kSelectedColor));
  // Drawing the marks must only read the layer's flags, not change them.
  EXPECT_EQ(ActiveLayer()->visible, 1);
  EXPECT_EQ(ActiveLayer()->locked, 1);
}

TEST_F(LayerPanelTest, OtherRowsAreShadedUnderTheirMarks) {
  AddLayers();
  CurrentDocument().layers[0].locked = 1;
  RefreshLayerPanel();
  const Image& row = Picture(501);
  const Color shaded = RGB(Shaded(Red(kPlainColor)), Shaded(Green(kPlainColor)), Shaded(Blue(kPlainColor)));
  EXPECT_EQ(row.At(0, 0), Opaque(shaded));
  EXPECT_EQ(row.At(199, 24), Opaque(shaded));
  EXPECT_EQ(row.At(200, 24), Opaque(kPlainColor));  // the box is 200 wide
  EXPECT_EQ(row.At(10, 10), Opaque(kEyeColor));     // drawn after the box
  EXPECT_EQ(row.At(130, 10), Opaque(kLockColor));
}

TEST_F(LayerPanelTest, HiddenLayerShowsNoEye) {
  AddLayers();
  CurrentDocument().layers[0].visible = 0;
  CurrentDocument().layers[1].visible = 0;
  RefreshLayerPanel();
  EXPECT_EQ(Picture(502).At(10, 10), Opaque(kSelectedColor));
  // Where the eye would be, the shaded row shows through: 40, 60 and 250 become 51, 67 and 220, as
  // in (5000 + 40 * 205) / 255 = 51.
  EXPECT_EQ(Picture(501).At(10, 10), Opaque(RGB(Shaded(40), Shaded(60), Shaded(250))));
  EXPECT_EQ(ActiveLayer()->visible, 0);
}

TEST_F(LayerPanelTest, NameIsWrittenInWhiteAtItsPlace) {
  AddLayers();
  for (int row : {501, 502}) {
    const Image& picture = Picture(row);
    int white = 0;
    for (int y = 0; y < 25; ++y) {
      for (int x = 0; x < 350; ++x) {
        // Any pure white pixel outside the name's area fails, so this holds only while the eye,
        // lock and thumbnails of these rows contain no pure white.
        if (picture.At(x, y) != Opaque(RGB(255, 255, 255))) continue;
        ++white;
        EXPECT_GE(x, 60);
        EXPECT_GE(y, 4);
      }
    }
    EXPECT_GT(white, 5) << row;
  }
  // Each row keeps the picture composed for it, although picture 11 served both rows below.
  AddLayer();
  // The third layer is now the active one, which makes 501 and 502 both ordinary rows.
  EXPECT_NE(Picture(501).pixels, Picture(502).pixels);
}

TEST_F(LayerPanelTest, NoRowIsHighlightedWithoutAnActiveLayer) {
  AddLayers();
  // Place 500 lies below the first entry, so no layer is active.
  SetActivePlace(500);
  fake->SetGadgetState(ctl::kLayerOpacitySlider, 42);
  RefreshLayerPanel();
  EXPECT_NE(Picture(501).At(0, 0), Opaque(kSelectedColor));
  EXPECT_NE(Picture(502).At(0, 0), Opaque(kSelectedColor));
  // With no active layer there is no opacity to show, and the slider keeps its value.
  EXPECT_EQ(fake->GetGadgetState(ctl::kLayerOpacitySlider), 42);
}

TEST_F(LayerPanelTest, MissingPanelPicturesStillGiveRows) {
  // Freed before the first layer is added, because adding a layer already builds the rows.
  FreeImage(img::kEye);
  FreeImage(img::kSelectedRowBackground);
  FreeImage(img::kOtherRow);
  AddLayers();
  ASSERT_NE(fake->Find(501), nullptr);
  ASSERT_NE(fake->Find(502), nullptr);
  EXPECT_FALSE(fake->Find(501)->image.has_value());
  // Rows are 26 apart, 25 for the picture and 1 between, and keep these positions even without
  // pictures.
  EXPECT_EQ(fake->Find(502)->y, 1);
  EXPECT_EQ(fake->Find(501)->y, 27);
}

TEST_F(LayerPanelTest, ListGrowsToHoldEveryRow) {
  AddLayers();
  // Two rows need only 52, so the list keeps its height of 632.
  EXPECT_EQ(fake->GetGadgetAttribute(ctl::kLayerList, Attribute::kInnerHeight), 632);
  for (int i = 0; i < 28; ++i) AddLayer();
  const FakeGadget* lowest = fake->Find(501);
  ASSERT_NE(lowest, nullptr);
  // With 30 rows the lowest starts at 755, and its 25 lines end exactly at the inner height of
  // 780.
  EXPECT_EQ(lowest->y, 29 * 26 + 1);
  EXPECT_EQ(fake->GetGadgetAttribute(ctl::kLayerList, Attribute::kInnerHeight), 30 * 26);
  EXPECT_GE(fake->GetGadgetAttribute(ctl::kLayerList, Attribute::kInnerHeight), lowest->y + lowest->h);
}

// Rows of a stack with a group and a mask: Layer1, Layer2 (with a mask) in
// Group1, Layer3 on top.
class GroupRowsTest : public LayerPanelTest {
 protected:
  // Ends with these indices, bottom first: 0 Layer1, 1 the mask, 2 Layer2, 3 Group1, 4 Layer3. The
  // mask is inserted straight into the vector, so it adds no undo step and the panel has to be
  // refreshed by hand.
  void SetUp() override {
    LayerPanelTest::SetUp();
    AddLayers();
    ASSERT_TRUE(GroupActiveEntry());  // Layer2 into Group1
    ASSERT_TRUE(AddLayer());          // Layer3 above the group
    Document& doc = CurrentDocument();
    Layer mask;
    mask.id = doc.NewLayerId();
    mask.name = "mask";
    mask.kind = LayerKind::kMask;
    // Read before the insertion, while Layer2 is still at index 1; the mask then takes that index,
    // directly below its owner.
    mask.parent = doc.layers[1].id;
    MakeImage(mask.pixels, doc.width, doc.height, 32);
    for (Color& c : mask.pixels.pixels) c = RGBA(255, 255, 255, 255);
    doc.layers.insert(doc.layers.begin() + 1, std::move(mask));
    ASSERT_TRUE(LayerTreeIsSound(doc.layers));
    RefreshLayerPanel();
  }
  // Gives -1 for an entry without a row, which no shown row has as its position.
  int Y(int row) { return fake->Find(row) ? fake->Find(row)->y : -1; }
  static std::size_t Group() { return 3; }
};

TEST_F(GroupRowsTest, EveryEntryButTheMaskHasARowIndentedByItsDepth) {
  EXPECT_EQ(Y(505), 1);
  EXPECT_EQ(Y(504), 27);
  EXPECT_EQ(Y(503), 53);
  EXPECT_EQ(fake->Find(502), nullptr);  // the mask shows in its owner's row
  EXPECT_EQ(Y(501), 79);
  // Layer2 lies one group deep, which moves its thumbnail 10 to the right of that of Layer1.
  EXPECT_EQ(RowPlaces(2).thumbnail, RowPlaces(0).thumbnail + 10);
  EXPECT_EQ(RowPlaces(2).name, RowPlaces(0).name + 10 + 21);  // past the mask's thumbnail
  // The group's fold arrow, the mask's white thumbnail.
  const Image& group = Picture(504);
  EXPECT_EQ(group.At(RowPlaces(3).fold + 4, 13), RGB(230, 230, 230) | 0xFF000000u);
  const Image& layer2 = Picture(503);
  EXPECT_EQ(layer2.At(RowPlaces(2).mask + 9, 12), RGB(255, 255, 255) | 0xFF000000u);
}

TEST_F(GroupRowsTest, FoldingHidesTheGroupsRowsAndOpeningShowsThem) {
  fake->mouseX = fake->GadgetInnerWindowX(504) + RowPlaces(Group()).fold + 2;
  Event click;
  click.type = kEventLeftClick;
  OnLayerRow(click, Group(), RowPlaces(Group()).fold + 2, false);
  EXPECT_EQ(CurrentDocument().layers[Group()].folded, 1);
  EXPECT_EQ(fake->Find(503), nullptr);
  // Layer2's row is gone, so Layer1 moves up one row, from 79 to 53.
  EXPECT_EQ(Y(501), 53);
  OnLayerRow(click, Group(), RowPlaces(Group()).fold + 2, false);
  EXPECT_EQ(Y(503), 53);
  EXPECT_EQ(UndoCount(), 4u);  // the three new entries and the grouping: folding is no step
}

TEST_F(GroupRowsTest, TheClipColumnTogglesClippingAndMarksTheRow) {
  Event click;
  click.type = kEventLeftClick;
  OnLayerRow(click, 4, RowPlaces(4).clip + 2, false);
  EXPECT_EQ(CurrentDocument().layers[4].clip, 1);
  // Layer3 lies in no group; clipping alone indents its row by 10.
  EXPECT_EQ(RowPlaces(4).thumbnail, RowPlaces(0).thumbnail + 10);
  EXPECT_EQ(Picture(505).At(RowPlaces(4).clip + 5, 10), RGB(230, 230, 230) | 0xFF000000u);
}

TEST_F(GroupRowsTest, AnActiveMaskHighlightsItsOwnersRowAndFramesItsThumbnail) {
  CurrentDocument().activeLayer = CurrentDocument().layers[1].id;
  RefreshLayerPanel();
  EXPECT_EQ(Picture(503).At(1, 1), kSelectedColor | 0xFF000000u);
  // One pixel left of the mask's thumbnail, where its frame runs.
  EXPECT_EQ(Picture(503).At(RowPlaces(2).mask - 1, 5), RGB(255, 210, 0) | 0xFF000000u);
  EXPECT_NE(Picture(505).At(1, 1), kSelectedColor | 0xFF000000u);
}

TEST_F(GroupRowsTest, ARowDraggedOntoAGroupGoesIntoIt) {
  Event click;
  click.type = kEventLeftClick;
  OnLayerRow(click, 0, 100, false);  // Layer1's row pressed
  const int groupTop = fake->GadgetInnerWindowY(504);
  // 12 lines down is the middle of the group's 25-line row, and a drop there goes into the group.
  EXPECT_TRUE(EndLayerRowDrag(groupTop + 12));
  const auto& layers = CurrentDocument().layers;
  // Taking Layer1 out moves the mask and Layer2 down to 0 and 1, so Layer1 lands at 2, the top of
  // the group and just below its entry.
  EXPECT_EQ(layers[2].name, "Layer1");
  EXPECT_EQ(layers[2].parent, layers[3].id);
  EXPECT_TRUE(LayerTreeIsSound(layers));
  EXPECT_FALSE(EndLayerRowDrag(groupTop + 12));  // the drag ended
  OnLayerRow(click, 2, 100, false);
  EXPECT_FALSE(EndLayerRowDrag(fake->GadgetInnerWindowY(LayerRowControl(2)) + 3));  // onto its own row
}

TEST_F(GroupRowsTest, ThumbnailsShowThePixelsOverTheCheckerboardAndFollowAFrame) {
  const int x = RowPlaces(4).thumbnail;
  // Transparent: the checkerboard's greys.
  EXPECT_EQ(Picture(505).At(x, 3 + 5), RGB(153, 153, 153) | 0xFF000000u);
  EXPECT_EQ(Picture(505).At(x + 4, 3 + 5), RGB(204, 204, 204) | 0xFF000000u);
  // Painted in a frame: the row follows with the canvas.
  FillLayer(505, {0, 0, 40, 30}, RGBA(200, 0, 0, 255));
  // The panel is not refreshed here: marking the rectangle and refreshing the canvas must be
  // enough to renew the thumbnail.
  MarkCanvasDirty({0, 0, 40, 30});
  RefreshCanvas();
  EXPECT_EQ(Picture(505).At(x + 9, 3 + 9), RGB(200, 0, 0) | 0xFF000000u);
}

// The thumbnail brought up to date from a changed rectangle equals the one
// made from the whole layer.
TEST(LayerThumbnail, APartialUpdateEqualsAWholeReduction) {
  // Besides common shapes, very narrow and very flat layers are tried, where one thumbnail pixel
  // covers many layer pixels along one side and few along the other.
  for (const auto& [w, h] : {std::pair{40, 30}, std::pair{7, 300}, std::pair{1000, 13}, std::pair{19, 19}}) {
    Image layer;
    ASSERT_TRUE(MakeImage(layer, w, h, 32));
    for (std::size_t i = 0; i < layer.pixels.size(); ++i)
      layer.pixels[i] = RGBA(i * 7 % 256, i * 13 % 256, i % 256, i * 31 % 256);
    Image whole, part;
    ASSERT_TRUE(MakeImage(whole, kThumbnailSide, kThumbnailSide, 24));
    ASSERT_TRUE(MakeImage(part, kThumbnailSide, kThumbnailSide, 24));
    part.pixels.assign(part.pixels.size(), 0);
    // The partial thumbnail starts from one whole reduction; after that only changed rectangles
    // are passed for it, so an error in one round can carry over into the next.
    ReduceIntoThumbnail(layer, false, layer.Bounds(), part);
    // The last rectangle reaches past the right edge: for width 40 it runs from 20 to 60. The
    // painting loops stop at the edge, but the reduction gets the rectangle uncut.
    for (const Rect& r : {Rect{w / 3, h / 4, 2, 3}, Rect{0, 0, 1, 1}, Rect{w - 1, h - 1, 1, 1}, Rect{w / 2, 0, w, h}}) {
      // No byte of the XOR value is zero, so all four channels of a touched pixel change.
      for (int y = r.y; y < std::min(h, r.y + r.h); ++y)
        for (int x = r.x; x < std::min(w, r.x + r.w); ++x) layer.Row(y)[x] ^= 0x5F3C2A11u;
      ReduceIntoThumbnail(layer, false, r, part);
      whole.pixels.assign(whole.pixels.size(), 0);
      ReduceIntoThumbnail(layer, false, layer.Bounds(), whole);
      EXPECT_EQ(part.pixels, whole.pixels) << w << "x" << h << " at " << r.x << "," << r.y;
    }
  }
}

}  // namespace
}  // namespace colvaro::testing
