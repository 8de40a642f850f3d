/*
 * Supplies randomness in two ways. Prng advances a stored state, so the order of draws matters,
 * while the noise functions hash coordinates and seed and keep nothing between calls. FractalNoise
 * layers ValueNoise, which blends four LatticeValue corners.
 */
#include "noise.h"

#include <cmath>

namespace colvaro::tools {

uint64_t Prng::Next() {
  state_ += 0x9E3779B97F4A7C15ull;
  uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, so the largest result stays just below 1.
float Prng::Uniform() { return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24); }

float Prng::Normal() {
  const float sum = Uniform() + Uniform() + Uniform() + Uniform();
  return (sum - 2.0f) * 1.7320508f;  // the sum's deviation is 1/sqrt(3)
}

float LatticeValue(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

float ValueNoise(float x, float y, uint32_t seed) {
  // Floor, unlike truncation, suits negatives: -0.25 gives cell -1 and fraction 0.75.
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = x - fx, ty = y - fy;
  // This curve is flat at 0 and 1, so neighbouring cells join without creases.
  tx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
  ty = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
  const float a = LatticeValue(ix, iy, seed), b = LatticeValue(ix + 1, iy, seed);
  const float c = LatticeValue(ix, iy + 1, seed), d = LatticeValue(ix + 1, iy + 1, seed);
  const float top = a + (b - a) * tx;
  const float bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

float FractalNoise(float x, float y, uint32_t seed, int octaves, float persistence) {
  float sum = 0, weight = 1, total = 0, scale = 1;
  for (int i = 0; i < octaves; ++i) {
    sum += weight * ValueNoise(x * scale, y * scale, seed + 101u * static_cast<uint32_t>(i));
    total += weight;
    weight *= persistence;
    scale *= 2.03f;  // not exactly 2, so that the lattices of the octaves do not line up
  }
  // Dividing by the summed weights keeps the range: three octaves at persistence 0.5 total 1.75.
  // At least one octave is needed, or this is 0/0.
  return sum / total;
}

}  // namespace colvaro::tools
