// The painter's palette (the Swatch grid) and colour history, and the GIMP
// palette form (.gpl) a palette is read from and written in.
//
// .gpl: a first line "GIMP Palette"; then "Name: ..." and "Columns: n" lines
// and "#" comments, which are skipped; then one colour a line, "R G B name"
// (three whole numbers 0..255 separated by blanks, the rest of the line its
// name). Lines end in LF, CR LF or CR.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.h"

namespace colvaro {

struct Swatch {
  Color colour = 0;  // RGB; alpha 0
  std::string name;  // shown on hover; may be empty
  friend bool operator==(const Swatch&, const Swatch&) = default;
};

// The grid: kPaletteColumns x kPaletteRows cells of kSwatchCell pixels.
inline constexpr int kPaletteColumns = 10;
inline constexpr int kPaletteRows = 10;
inline constexpr std::size_t kPaletteCells = kPaletteColumns * kPaletteRows;
inline constexpr int kSwatchCell = 14;
inline constexpr std::size_t kMaxSwatchName = 64;

// Cells in grid order (row by row); an empty cell holds nothing.
using Palette = std::array<std::optional<Swatch>, kPaletteCells>;

// What reading a .gpl gave: the colours (at most kPaletteCells, in file order)
// or, for a text that is no GIMP palette, nothing at all.
std::optional<std::vector<Swatch>> ParseGpl(std::string_view text);
// The filled cells of `palette` as a .gpl named `name`, in grid order.
std::string GplText(const Palette& palette, std::string_view name);
// `colours` in the first cells, the rest empty.
Palette PaletteOf(const std::vector<Swatch>& colours);

// The distinct colours of a picture (alpha ignored, fully transparent pixels
// left out), most frequent first, ties in the order first met row by row; at
// most `most` of them.
std::vector<Swatch> PictureColours(const Image& picture, std::size_t most = kPaletteCells);

// The cell under (x, y) of the grid picture, or -1 outside every cell.
int SwatchCellAt(int x, int y);
// The grid picture: each filled cell its colour, an empty one a light
// chequer, thin dark lines between the cells.
void DrawPaletteGrid(const Palette& palette, Image& out);

// The last colours painted or picked, newest first, each once.
class ColourHistory {
 public:
  static constexpr std::size_t kSize = 16;
  // `colour` (its RGB) to the front; an older entry of it moves there.
  void Add(Color colour);
  const std::vector<Color>& Colours() const { return colours_; }
  void Clear() { colours_.clear(); }

 private:
  std::vector<Color> colours_;
};

}  // namespace colvaro
