/*
 * Reads and writes palettes as GIMP palette text, gathers a picture's most frequent colours, draws
 * the swatch grid and keeps the recent colours. Parsing walks string views along the caller's text
 * line by line and copies only the names, which pass through SwatchName on reading and on writing
 * alike. ParseGpl returns a plain list that PaletteOf lays into cells from the first on. Drawing
 * and hit testing share SwatchCellAt, so a click and a painted pixel agree on their cell.
 */
#include "paint/palette.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <unordered_map>

namespace colvaro {

namespace {

constexpr std::string_view kGplMagic = "GIMP Palette";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  // The result still points into the caller's text and is valid only as long as that text is.
  return s;
}

// The next line of `rest` (without its end), `rest` moved past it.
std::string_view NextLine(std::string_view& rest) {
  const std::size_t end = rest.find_first_of("\r\n");
  const std::string_view line = rest.substr(0, end);
  if (end == std::string_view::npos) {
    rest = {};
  } else {
    // A CR LF pair counts as one line end, while a lone CR or LF also ends a line. At the very end
    // of the text compare sees only the one character left, so it doesn't match.
    const std::size_t skip = rest.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    rest.remove_prefix(end + skip);
  }
  return line;
}

// A whole number 0..255 at the front of `s`, `s` moved past it and the blanks after.
std::optional<int> Component(std::string_view& s) {
  int value = -1;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars reports a number too large for int as an error, and it accepts a minus sign, so
  // both ends of the range are checked.
  if (error != std::errc() || value < 0 || value > 255) return std::nullopt;
  s.remove_prefix(static_cast<std::size_t>(end - s.data()));
  // A number must end at a blank or at the end of the line: "12abc" is no component. `s` has
  // already moved by then, which does no harm because the caller drops the line.
  if (!s.empty() && !IsBlank(s.front())) return std::nullopt;
  s = Trimmed(s);
  return value;
}

// A name as a cell keeps it: no control characters, at most kMaxSwatchName
// bytes, never cut inside a UTF-8 sequence.
std::string SwatchName(std::string_view name) {
  std::string out;
  for (const char c : Trimmed(name)) {
    // The cast matters where char is signed: the bytes of a UTF-8 sequence would be negative and
    // be dropped as control characters.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  }
  if (out.size() > kMaxSwatchName) {
    // out[end] is the first byte to be cut off. While it is a continuation byte (10xxxxxx), the
    // cut moves back to the lead byte, so a character straddling the limit goes as a whole.
    std::size_t end = kMaxSwatchName;
    while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80) --end;
    out.resize(end);
  }
  // Trimmed again, since the cut or a removed control character can leave a blank at an end.
  return std::string(Trimmed(out));
}

}  // namespace

std::optional<std::vector<Swatch>> ParseGpl(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // A wrong first line gives no value, whereas a proper file without colours gives an empty list;
  // callers can tell the two apart.
  if (Trimmed(NextLine(text)) != kGplMagic) return std::nullopt;
  std::vector<Swatch> colours;
  while (!text.empty() && colours.size() < kPaletteCells) {
    std::string_view line = Trimmed(NextLine(text));
    if (line.empty() || line.front() == '#' || line.starts_with("Name:") || line.starts_with("Columns:")) continue;
    // Each component is read only if the one before it was, so testing b alone covers all three.
    // What then remains of the line is the name.
    const auto r = Component(line);
    const auto g = r ? Component(line) : std::nullopt;
    const auto b = g ? Component(line) : std::nullopt;
    if (!b) continue;  // not a colour line: skipped as GIMP does
    colours.push_back(
        {RGB(static_cast<std::uint32_t>(*r), static_cast<std::uint32_t>(*g), static_cast<std::uint32_t>(*b)),
         SwatchName(line)});
  }
  return colours;
}

std::string GplText(const Palette& palette, std::string_view name) {
  std::string out = std::string(kGplMagic) + "\nName: " + SwatchName(name) +
                    "\nColumns: " + std::to_string(kPaletteColumns) + "\n#\n";
  for (const std::optional<Swatch>& cell : palette) {
    // Empty cells leave no trace in the text, so positions are not kept: colours in cells 0 and 5
    // come back through ParseGpl and PaletteOf in cells 0 and 1.
    if (!cell) continue;
    char line[32];
    const Color c = cell->colour;
    const int n = std::snprintf(line, sizeof line, "%3u %3u %3u", Red(c), Green(c), Blue(c));
    out.append(line, static_cast<std::size_t>(n));
    const std::string kept = SwatchName(cell->name);
    out += "\t" + (kept.empty() ? std::string("Untitled") : kept) + "\n";
  }
  return out;
}

Palette PaletteOf(const std::vector<Swatch>& colours) {
  Palette palette;
  for (std::size_t i = 0; i < colours.size() && i < kPaletteCells; ++i) palette[i] = colours[i];
  return palette;
}

std::vector<Swatch> PictureColours(const Image& picture, std::size_t most) {
  struct Seen {
    std::size_t count = 0;
    std::size_t first = 0;
  };
  std::unordered_map<Color, Seen> seen;
  std::size_t order = 0;
  const bool hasAlpha = picture.depth == 32;
  for (const Color p : picture.pixels) {
    if (hasAlpha && Alpha(p) == 0) continue;
    auto [it, added] = seen.try_emplace(p & 0xFFFFFFu);
    // `order` numbers the distinct colours as they first appear, not the pixels.
    if (added) it->second.first = order++;
    ++it->second.count;
  }
  std::vector<std::pair<Color, Seen>> ranked(seen.begin(), seen.end());
  const std::size_t kept = std::min(most, ranked.size());
  // The more frequent colour goes first, and equal counts go by first appearance. As no two
  // colours share that number, the result doesn't depend on the hash map's order.
  const auto before = [](const auto& a, const auto& b) {
    return a.second.count != b.second.count ? a.second.count > b.second.count : a.second.first < b.second.first;
  };
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept), ranked.end(), before);
  std::vector<Swatch> out;
  out.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) out.push_back({ranked[i].first, ""});
  return out;
}

int SwatchCellAt(int x, int y) {
  // Checked before dividing, because integer division rounds towards zero and would put a slightly
  // negative x in column 0.
  if (x < 0 || y < 0) return -1;
  const int column = x / kSwatchCell, row = y / kSwatchCell;
  if (column >= kPaletteColumns || row >= kPaletteRows) return -1;
  return row * kPaletteColumns + column;
}

void DrawPaletteGrid(const Palette& palette, Image& out) {
  MakeImage(out, kPaletteColumns * kSwatchCell, kPaletteRows * kSwatchCell, 24);
  for (int y = 0; y < out.height; ++y) {
    Color* row = out.Row(y);
    for (int x = 0; x < out.width; ++x) {
      const int inX = x % kSwatchCell, inY = y % kSwatchCell;
      // The last pixel column and row of each cell form the grid lines, so the colour fills one
      // pixel less each way.
      if (inX == kSwatchCell - 1 || inY == kSwatchCell - 1) {
        row[x] = RGB(64, 64, 64);
        continue;
      }
      const std::optional<Swatch>& cell = palette[static_cast<std::size_t>(SwatchCellAt(x, y))];
      // Empty cells show a checkerboard of 4-pixel squares that starts afresh in each cell: inX =
      // 5, inY = 2 gives 1 + 0, odd, so the darker grey.
      const bool light = ((inX / 4) + (inY / 4)) % 2 == 0;
      row[x] = cell ? (cell->colour & 0xFFFFFFu) : (light ? RGB(230, 230, 230) : RGB(200, 200, 200));
    }
  }
}

void ColourHistory::Add(Color colour) {
  colour &= 0xFFFFFFu;
  // Removing the colour before putting it in front keeps the entries distinct: adding C to A, B, C
  // gives C, A, B. The alpha bits are masked off first so that they can't make one colour count as
  // two.
  std::erase(colours_, colour);
  colours_.insert(colours_.begin(), colour);
  if (colours_.size() > kSize) colours_.resize(kSize);
}

}  // namespace colvaro
