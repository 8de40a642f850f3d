// The program's random generator and its rounding rules.
#include "platform/random.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>

namespace colvaro {

namespace {

RandomGenerator& ThreadOwnGenerator() {
  thread_local RandomGenerator generator{
      std::mt19937_64(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())),
      0};
  return generator;
}

struct ThreadRandom {
  RandomGenerator* current = nullptr;  // nullptr: the thread's own
  std::uint64_t era = 1;
};

ThreadRandom& TR() {
  thread_local ThreadRandom t;
  return t;
}

RandomGenerator& Current() {
  ThreadRandom& t = TR();
  return t.current != nullptr ? *t.current : ThreadOwnGenerator();
}

std::mt19937_64& Generator() { return Current().engine; }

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
int Draw(std::mt19937_64& generator, int n, std::uint64_t* draws) {
  if (n <= 0) return 0;
  const std::uint64_t range = static_cast<std::uint64_t>(n) + 1;
  const std::uint64_t limit =
      std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % range;
  std::uint64_t draw;
  do {
    draw = generator();
    if (draws != nullptr) ++*draws;
  } while (draw >= limit);
  return static_cast<int>(draw % range);
}

}  // namespace

int Random(int n) {
  RandomGenerator& g = Current();
  return Draw(g.engine, n, &g.draws);
}

RandomAhead::RandomAhead() : generator_(Generator()) {}

int RandomAhead::Random(int n) { return Draw(generator_, n, nullptr); }

void RandomSeed(std::uint64_t seed) {
  RandomGenerator& g = Current();
  g.engine.seed(seed);
  g.draws = 0;
  ++TR().era;
}

std::string RandomStateText() {
  std::ostringstream out;
  out << Generator();
  return out.str();
}

bool SetRandomState(const std::string& text) {
  std::istringstream in(text);
  std::mt19937_64 engine;
  in >> engine;
  if (in.fail()) return false;
  RandomGenerator& g = Current();
  g.engine = engine;
  g.draws = 0;
  ++TR().era;
  return true;
}

std::uint64_t RandomDraws() { return Current().draws; }

void SkipRandomDraws(std::uint64_t n) {
  RandomGenerator& g = Current();
  g.engine.discard(n);
  g.draws += n;
}

std::uint64_t RandomEra() { return TR().era; }

UseRandomGenerator::UseRandomGenerator(RandomGenerator& generator) : previous_(TR().current) {
  TR().current = &generator;
  ++TR().era;
}

UseRandomGenerator::~UseRandomGenerator() {
  TR().current = previous_;
  ++TR().era;
}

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
