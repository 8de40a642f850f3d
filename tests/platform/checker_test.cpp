// The checkerboard under the canvas's transparency: the fast pass equals the
// per-pixel formula, and the squares belong to the window, not to the area.
#include "platform/checker.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace colvaro {
namespace {

TEST(CheckerTest, SquaresAreEightPixelsAndAlternate) {
  const struct {
    std::int64_t x, y;
    std::uint32_t grey;
  } cases[] = {{0, 0, kCheckerLight}, {7, 7, kCheckerLight}, {8, 0, kCheckerDark},    {0, 8, kCheckerDark},
               {8, 8, kCheckerLight}, {-1, 0, kCheckerDark}, {-8, -1, kCheckerLight}, {15, 16, kCheckerDark}};
  for (const auto& c : cases) EXPECT_EQ(CheckerGrey(c.x, c.y), c.grey) << c.x << "," << c.y;
}

TEST(CheckerTest, TheFastPassIsTheFormulaAtEveryScreenPixel) {
  std::mt19937 rng(7);
  const struct {
    Rect area;
    std::int64_t ox, oy;
  } cases[] = {{{0, 0, 64, 9}, 0, 0}, {{3, 5, 37, 11}, 30, 41}, {{-9, -2, 70, 4}, -5, 13}, {{1, 1, 1, 1}, 7, 7}};
  for (const auto& c : cases) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.area.w) * c.area.h + 5);
    for (std::uint32_t& p : pixels) {
      // Premultiplied, with runs of opaque pixels and some beyond their alpha (the grid's).
      const std::uint32_t a = rng() % 3 == 0 ? 255 : rng() % 256;
      const auto byte = [&] { return rng() % 5 == 0 ? 200 + rng() % 56 : rng() % (a + 1); };
      p = a << 24 | byte() << 16 | byte() << 8 | byte();
    }
    std::vector<std::uint32_t> fast = pixels;
    LayOverChecker(fast.data(), c.area.w, c.area, c.ox, c.oy);
    for (int j = 0; j < c.area.h; ++j) {
      for (int i = 0; i < c.area.w; ++i) {
        const std::size_t k = static_cast<std::size_t>(j) * c.area.w + i;
        const std::uint32_t grey = CheckerGrey(c.ox + c.area.x + i, c.oy + c.area.y + j);
        ASSERT_EQ(fast[k], OverCheckerReference(pixels[k], grey)) << i << "," << j;
      }
    }
    for (std::size_t k = static_cast<std::size_t>(c.area.w) * c.area.h; k < pixels.size(); ++k) {
      EXPECT_EQ(fast[k], pixels[k]);  // nothing past the area
    }
  }
}

TEST(CheckerTest, TransparentShowsTheGreyAndOpaqueItself) {
  EXPECT_EQ(OverCheckerReference(0, kCheckerDark), 0xFFCBCBCBu);
  EXPECT_EQ(OverCheckerReference(0, kCheckerLight), 0xFFFFFFFFu);
  EXPECT_EQ(OverCheckerReference(0xFF123456u, kCheckerDark), 0xFF123456u);
  // Black at half alpha: half the grey.
  EXPECT_EQ(OverCheckerReference(0x80000000u, kCheckerLight), 0xFF7F7F7Fu);
  EXPECT_EQ(PremultipliedArgb(RGBA(200, 100, 50, 128)), 0x80643219u);
  EXPECT_EQ(PremultipliedArgb(RGBA(200, 100, 50, 255)), 0xFFC86432u);
}

}  // namespace
}  // namespace colvaro
