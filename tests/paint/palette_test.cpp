// The palette: GIMP palettes read and written, a picture's colours, the grid,
// the colour history.
#include "paint/palette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace colvaro::testing {
namespace {

TEST(Gpl, ReadsColoursAndNamesInFileOrder) {
  // The header lines, the # line and the blank line give no swatch. The first colour has padded
  // numbers and a tab before its name, the second has no name and yields an empty one, and the
  // third loses the space at its end but keeps the one inside the name.
  const std::string text =
      "GIMP Palette\r\nName: Sea\r\nColumns: 4\r\n# a comment\r\n  0   0 128\tNavy blue\r\n"
      "255 255 255\r\n\r\n12 34 56 Déjà vu \r\n";
  const auto colours = ParseGpl(text);
  ASSERT_TRUE(colours.has_value());
  const std::vector<Swatch> expected = {
      {RGB(0, 0, 128), "Navy blue"}, {RGB(255, 255, 255), ""}, {RGB(12, 34, 56), "Déjà vu"}};
  EXPECT_EQ(*colours, expected);
}

struct GplCase {
  const char* name;
  std::string text;
  bool palette;         // read as a GIMP palette at all
  std::size_t colours;  // how many colours it gave
};

TEST(Gpl, HostileAndOddInput) {
  std::string many = "GIMP Palette\n";
  for (int i = 0; i < 300; ++i) many += "1 2 3\n";
  // A text that is no palette gives no value, while a bare magic line gives an empty list. A bad
  // row is dropped alone: after "256 0 0 red" the row "1 1 1" still counts, so the size is 1. The
  // NUL case passes its length, 13 + 9 = 22 characters, because the literal would otherwise end at
  // the NUL; that length stops just before the last newline.
  const GplCase cases[] = {
      {"empty", "", false, 0},
      {"another file", "\x89PNG\r\n\x1a\n", false, 0},
      {"magic only", "GIMP Palette", true, 0},
      {"marked, CR ends", "\xEF\xBB\xBFGIMP Palette\r1 2 3\r4 5 6", true, 2},
      {"a component above 255", "GIMP Palette\n256 0 0 red\n1 1 1\n", true, 1},
      {"a negative component", "GIMP Palette\n-1 0 0\n", true, 0},
      {"two components", "GIMP Palette\n10 20\n", true, 0},
      {"letters", "GIMP Palette\nten 20 30\n", true, 0},
      {"digits run into a name", "GIMP Palette\n10 20 30x\n", true, 0},
      {"huge number", "GIMP Palette\n99999999999999999999 0 0\n", true, 0},
      {"NUL bytes", std::string("GIMP Palette\n1 2 3 a\0b\n", 22), true, 1},
      {"more colours than cells", many, true, kPaletteCells},
  };
  for (const GplCase& c : cases) {
    const auto colours = ParseGpl(c.text);
    EXPECT_EQ(colours.has_value(), c.palette) << c.name;
    if (colours) {
      EXPECT_EQ(colours->size(), c.colours) << c.name;
    }
  }
}

TEST(Gpl, WrittenPaletteReadsBackTheSame) {
  Palette palette;
  palette[0] = Swatch{RGB(1, 2, 3), "First"};
  palette[5] = Swatch{RGB(255, 0, 7), "Rouge vif"};
  palette[99] = Swatch{RGB(9, 9, 9), ""};  // unnamed cells get GIMP's word for none
  const std::string text = GplText(palette, "Mine");
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(text.rfind("GIMP Palette\nName: Mine\n", 0), 0u);
  const auto back = ParseGpl(text);
  ASSERT_TRUE(back.has_value());
  // The list read back is packed: cells 0, 5 and 99 return as entries 0, 1 and 2, and empty cells
  // leave no colour behind.
  const std::vector<Swatch> expected = {
      {RGB(1, 2, 3), "First"}, {RGB(255, 0, 7), "Rouge vif"}, {RGB(9, 9, 9), "Untitled"}};
  EXPECT_EQ(*back, expected);
}

TEST(PictureColours, MostFrequentFirstTiesInReadingOrderTransparentLeftOut) {
  Image picture;
  ASSERT_TRUE(MakeImage(picture, 4, 3, 32));
  const Color a = RGBA(10, 0, 0, 255), b = RGBA(0, 20, 0, 128), c = RGBA(0, 0, 30, 255), clear = RGBA(5, 5, 5, 0);
  // The clear colour fills four pixels, as many as a, so only its zero alpha keeps it out. Alpha
  // does not split a colour: three opaque pixels and one of alpha 7 make a's four. c is met at
  // pixel 0 and b at pixel 2, which settles their tie.
  picture.pixels = {c,     a,     b,
                    a,  //
                    b,     a,     c,
                    clear,  //
                    clear, clear, RGBA(10, 0, 0, 7),
                    clear};  // a again, nearly transparent
  const std::vector<Swatch> all = PictureColours(picture);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].colour, RGB(10, 0, 0));  // four times
  EXPECT_EQ(all[1].colour, RGB(0, 0, 30));  // twice, met first
  EXPECT_EQ(all[2].colour, RGB(0, 20, 0));  // twice
  EXPECT_EQ(PictureColours(picture, 1).size(), 1u);
}

TEST(PictureColours, AtMostTheCellsOfTheGrid) {
  Image picture;
  ASSERT_TRUE(MakeImage(picture, 64, 64, 24));
  // All 4096 values differ, the largest being 4095 * 977 = 4000815, below 2^24. Their alpha byte
  // is thus 0, which must not count as transparent in a 24-bit picture, or no colour would be
  // left.
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<Color>(i * 977);
  EXPECT_EQ(PictureColours(picture).size(), kPaletteCells);
}

TEST(SwatchGrid, CellsAndTheirPicture) {
  EXPECT_EQ(SwatchCellAt(0, 0), 0);
  EXPECT_EQ(SwatchCellAt(kSwatchCell * 3 + 2, kSwatchCell * 2 + kSwatchCell - 1), 2 * kPaletteColumns + 3);
  EXPECT_EQ(SwatchCellAt(-1, 0), -1);
  EXPECT_EQ(SwatchCellAt(kSwatchCell * kPaletteColumns, 0), -1);
  EXPECT_EQ(SwatchCellAt(0, kSwatchCell * kPaletteRows), -1);
  Palette palette;
  palette[12] = Swatch{RGB(200, 100, 50), ""};
  Image grid;
  DrawPaletteGrid(palette, grid);
  ASSERT_EQ(grid.width, kPaletteColumns * kSwatchCell);
  // Row 1, column 2 is cell 12 only while a row has ten cells.
  const int x = 2 * kSwatchCell + 5, y = 1 * kSwatchCell + 5;  // cell 12
  EXPECT_EQ(grid.At(x, y), RGB(200, 100, 50));
  EXPECT_NE(grid.At(x + kSwatchCell, y), RGB(200, 100, 50));
}

TEST(ColourHistoryTest, NewestFirstEachOnceSixteenAtMost) {
  ColourHistory h;
  h.Add(RGB(1, 0, 0));
  h.Add(RGB(2, 0, 0));
  h.Add(RGBA(1, 0, 0, 255));  // the same colour: moves to the front
  EXPECT_EQ(h.Colours(), (std::vector<Color>{RGB(1, 0, 0), RGB(2, 0, 0)}));
  // Thirty colours, 10 to 39, push out both earlier ones and their own first fourteen, leaving 39
  // down to 24.
  for (std::uint32_t i = 10; i < 40; ++i) h.Add(RGB(i, 0, 0));
  ASSERT_EQ(h.Colours().size(), ColourHistory::kSize);
  EXPECT_EQ(h.Colours().front(), RGB(39, 0, 0));
  EXPECT_EQ(h.Colours().back(), RGB(24, 0, 0));
}

}  // namespace
}  // namespace colvaro::testing
