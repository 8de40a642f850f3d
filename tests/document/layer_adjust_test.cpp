// The adjustments of the active layer on a layer that keeps its transparency:
// colour changes where there is paint only, and no alpha anywhere; within a
// selection: the adjusted layer blended into the layer by its coverage.
#include "document/layer_adjust.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/history.h"
#include "document/layer_masks.h"
#include "document/layers.h"
#include "document/selection.h"
#include "document/workspace.h"
#include "document_fixture.h"
#include "paint/coverage_blend.h"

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

constexpr AdjustmentKind kKinds[] = {
    AdjustmentKind::kLevel, AdjustmentKind::kLightContrast, AdjustmentKind::kSaturation, AdjustmentKind::kColorBalance,
    AdjustmentKind::kBlur,  AdjustmentKind::kNegative,      AdjustmentKind::kPixelise};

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
  for (const AdjustmentKind kind : kKinds) {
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

TEST_F(LayerAdjustTest, WithinASelectionEveryAdjustmentIsBlendedByItsCoverage) {
  // Feathered and cut by the layer's edge: coverages between 0 and 255 on
  // painted, faint and empty pixels, and a part of the layer left outside.
  const Selection shape = Feathered(EllipseSelection(40, 30, 6.5, -4.25, 33.75, 22.5), 3);
  for (const AdjustmentKind kind : kKinds) {
    for (const bool keepAlpha : {false, true}) {
      for (const bool preview : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(kind) << (keepAlpha ? ", kept" : "")
                                          << (preview ? ", preview" : ""));
        const Adjustment a = Of(kind);
        Image& pixels = PaintedLayer(keepAlpha);
        const Image before = pixels;
        Image free;
        ApplyAdjustment(a, before, free);  // what it does on the whole layer without a selection
        CurrentDocument().selection = std::make_shared<const Selection>(shape);
        {
          LayerAdjustPreview shown;
          if (preview) {
            shown.Show(a);
          } else {
            AdjustActiveLayer(a);
          }
          int outsideChangedFreely = 0;
          for (int y = 0; y < before.height; ++y) {
            for (int x = 0; x < before.width; ++x) {
              const Color was = before.At(x, y);
              Color adjusted = free.At(x, y);
              if (keepAlpha) adjusted = Alpha(was) == 0 ? was : ((adjusted & 0x00FFFFFFu) | (was & 0xFF000000u));
              ASSERT_EQ(pixels.At(x, y), CoverageBlend(was, adjusted, shape.At(x, y))) << x << "," << y;
              outsideChangedFreely += shape.At(x, y) == 0 && adjusted != was;
            }
          }
          EXPECT_GT(outsideChangedFreely, 0);  // the selection made a difference
        }
        if (!preview) {
          ASSERT_TRUE(UndoStep());
          EXPECT_EQ(ActiveLayerImage()->pixels, before.pixels);
        } else {
          EXPECT_EQ(pixels.pixels, before.pixels);  // the preview closed unapplied
        }
        CurrentDocument().selection = nullptr;
      }
    }
  }
}

TEST_F(LayerAdjustTest, AnEmptySelectionLeavesTheLayerAndTheHistoryAlone) {
  Image& pixels = PaintedLayer(false);
  const Image before = pixels;
  const std::size_t steps = UndoCount();
  CurrentDocument().selection = std::make_shared<const Selection>(40, 30);
  AdjustActiveLayer(Of(AdjustmentKind::kNegative));
  EXPECT_EQ(pixels.pixels, before.pixels);
  EXPECT_EQ(UndoCount(), steps);
}

// With a mask the target, the entries ask its owner: a hidden or locked layer's
// mask is not adjusted, whatever the mask's own fields hold.
TEST_F(LayerAdjustTest, AMaskIsAdjustableAsItsOwnerIs) {
  const struct {
    const char* what;
    std::int8_t visible, locked;
    bool adjustable;
  } cases[] = {{"shown", 1, 0, true}, {"hidden", 0, 0, false}, {"locked", 1, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CurrentDocument().layers.clear();
    PaintedLayer(false);
    ASSERT_EQ(AddMask(), MaskOutcome::kDone);
    Layer& owner = CurrentDocument().layers[1];
    owner.visible = c.visible;
    owner.locked = c.locked;
    EXPECT_EQ(ActiveLayerAdjustable(), c.adjustable);
  }
}

// An adjustment that tints leaves greys on a mask: only its red would count.
TEST_F(LayerAdjustTest, AnAdjustedMaskStaysGrey) {
  PaintedLayer(false);
  ASSERT_EQ(AddMask(), MaskOutcome::kDone);
  Image& mask = *ActiveLayerImage();
  for (std::size_t i = 0; i < mask.pixels.size(); ++i) {
    const auto v = static_cast<std::uint32_t>(i * 7 % 256);
    mask.pixels[i] = RGBA(v, v, v, 255);
  }
  for (const AdjustmentKind kind : kKinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    AdjustActiveLayer(Of(kind));
    {
      LayerAdjustPreview preview;
      preview.Show(Of(kind));
      for (const Color p : ActiveLayerImage()->pixels) ASSERT_EQ(p, MaskGrey(p));
    }
    for (const Color p : ActiveLayerImage()->pixels) ASSERT_EQ(p, MaskGrey(p));
  }
}

}  // namespace
}  // namespace colvaro::testing
