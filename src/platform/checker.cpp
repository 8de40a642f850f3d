/*
 * Lays premultiplied pixels over the two-grey checker, in place. A table built at compile time
 * holds what each grey adds under each alpha, so LayOverChecker needs one lookup and three capped
 * additions for a translucent pixel. It walks a row in runs that stay inside one square, choosing
 * the grey once a run, and jumps over opaque stretches. OverCheckerReference works out the same
 * result by direct division.
 */
#include "platform/checker.h"

#include <algorithm>
#include <array>

namespace colvaro {

namespace {

using U = std::uint32_t;

// What grey g adds under alpha A: floor(g * (255 - A) / 255), tabled per grey.
struct Under {
  std::array<std::array<std::uint8_t, 256>, 2> add{};
  constexpr Under() {
    for (int g = 0; g < 2; ++g) {
      const U grey = g == 0 ? kCheckerLight : kCheckerDark;
      // The dark grey 203 under alpha 128 adds 203 * 127 / 255 = 101.
      for (U a = 0; a < 256; ++a) add[g][a] = static_cast<std::uint8_t>(grey * (255 - a) / 255);
    }
  }
};
constexpr Under kUnder;

// The cap matters only when a colour byte exceeds its alpha; otherwise the sum cannot pass 255.
inline U Over(U p, U add) {
  const U b0 = std::min<U>(255, (p & 0xFFu) + add);
  const U b1 = std::min<U>(255, ((p >> 8) & 0xFFu) + add);
  const U b2 = std::min<U>(255, ((p >> 16) & 0xFFu) + add);
  return 0xFF000000u | b2 << 16 | b1 << 8 | b0;
}

}  // namespace

std::uint32_t OverCheckerReference(std::uint32_t p, std::uint32_t grey) {
  const U a = p >> 24;
  const U add = grey * (255 - a) / 255;
  U out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) out |= std::min<U>(255, ((p >> shift) & 0xFFu) + add) << shift;
  return out;
}

void LayOverChecker(std::uint32_t* out, std::ptrdiff_t stride, const Rect& area, std::int64_t originX,
                    std::int64_t originY) {
  for (int j = 0; j < area.h; ++j) {
    std::uint32_t* row = out + j * stride;
    const std::int64_t y = originY + area.y + j;
    int i = 0;
    while (i < area.w) {
      // Opaque pixels eight at a time.
      if (i + 8 <= area.w) {
        U all = 0xFF000000u;
        for (int k = 0; k < 8; ++k) all &= row[i + k];
        // The AND keeps its top byte at 255 only if all eight alphas are 255. Opaque pixels ignore
        // the checker, so this jump may cross squares.
        if (all == 0xFF000000u) {
          i += 8;
          continue;
        }
      }
      const std::int64_t x = originX + area.x + i;
      // The rest of this square of the checker, or of the row.
      const std::int64_t inSquare = kCheckerSquare - (((x % kCheckerSquare) + kCheckerSquare) % kCheckerSquare);
      const int end = static_cast<int>(std::min<std::int64_t>(area.w, i + std::min<std::int64_t>(inSquare, 8)));
      const auto& add = kUnder.add[CheckerGrey(x, y) == kCheckerLight ? 0 : 1];
      for (; i < end; ++i) {
        const U p = row[i];
        if ((p >> 24) != 255) row[i] = Over(p, add[p >> 24]);
      }
    }
  }
}

std::uint32_t PremultipliedArgb(Color c) {
  const U a = Alpha(c);
  // Adding 127 rounds to nearest: 3 at alpha 128 is 1.51 and becomes 2.
  const auto pre = [a](U v) { return (v * a + 127) / 255; };
  return a << 24 | pre(Red(c)) << 16 | pre(Green(c)) << 8 | pre(Blue(c));
}

}  // namespace colvaro
