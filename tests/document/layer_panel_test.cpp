// The row pictures of the layer panel.
#include "document/workspace.h"
#include "document_fixture.h"
#include "support/layer_places.h"

namespace colvaro::testing {
namespace {

constexpr Color Opaque(Color c) { return c | 0xFF000000u; }

// The grey box of the other rows over one channel value c.
constexpr std::uint32_t Shaded(std::uint32_t c) { return (100 * 50 + c * 205) / 255; }

class LayerPanelTest : public DocumentTest {
 protected:
  void AddLayers() {
    AddLayer();
    AddLayer();
  }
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
  EXPECT_EQ(row.At(4, 8), Opaque(kSelectedColor));
  EXPECT_EQ(row.At(5, 8), Opaque(kEyeColor));
  EXPECT_EQ(row.At(15, 16), Opaque(kEyeColor));
  EXPECT_EQ(row.At(16, 16), Opaque(kSelectedColor));
  EXPECT_EQ(row.At(120, 6), Opaque(kLockColor));
  EXPECT_EQ(row.At(144, 24), Opaque(kLockColor));
  EXPECT_EQ(row.At(119, 6), Opaque(kSelectedColor));
  EXPECT_EQ(row.At(253, 24), Opaque(kSelectedColor));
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
  EXPECT_NE(Picture(501).pixels, Picture(502).pixels);
}

TEST_F(LayerPanelTest, NoRowIsHighlightedWithoutAnActiveLayer) {
  AddLayers();
  SetActivePlace(500);
  fake->SetGadgetState(ctl::kLayerOpacitySlider, 42);
  RefreshLayerPanel();
  EXPECT_NE(Picture(501).At(0, 0), Opaque(kSelectedColor));
  EXPECT_NE(Picture(502).At(0, 0), Opaque(kSelectedColor));
  EXPECT_EQ(fake->GetGadgetState(ctl::kLayerOpacitySlider), 42);
}

TEST_F(LayerPanelTest, MissingPanelPicturesStillGiveRows) {
  FreeImage(img::kEye);
  FreeImage(img::kSelectedRowBackground);
  FreeImage(img::kOtherRow);
  AddLayers();
  ASSERT_NE(fake->Find(501), nullptr);
  ASSERT_NE(fake->Find(502), nullptr);
  EXPECT_FALSE(fake->Find(501)->image.has_value());
  EXPECT_EQ(fake->Find(502)->y, 1);
  EXPECT_EQ(fake->Find(501)->y, 27);
}

TEST_F(LayerPanelTest, ListGrowsToHoldEveryRow) {
  AddLayers();
  EXPECT_EQ(fake->GetGadgetAttribute(ctl::kLayerList, Attribute::kInnerHeight), 632);
  for (int i = 0; i < 28; ++i) AddLayer();
  const FakeGadget* lowest = fake->Find(501);
  ASSERT_NE(lowest, nullptr);
  EXPECT_EQ(lowest->y, 29 * 26 + 1);
  EXPECT_EQ(fake->GetGadgetAttribute(ctl::kLayerList, Attribute::kInnerHeight), 30 * 26);
  EXPECT_GE(fake->GetGadgetAttribute(ctl::kLayerList, Attribute::kInnerHeight), lowest->y + lowest->h);
}

}  // namespace
}  // namespace colvaro::testing
