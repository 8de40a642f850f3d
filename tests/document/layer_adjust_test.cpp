// The adjustments of the active layer on a layer that keeps its transparency:
// colour changes where there is paint only, and no alpha anywhere.
#include "document/layer_adjust.h"

#include <gtest/gtest.h>

#include "document/layers.h"
#include "document/workspace.h"
#include "document_fixture.h"

namespace colvaro::testing {
namespace {

class LayerAdjustTest : public DocumentTest {
 protected:
  // A layer painted on its left part (some of it faintly), empty elsewhere,
  // with colour under its empty pixels as files and erasers leave it.
  Image& PaintedLayer(bool keepAlpha) {
    AddLayer();
    SetActiveLayerKeepAlpha(keepAlpha);
    Image& pixels = *ActiveLayerImage();
    for (int y = 0; y < pixels.height; ++y) {
      for (int x = 0; x < pixels.width; ++x) {
        const auto v = static_cast<std::uint8_t>(x * 6 + y);
        pixels.pixels[static_cast<std::size_t>(y * pixels.width + x)] = x < 12   ? RGBA(v, 200 - v, 90, 255)
                                                                        : x < 16 ? RGBA(30, v, 220, 7)
                                                                                 : RGBA(v, 40, 60, 0);
      }
    }
    return pixels;
  }
};

Adjustment Of(AdjustmentKind kind) {
  Adjustment a;
  a.kind = kind;
  a.black = 20;
  a.white = 200;
  a.gamma = 150;
  a.brightness = 30;
  a.contrast = -20;
  a.saturation = 60;
  a.balance[1][0] = 50;
  a.radius = 3;
  a.block = 5;
  return a;
}

TEST_F(LayerAdjustTest, AKeptTransparencyLimitsEveryAdjustmentToThePaint) {
  const AdjustmentKind kinds[] = {AdjustmentKind::kLevel,      AdjustmentKind::kLightContrast,
                                  AdjustmentKind::kSaturation, AdjustmentKind::kColorBalance,
                                  AdjustmentKind::kBlur,       AdjustmentKind::kNegative,
                                  AdjustmentKind::kPixelise};
  for (const AdjustmentKind kind : kinds) {
    for (const bool preview : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(kind) << (preview ? ", preview" : ""));
      const Adjustment a = Of(kind);
      Image& pixels = PaintedLayer(true);
      const Image before = pixels;
      Image free;
      ApplyAdjustment(a, before, free);  // what it does where nothing is kept
      ASSERT_NE(free.pixels, before.pixels);
      LayerAdjustPreview shown;
      if (preview) {
        shown.Show(a);
      } else {
        AdjustActiveLayer(a);
      }
      int emptyChangedFreely = 0;
      for (std::size_t i = 0; i < before.pixels.size(); ++i) {
        const Color was = before.pixels[i];
        const Color expected = Alpha(was) == 0 ? was : ((free.pixels[i] & 0x00FFFFFFu) | (was & 0xFF000000u));
        ASSERT_EQ(pixels.pixels[i], expected) << "pixel " << i;
        emptyChangedFreely += Alpha(was) == 0 && free.pixels[i] != was;
      }
      EXPECT_GT(emptyChangedFreely, 0);  // the kept transparency made a difference
    }
  }
}

TEST_F(LayerAdjustTest, WithoutKeepingTheTransparencyTheAdjustmentIsTheWholeLayers) {
  Image& pixels = PaintedLayer(false);
  const Image before = pixels;
  const Adjustment a = Of(AdjustmentKind::kNegative);
  Image free;
  ApplyAdjustment(a, before, free);
  AdjustActiveLayer(a);
  EXPECT_EQ(pixels.pixels, free.pixels);
}

}  // namespace
}  // namespace colvaro::testing
