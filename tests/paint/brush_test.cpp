// The prepared brush, the dab image and the brush preview.
#include "paint/brush.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>

#include "app/global_state.h"
#include "app/numbers.h"
#include "paint/brush_reference.h"
#include "paint_fixture.h"
#include "ui/brush_preview.h"
#include "ui/stroke_input.h"

namespace colvaro::testing {
namespace {

// Checks the path from a brush picture to a stamp: the source is scaled, coloured and faded into
// the prepared brush, and the prepared brush is resized into the dab for one stamp. The faster
// routines are compared with plain reference versions started from the same state. Settings and
// pictures live in the global state, so a change takes effect only after PrepareSessionBrush, and
// a new dab only after ResizeBrush. The preview and the making of alpha from luminance are checked
// on their own.
TEST(BrushSide, RoundsHalvesAwayFromZeroInSinglePrecision) {
  EXPECT_EQ(BrushSide(301, 50), 151);  // 150.5
  EXPECT_EQ(BrushSide(300, 100), 300);
  EXPECT_EQ(BrushSide(7, 30), 2);  // 2.1
  // The halves tell the rounding rules apart: rounding to even would give 2 here and 150 for the
  // 150.5 above.
  EXPECT_EQ(BrushSide(5, 50), 3);  // 2.5
  EXPECT_EQ(BrushSide(40, 1), 0);  // 0.4: a side of 0
  EXPECT_EQ(BrushSide(1000, 100), 1000);
}

// Keeps a copy of the prepared brush as it was before each change. Preparing without a source
// works on the last prepared brush, so its result depends on that earlier picture as well as on
// the settings.
class BrushTest : public PaintTest {
 protected:
  // The prepared brush built both ways from the same state must agree.
  void ExpectPrepareMatchesReference(const char* what) {
    PrepareSessionBrush();
    const Image* fast = PreparedBrush();
    std::optional<Image> fastCopy;
    // The result is copied because the reference run writes into the same engine and would
    // overwrite what the pointer shows.
    if (fast) fastCopy = *fast;
    // Run the reference from the state before: restore image 7 first.
    if (before_) {
      G().brush.prepared = *before_;
    } else {
      G().brush.prepared = Image();
    }
    // Starting the reference from the fast result instead of the restored picture would, without a
    // source, resize and fade the brush twice.
    PrepareBrushReference(G().brush, CurrentStrokeSettings());
    const Image* reference = PreparedBrush();
    ASSERT_EQ(fastCopy.has_value(), reference != nullptr) << what;
    if (reference) {
      EXPECT_EQ(fastCopy->width, reference->width) << what;
      EXPECT_EQ(fastCopy->height, reference->height) << what;
      EXPECT_EQ(fastCopy->depth, reference->depth) << what;
      EXPECT_EQ(fastCopy->pixels, reference->pixels) << what;
    }
    // The reference result stays in the engine and becomes the starting picture of the next
    // comparison, so the steps of a test build on one another.
    Remember();
  }
  // Stores a copy, or nothing when there is no prepared brush. A test that prepares or clears a
  // brush by other means must call this before its next comparison.
  void Remember() {
    const Image* now = PreparedBrush();
    before_ = now ? std::optional<Image>(*now) : std::nullopt;
  }
  std::optional<Image> before_;
};

TEST_F(BrushTest, PrepareBrushSizesColoursAndFades) {
  Image source = DiscImage(50, 50, RGB(1, 2, 3));
  // Two pixels with known alphas, 255 and 100, make the fade below checkable by hand.
  source.Row(0)[0] = RGBA(9, 9, 9, 255);
  source.Row(0)[1] = RGBA(9, 9, 9, 100);
  ASSERT_TRUE(PutImage(img::kBrushSource, source));
  GlobalState& g = G();
  g.brush.mixedColor = RGB(200, 100, 50);
  g.brushSize = 50;  // the source's own size: no scaling
  g.brushAlpha = 255;
  PrepareSessionBrush();
  const Image* prepared = PreparedBrush();
  ASSERT_NE(prepared, nullptr);
  ASSERT_EQ(prepared->width, 50);
  // Each pixel takes the mixed colour, the clear ones too, and only the alpha comes from the
  // source; the source's own colours must not show through.
  for (std::size_t i = 0; i < source.pixels.size(); ++i) {
    ASSERT_EQ(prepared->pixels[i], RGB(200, 100, 50) | (source.pixels[i] & 0xFF000000u)) << i;
  }
  // The fade subtracts what the opacity lacks, 255 - 128 = 127, and stops at 0: 255 becomes 128
  // and 100 becomes 0. Scaling by 128 / 255 would have left about 50.
  g.brushAlpha = 128;  // 255 -> 128, 100 -> 0
  PrepareSessionBrush();
  EXPECT_EQ(prepared->pixels[0], RGBA(200, 100, 50, 128));
  EXPECT_EQ(prepared->pixels[1], RGBA(200, 100, 50, 0));

  g.brushSize = 301;
  g.brushWidthPercent = 50;
  g.brushHeightPercent = 100;
  PrepareSessionBrush();
  EXPECT_EQ(G().brush.prepared.width, 151);
  EXPECT_EQ(G().brush.prepared.height, 301);
}

// The order of the steps matters: each changes one setting or the source and keeps the rest, so
// work skipped because something seemed unchanged would show as a difference from the reference.
TEST_F(BrushTest, PrepareBrushEqualsTheReferenceThroughChanges) {
  std::mt19937 rng(5);
  ASSERT_TRUE(PutImage(img::kBrushSource, DiscImage(50, 50)));
  UseBrushAsStartUpLeavesIt();  // as start-up leaves it
  Remember();
  GlobalState& g = G();
  g.brush.mixedColor = RGB(10, 200, 30);
  ExpectPrepareMatchesReference("first");
  // Preparing again with nothing changed must give the same picture; a second fade on top of the
  // first would show here.
  ExpectPrepareMatchesReference("unchanged");
  g.brush.mixedColor = RGB(255, 217, 217);
  ExpectPrepareMatchesReference("colour");
  g.brushAlpha = 77;
  ExpectPrepareMatchesReference("opacity");
  g.brushSize = 123;
  ExpectPrepareMatchesReference("size");
  g.brushWidthPercent = 33;
  ExpectPrepareMatchesReference("width");
  // A new source of the same size and the same alpha but other colours, then other alphas.
  Image other = DiscImage(50, 50, RGB(99, 98, 97));
  // The source's colours are replaced by the mixed colour, so this picture prepares to the same
  // result as before; the noise after it brings new alphas and must not.
  ASSERT_TRUE(PutImage(img::kBrushSource, other));
  ExpectPrepareMatchesReference("same shape");
  ASSERT_TRUE(PutImage(img::kBrushSource, NoiseImage(50, 50, rng)));
  ExpectPrepareMatchesReference("new shape");
  Image flat = NoiseImage(31, 17, rng);
  flat.depth = 24;
  ASSERT_TRUE(PutImage(img::kBrushSource, flat));
  ExpectPrepareMatchesReference("24-bit source");
  // No source: the last prepared brush is resized and faded once more.
  FreeImage(img::kBrushSource);
  g.brushSize = 80;
  ExpectPrepareMatchesReference("no source");
  ASSERT_TRUE(PutImage(img::kBrushSource, DiscImage(50, 50)));
  g.brushSize = 0;  // a side of 0: the prepared brush is gone
  ExpectPrepareMatchesReference("size 0");
  EXPECT_FALSE(HasPicture(G().brush.prepared));
  g.brushSize = 40;
  // Only the width falls to 0 here, as the height is still 40. One empty side is enough to leave
  // no brush.
  g.brushWidthPercent = 1;  // 0.4 -> 0
  ExpectPrepareMatchesReference("40 at 1 %");
  EXPECT_FALSE(HasPicture(G().brush.prepared));
  g.brushWidthPercent = 100;
  ExpectPrepareMatchesReference("back to a real size");
  EXPECT_EQ(G().brush.prepared.width, 40);
}

// With a fixed size the dab must equal the prepared brush bit for bit; even a resize to the same
// size could soften it.
TEST_F(BrushTest, FixedSizeDabIsAnExactCopyOfThePreparedBrush) {
  ASSERT_TRUE(PutImage(img::kBrushSource, DiscImage(50, 50)));
  G().brushSize = 301;
  PrepareSessionBrush();
  ResizeBrush(G().brush, CurrentStrokeSettings());
  ASSERT_TRUE(HasPicture(G().brush.dab));
  EXPECT_EQ(G().brush.dab.width, 301);
  EXPECT_EQ(G().brush.dab.pixels, G().brush.prepared.pixels);
}

// The sizes of many dabs at random size.
std::set<int> StampSizes(int draws) {
  // The set drops repeats and keeps the sizes in order, so it can be compared with the full
  // expected range. The brush must have been prepared before the call.
  std::set<int> sizes;
  for (int i = 0; i < draws; ++i) {
    ResizeBrush(G().brush, CurrentStrokeSettings());
    sizes.insert(G().brush.dab.width);
  }
  return sizes;
}

TEST_F(BrushTest, RandomStampSizesCoverTheirRange) {
  ASSERT_TRUE(PutImage(img::kBrushSource, DiscImage(50, 50)));
  GlobalState& g = G();
  g.fixedSize = 0;
  g.brushSize = 7;
  g.sizeMinPercent = 30;  // m = ceil(2.1) = 3
  EXPECT_EQ(SmallestStampSize(CurrentStrokeSettings()), 3);
  PrepareSessionBrush();
  // Both ends of the range must turn up. With five sizes and 200 even draws, the chance of missing
  // one is far below one in a billion.
  EXPECT_EQ(StampSizes(200), (std::set<int>{3, 4, 5, 6, 7}));
  g.brushSize = 300;
  g.sizeMinPercent = 100;  // Random(0): every stamp full size
  PrepareSessionBrush();
  EXPECT_EQ(StampSizes(20), (std::set<int>{300}));
}

// Seeding both routines alike makes their sizes comparable, and the number drawn afterwards shows
// whether they used up equally many draws. If a fixed size skipped its draw, later random choices
// in a stroke would shift when the setting is switched.
TEST_F(BrushTest, ResizeBrushDrawsOnceAndEqualsTheReference) {
  ASSERT_TRUE(PutImage(img::kBrushSource, DiscImage(50, 50)));
  GlobalState& g = G();
  g.brushSize = 90;
  PrepareSessionBrush();
  for (int fixed : {1, 0}) {
    g.fixedSize = static_cast<std::int8_t>(fixed);
    for (int i = 0; i < 5; ++i) {
      RandomSeed(100 + i);
      ResizeBrush(G().brush, CurrentStrokeSettings());
      const Image fast = G().brush.dab;
      const int nextFast = Random(1000000);
      RandomSeed(100 + i);
      ResizeBrushReference(G().brush, CurrentStrokeSettings());
      const int nextReference = Random(1000000);
      EXPECT_EQ(nextFast, nextReference);  // the same draws, also with a fixed size
      EXPECT_EQ(fast.width, G().brush.dab.width);
      EXPECT_EQ(fast.pixels, G().brush.dab.pixels);
    }
  }
}

// A dab left over from an earlier brush must disappear when the prepared brush does; otherwise a
// stroke would go on stamping the old shape. A usable size brings both back.
TEST_F(BrushTest, NoDabWithoutAPreparedBrush) {
  ASSERT_TRUE(PutImage(img::kBrushSource, DiscImage(50, 50)));
  GlobalState& g = G();
  PrepareSessionBrush();
  ResizeBrush(G().brush, CurrentStrokeSettings());
  ASSERT_TRUE(HasPicture(G().brush.dab));
  g.brushSize = 0;
  PrepareSessionBrush();
  ResizeBrush(G().brush, CurrentStrokeSettings());
  EXPECT_FALSE(HasPicture(G().brush.prepared));
  EXPECT_FALSE(HasPicture(G().brush.dab));
  ResizeBrushReference(G().brush, CurrentStrokeSettings());
  EXPECT_FALSE(HasPicture(G().brush.dab));
  g.brushSize = 20;
  PrepareSessionBrush();
  ResizeBrush(G().brush, CurrentStrokeSettings());
  EXPECT_EQ(G().brush.dab.width, 20);
}

// The upper half of the source is opaque red and the lower half clear. Scaled from 80 to 50 the
// border falls at row 25, so rows 5 and 45 lie well away from any blending there: one shows pure
// red, the other the grey ground.
TEST_F(BrushTest, PreviewIsTheSourceOverGreyAndIsShown) {
  Image source = Solid(80, 80, RGBA(0, 0, 0, 0));
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 80; ++x) source.Row(y)[x] = RGBA(255, 0, 0, 255);
  }
  ASSERT_TRUE(PutImage(img::kBrushSource, source));
  PrepareSessionBrush();  // the loaded picture handed to the session's engine, as after a load
  UpdateBrushPreview();
  const Image* preview = GetImage(img::kBrushPreview);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->width, 50);
  EXPECT_EQ(preview->At(25, 5), RGBA(255, 0, 0, 255));
  EXPECT_EQ(preview->At(25, 45), RGBA(125, 125, 125, 255));
  ASSERT_TRUE(tk->Find(13)->image.has_value());
  EXPECT_EQ(tk->Find(13)->image->pixels, preview->pixels);
  // Without a source the preview keeps showing the last brush.
  FreeImage(img::kBrushSource);
  PrepareSessionBrush();
  UpdateBrushPreview();
  EXPECT_EQ(GetImage(img::kBrushPreview)->At(25, 5), RGBA(255, 0, 0, 255));
}

// The weights are 299, 587 and 114 thousandths, with 500 added to round. For (100, 150, 200) the
// sum is 141250, which gives a luminance of 141 and so an alpha of 114.
TEST(BrushAlphaFromLuminance, DarkIsOpaque) {
  Image picture;
  MakeImage(picture, 3, 1, 24);
  picture.pixels = {RGBA(0, 0, 0, 255), RGBA(255, 255, 255, 255), RGBA(100, 150, 200, 255)};
  BrushAlphaFromLuminance(picture);
  EXPECT_EQ(picture.depth, 32);
  EXPECT_EQ(picture.pixels[0], RGBA(0, 0, 0, 255));
  EXPECT_EQ(picture.pixels[1], RGBA(255, 255, 255, 0));
  EXPECT_EQ(picture.pixels[2], RGBA(100, 150, 200, 255 - 141));  // (29900 + 88050 + 22800 + 500) / 1000
  Image withAlpha = Solid(2, 2, RGBA(0, 0, 0, 7));
  BrushAlphaFromLuminance(withAlpha);
  EXPECT_EQ(withAlpha.pixels[0], RGBA(0, 0, 0, 7));  // left alone
}

}  // namespace
}  // namespace colvaro::testing
