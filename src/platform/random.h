// Random numbers and the rounding rules of the program.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace colvaro {

// A uniform whole number in 0..n, both ends included (0 for n <= 0). Each
// thread draws from a generator of its own, seeded from the clock when the
// thread first draws; tests seed it for repeatable draws.
int Random(int n);
void RandomSeed(std::uint64_t seed);

// A generator with the count of the numbers it gave since its state was last
// set (a replay of the painting carries its own).
struct RandomGenerator {
  std::mt19937_64 engine;
  std::uint64_t draws = 0;
};

// This thread's generator as it stands, as text, and back (false, nothing
// changed, for text that is not such a state). Setting it counts from 0 again.
std::string RandomStateText();
bool SetRandomState(const std::string& text);
// The numbers this thread's generator gave since its state was last set or
// seeded, and the same moved on by `n` draws of the generator.
std::uint64_t RandomDraws();
void SkipRandomDraws(std::uint64_t n);
// Changes whenever this thread's generator is seeded, set or swapped: a
// draw count means something only within one era.
std::uint64_t RandomEra();

// For the scope, this thread's Random (and RandomAhead) draw from `generator`.
class UseRandomGenerator {
 public:
  explicit UseRandomGenerator(RandomGenerator& generator);
  ~UseRandomGenerator();
  UseRandomGenerator(const UseRandomGenerator&) = delete;
  UseRandomGenerator& operator=(const UseRandomGenerator&) = delete;

 private:
  RandomGenerator* previous_;
};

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
