// The program's random generator and its rounding rules.
#include "platform/random.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <random>

namespace colvaro {

namespace {

std::mt19937_64& Generator() {
  static std::mt19937_64 generator(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  return generator;
}

// A float or double brought into the int range; NaN becomes 0. The value is
// already whole when this is called.
template <typename F>
int ClampToInt(F whole) {
  if (std::isnan(whole)) return 0;
  if (whole <= static_cast<F>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (whole >= static_cast<F>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(whole);
}

// An unbiased draw in 0..n: the top part of the 64-bit range that would
// favour the low results is drawn again (the standard distribution's
// algorithm differs between libraries; this one gives the same draws
// everywhere).
int Draw(std::mt19937_64& generator, int n) {
  if (n <= 0) return 0;
  const std::uint64_t range = static_cast<std::uint64_t>(n) + 1;
  const std::uint64_t limit =
      std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % range;
  std::uint64_t draw;
  do {
    draw = generator();
  } while (draw >= limit);
  return static_cast<int>(draw % range);
}

}  // namespace

int Random(int n) { return Draw(Generator(), n); }

RandomAhead::RandomAhead() : generator_(Generator()) {}

int RandomAhead::Random(int n) { return Draw(generator_, n); }

void RandomSeed(std::uint64_t seed) { Generator().seed(seed); }

int Round(float x, int mode) {
  switch (mode) {
    case kRoundDown:
      return ClampToInt(std::floor(x));
    case kRoundUp:
      return ClampToInt(std::ceil(x));
    default:
      return ClampToInt(std::round(x));  // halves away from zero
  }
}

int RoundHalfEven(double x) {
  // nearbyint follows the current rounding mode, which the program never
  // changes from round-to-nearest-even.
  return ClampToInt(std::nearbyint(x));
}

}  // namespace colvaro
