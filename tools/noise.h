// Deterministic pseudo-random numbers and noise for the data generator: the
// same seed always gives the same pictures.
#pragma once

#include <cstdint>

namespace colvaro::tools {

// SplitMix64: small, fast and fully defined by its seed.
class Prng {
 public:
  explicit Prng(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  // Uniform in [0, 1).
  float Uniform();
  // Uniform in [lo, hi).
  float Uniform(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  // Roughly normal (sum of four uniforms), mean 0, deviation 1.
  float Normal();

 private:
  uint64_t state_;
};

// Smooth value noise on an integer lattice, in 0..1.
float ValueNoise(float x, float y, uint32_t seed);
// Fractal sum of `octaves` layers of value noise, in 0..1; `x`, `y` in lattice units.
float FractalNoise(float x, float y, uint32_t seed, int octaves, float persistence = 0.5f);
// A hash of a lattice point, in 0..1.
float LatticeValue(int x, int y, uint32_t seed);

}  // namespace colvaro::tools
