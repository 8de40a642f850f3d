// Colour mixing, the viscosity countdown and the colour swatches.
#include <gtest/gtest.h>

#include "app/global_state.h"
#include "app/numbers.h"
#include "paint/dab.h"
#include "paint_fixture.h"
#include "support/shipped_language.h"
#include "ui/colour_swatches.h"

namespace colvaro::testing {
namespace {

TEST(MixColor, MixesEachChannelAndRoundsHalvesToEven) {
  const float fifteen = 15 / 100.0f;                                                     // 0.15000000596046448
  EXPECT_EQ(MixColor(RGB(255, 0, 0), RGB(255, 255, 255), fifteen), RGB(255, 217, 217));  // 216.75
  EXPECT_EQ(MixColor(RGB(0, 0, 0), RGB(255, 253, 1), 0.5f), RGB(128, 126, 0));           // 127.5, 126.5, 0.5
  EXPECT_EQ(MixColor(RGB(1, 2, 3), RGB(200, 100, 50), 1.0f), RGB(1, 2, 3));              // pure paint colour
  EXPECT_EQ(MixColor(RGB(1, 2, 3), RGB(200, 100, 50), 0.0f), RGB(200, 100, 50));         // pure canvas colour
  EXPECT_EQ(MixColor(RGBA(1, 2, 3, 255), RGBA(1, 2, 3, 77), 0.3f), RGB(1, 2, 3));        // alpha plays no part
  // 30 x (1 - 0.15000000596) = 25.49999982: just below the half, so 25 (rounding
  // each step to single precision would land on 25.5 and give 26).
  EXPECT_EQ(MixColor(RGB(0, 0, 0), RGB(30, 30, 30), fifteen), RGB(25, 25, 25));
}

class ViscosityTest : public PaintTest {};

TEST_F(ViscosityTest, CountsDownThroughACycleOfViscosityPlusTwo) {
  GlobalState& g = G();
  ASSERT_EQ(g.viscosity, 100);
  // A stamp samples when the counter reads 0 or -1 after the event's tick.
  std::vector<int> sampling;
  for (int event = 0; event < 306; ++event) {
    TickViscosity(G().brush, G().viscosity);
    if (g.brush.viscosityCounter <= 0) sampling.push_back(event);
  }
  EXPECT_EQ(sampling, (std::vector<int>{0, 101, 102, 203, 204, 305}));
  g.brush.viscosityCounter = 0;
  TickViscosity(G().brush, G().viscosity);
  EXPECT_EQ(g.brush.viscosityCounter, -1);
  TickViscosity(G().brush, G().viscosity);
  EXPECT_EQ(g.brush.viscosityCounter, 100);
  // With viscosity 0 the counter stays where it is.
  g.viscosity = 0;
  g.brush.viscosityCounter = 7;
  TickViscosity(G().brush, G().viscosity);
  EXPECT_EQ(g.brush.viscosityCounter, 7);
}

class SwatchTest : public PaintTest {};

TEST_F(SwatchTest, DrawsBothSwatchesInAWhiteFrameAndShowsThem) {
  ASSERT_TRUE(CreateImage(img::kFrontSwatch, 30, 30, 24));
  ASSERT_TRUE(CreateImage(img::kBackSwatch, 30, 30, 24));
  GlobalState& g = G();
  g.colorFG = RGB(255, 0, 0);
  g.brush.mixedColor = RGB(0, 0, 255);
  g.colorBG = RGB(0, 255, 0);
  UpdateColorPreviews();
  const Image* front = GetImage(img::kFrontSwatch);
  const Image* back = GetImage(img::kBackSwatch);
  EXPECT_EQ(front->At(0, 0) & 0xFFFFFFu, RGB(255, 255, 255));
  EXPECT_EQ(front->At(29, 29) & 0xFFFFFFu, RGB(255, 255, 255));
  EXPECT_EQ(front->At(1, 1) & 0xFFFFFFu, RGB(255, 0, 0));
  EXPECT_EQ(back->At(15, 15) & 0xFFFFFFu, RGB(0, 0, 255));  // the brush colour, not colorBG
  ASSERT_TRUE(tk->Find(15)->image.has_value());
  EXPECT_EQ(tk->Find(15)->image->pixels, front->pixels);
  ASSERT_TRUE(tk->Find(14)->image.has_value());
  EXPECT_EQ(tk->Find(14)->image->pixels, back->pixels);
  EXPECT_TRUE(tk->requests.empty());
}

TEST_F(SwatchTest, AMissingSwatchIsReportedAndTheOtherStillDrawn) {
  LoadShippedLanguage("fr");  // the box as the French interface shows it
  ASSERT_TRUE(CreateImage(img::kBackSwatch, 30, 30, 24));
  G().brush.mixedColor = RGB(1, 2, 3);
  UpdateColorPreviews();
  ASSERT_EQ(tk->requests.size(), 1u);
  EXPECT_EQ(tk->requests[0].title, "Erreur");
  EXPECT_EQ(tk->requests[0].text, "Impossible de dessiner sur l'image pour le preview color.");
  EXPECT_EQ(tk->requests[0].icon, MessageIcon::kError);
  EXPECT_EQ(GetImage(img::kBackSwatch)->At(5, 5) & 0xFFFFFFu, RGB(1, 2, 3));
  EXPECT_FALSE(tk->Find(15)->image.has_value());
}

}  // namespace
}  // namespace colvaro::testing
