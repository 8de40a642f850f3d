// Turning a brush image about its centre into the square that holds it at any
// angle, with the bilinear sampling in single precision of the dab rotation.
//
// Per result pixel (u, v) of the D x D square, D = ceil(sqrt(W*W + H*H)):
//   du = u - (D-1)/2, dv = v - (D-1)/2
//   sx = (W-1)/2 + du*c + dv*s,  sy = (H-1)/2 - du*s + dv*c
//   ix = floor(sx), iy = floor(sy), fx = sx - ix, fy = sy - iy
//   weights (1-fx)(1-fy), (1-fx)fy, fx(1-fy), fx*fy for the neighbours
//   (ix, iy), (ix, iy+1), (ix+1, iy), (ix+1, iy+1), each channel summed in
//   that order and rounded to the nearest, halves to even. A neighbour outside
//   the source counts as 0. Every step is a 32-bit float operation.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/image.h"
#include "platform/random.h"

namespace colvaro {

// The constants of one turn.
struct RotationGeometry {
  int sourceWidth = 0, sourceHeight = 0;
  int side = 0;  // D
  float cosine = 0, sine = 0;
  float sourceCentreX = 0, sourceCentreY = 0;  // (W-1)/2, (H-1)/2
  float resultCentre = 0;                      // (D-1)/2
};
// False when the source is empty or the square would be larger than an image may be.
bool RotationFor(int width, int height, float angle, RotationGeometry& out);

// The per-pixel steps of the turn, shared by the reference and the row engine.

// One channel's weighted sum rounded to the nearest, halves to even, within 0..255.
inline std::uint32_t RoundChannel(float sum) {
  return static_cast<std::uint32_t>(std::clamp(RoundHalfEven(static_cast<double>(sum)), 0, 255));
}

// The sample point of result pixel (u, v) and its bilinear weights, each a
// float stored between steps, in the order the turn defines them.
struct RotationSample {
  int ix = 0, iy = 0;
  float w00 = 0, w01 = 0, w10 = 0, w11 = 0;
};

inline RotationSample SampleAt(const RotationGeometry& g, int u, int v) {
  const float du = static_cast<float>(u) - g.resultCentre;
  const float dv = static_cast<float>(v) - g.resultCentre;
  const float sx = g.sourceCentreX + du * g.cosine + dv * g.sine;
  const float sy = g.sourceCentreY - du * g.sine + dv * g.cosine;
  RotationSample p;
  p.ix = static_cast<int>(std::floor(sx));
  p.iy = static_cast<int>(std::floor(sy));
  const float fx = sx - static_cast<float>(p.ix);
  const float fy = sy - static_cast<float>(p.iy);
  p.w00 = (1.0f - fx) * (1.0f - fy);
  p.w01 = (1.0f - fx) * fy;
  p.w10 = fx * (1.0f - fy);
  p.w11 = fx * fy;
  return p;
}

inline float WeightedSum(const RotationSample& p, float p00, float p01, float p10, float p11) {
  return p.w00 * p00 + p.w01 * p01 + p.w10 * p10 + p.w11 * p11;
}

// The same turn computed row by row over the part of the square that can be
// non-zero; gives the same bits as RotateImageReference (rotate_reference.h).
bool RotateImage(const Image& source, float angle, Image& out);

// The row engine samples eight pixels at a time with the vector instructions
// where the processor has them; off, it runs the scalar loop (for the tests,
// which check one against the other).
void UseVectorRotation(bool on);
// The row engine's kernels by name (for the tests and benchmarks): one the
// processor lacks runs the best it has. kBest is the default.
enum class RotationKernel { kBest, kScalar, kAvx2, kAvx512 };
void UseRotationKernel(RotationKernel kernel);
bool RotationKernelAvailable(RotationKernel kernel);

// The row-by-row engine behind RotateImage and the fused dab stamps. For
// every sample cell (ix, iy) with ix in -1..W-1 and iy in -1..H-1, one
// 32-bit load gives the alphas of the cell's four neighbours (0 outside the
// source), what a sample needs.
class Rotator {
 public:
  // The source and the angle of the next turn. The neighbour planes depend only
  // on the source's alphas and are kept for the next source of the same shape.
  bool Prepare(const Image& source, float angle);
  const RotationGeometry& Geometry() const { return geometry_; }
  int Side() const { return geometry_.side; }
  // Every source pixel has one colour (prepared brushes do).
  bool Flat() const { return flat_; }
  Color FlatColour() const { return flatColour_; }

  // The columns [first, last) of row v outside of which the sample point lies
  // so far from the box of source pixels [x0, x1) x [y0, y1) that no neighbour
  // falls inside it. Empty (first >= last) when the row misses the box.
  std::pair<int, int> RowSpan(int v, int x0, int y0, int x1, int y1) const;
  // The columns outside of which the result alpha is 0: the row's part near the
  // source's non-zero alpha (within a polygon around it).
  std::pair<int, int> AlphaSpan(int v) const;
  // The columns outside of which the whole result pixel is 0.
  std::pair<int, int> SourceSpan(int v) const;

  // The columns of row v where all four neighbours of the sample surely lie in
  // the source (an inner part of where they do).
  std::pair<int, int> InsideSpan(int v) const;

  // Result alpha of the pixels [first, last) of row v into out[0 .. last-first).
  void AlphaRow(int v, int first, int last, std::uint8_t* out) const;
  // The whole result pixel (u, v), given its alpha from AlphaRow.
  Color Pixel(int u, int v, std::uint32_t alpha) const;

 private:
  // The u interval (clamped to the square) where the exact sample line of row v
  // lies in [xLow, xHigh] x [yLow, yHigh]; false when there is none.
  bool LineInterval(int v, double xLow, double xHigh, double yLow, double yHigh, double& uLow, double& uHigh) const;

  // The colour planes and, for a new shape, the neighbour planes and the polygon.
  void PrepareShape(const Image& source);
  void BuildHull(const Image& source);
  // The u interval of row v (unclamped) where the exact sample line lies in
  // the polygon around the non-zero alpha; false when it misses it.
  bool HullInterval(int v, double& uLow, double& uHigh) const;
  std::pair<int, int> ComputeAlphaSpan(int v) const;
  std::vector<std::pair<int, int>> alphaSpans_;  // AlphaSpan of every row, made by Prepare

  // The polygon: for each of kSlabs directions n (angles i * 180 / kSlabs
  // degrees), low <= n . p <= high for every point p within one pixel (both
  // ways) of a source pixel with non-zero alpha, with some margin.
  static constexpr int kSlabs = 8;
  struct Slab {
    double low = 0, high = 0;       // of the shape
    double along = 0, inverse = 0;  // n . (c, -s), its inverse (0 when it is 0), of the angle
    double base = 0, step = 0;      // n . the sample at du = 0 of row v is base + step * dv
  };
  Slab slabs_[kSlabs];
  bool hull_ = false;

  RotationGeometry geometry_;
  double inverseCosine_ = 0, inverseMinusSine_ = 0;  // 0 where the coordinate does not move along a row
  // The alphas of vertical pixel pairs, (x, y) in the low byte and (x, y + 1)
  // in the high one, for x in -2..W+1 and y in -2..H, at (y + 2) * (W + 4) +
  // (x + 2), 0 outside the source. The 32-bit word at pair (ix, iy) holds the
  // bytes (ix,iy), (ix,iy+1), (ix+1,iy), (ix+1,iy+1): the four neighbours of
  // cell (ix, iy). Cells with ix or iy at -2 or at W, H lie wholly outside the
  // source and read 0.
  int pairWidth_ = 0;  // W + 4
  std::vector<std::uint16_t> pairs_;
  std::vector<Color> colour_;  // (W+2) x (H+2) with a zero border; only for a source that is not flat
  bool flat_ = false;
  Color flatColour_ = 0;
  // The source alphas the planes were built from: a source of
  // the same shape reuses them.
  std::vector<std::uint8_t> shape_;
  int shapeWidth_ = 0, shapeHeight_ = 0;
};

}  // namespace colvaro
