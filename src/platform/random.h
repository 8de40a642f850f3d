// Random numbers and the rounding rules of the program.
#pragma once

#include <cstdint>

namespace colvaro {

// A uniform whole number in 0..n, both ends included (0 for n <= 0). Seeded
// from the clock at start; tests seed it for repeatable draws.
int Random(int n);
void RandomSeed(std::uint64_t seed);

enum RoundMode : int { kRoundDown = 0, kRoundUp = 1, kRoundNearest = 2 };
// Round(x, mode) on a single-precision x: down, up, or to the nearest with
// halves away from zero.
int Round(float x, int mode);
// Every other conversion of a floating value to an integer: nearest, halves to even.
int RoundHalfEven(double x);

}  // namespace colvaro
