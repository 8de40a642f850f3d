// Random numbers and the rounding rules of the program.
#pragma once

#include <cstdint>
#include <random>

namespace colvaro {

// A uniform whole number in 0..n, both ends included (0 for n <= 0). Seeded
// from the clock at start; tests seed it for repeatable draws.
int Random(int n);
void RandomSeed(std::uint64_t seed);

// A copy of the generator as it stands: its draws are those the program's
// next draws of Random will give, and taking them changes nothing of the
// program's own sequence.
class RandomAhead {
 public:
  RandomAhead();
  int Random(int n);

 private:
  std::mt19937_64 generator_;
};

enum RoundMode : int { kRoundDown = 0, kRoundUp = 1, kRoundNearest = 2 };
// Round(x, mode) on a single-precision x: down, up, or to the nearest with
// halves away from zero.
int Round(float x, int mode);
// Every other conversion of a floating value to an integer: nearest, halves to even.
int RoundHalfEven(double x);

}  // namespace colvaro
