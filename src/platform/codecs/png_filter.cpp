#include "platform/codecs/png_filter.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace colvaro {
namespace {

constexpr std::size_t kPixelBytes = 4;

// A filtered byte's weight in the choice: its distance from 0 as a signed byte.
inline std::size_t Weight(std::uint8_t v) { return v < 128 ? v : 256u - v; }

// Paeth's predictor: of left (a), above (b) and above-left (c), the one
// closest to a + b - c, a first, then b, on ties.
inline std::uint8_t Paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

}  // namespace

void FilterPngRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t bytes, std::uint8_t* out) {
  thread_local std::vector<std::uint8_t> zeros, trial;
  if (!above) {
    if (zeros.size() < bytes) zeros.assign(bytes, 0);
    above = zeros.data();
  }
  if (trial.size() < bytes) trial.resize(bytes);
  std::uint8_t* t = trial.data();
  std::uint8_t* best = out + 1;

  // None: the row itself.
  std::size_t bestSum = 0;
  for (std::size_t i = 0; i < bytes; ++i) bestSum += Weight(row[i]);
  std::memcpy(best, row, bytes);
  out[0] = 0;

  // Each other filter: out[i] = row[i] - predictor(left, above, above-left).
  const auto consider = [&](std::uint8_t type, auto predict) {
    std::size_t sum = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
      const int a = i >= kPixelBytes ? row[i - kPixelBytes] : 0;
      const int c = i >= kPixelBytes ? above[i - kPixelBytes] : 0;
      t[i] = static_cast<std::uint8_t>(row[i] - predict(a, above[i], c));
      sum += Weight(t[i]);
    }
    if (sum < bestSum) {
      bestSum = sum;
      std::memcpy(best, t, bytes);
      out[0] = type;
    }
  };
  consider(1, [](int a, int, int) { return a; });                   // Sub
  consider(2, [](int, int b, int) { return b; });                   // Up
  consider(3, [](int a, int b, int) { return (a + b) >> 1; });      // Average
  consider(4, [](int a, int b, int c) { return Paeth(a, b, c); });  // Paeth
}

}  // namespace colvaro
