// The per-row kernel of the canvas composite: one layer row blended over the
// opaque canvas with the layer's opacity k as a constant alpha. Effective alpha
// a = A when k = 255, else floor(k * A / 255); each colour channel becomes
// floor((S * a + D * (255 - a)) / 255); the canvas pixel keeps its alpha byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/image.h"

namespace colvaro {

// floor(x / 255) for every x in 0..65535: x * 32897 = x * (2^23 + 127) / 255, and
// the excess x * 127 / 2^23 stays below 1/255 while x < 66052.
constexpr std::uint32_t Div255(std::uint32_t x) { return (x * 32897u) >> 23; }

// The effective alpha of a layer pixel of alpha A at opacity k.
constexpr std::uint32_t EffectiveAlpha(std::uint32_t k, std::uint32_t alpha) {
  return k == 255 ? alpha : k * alpha / 255;
}

// out[i] = layer[i] over under[i] at opacity k (1..255), for i in 0..n-1. `out`
// may be `under` (in place); otherwise the ranges must not overlap. Vector
// lanes, fully transparent runs skipped, opaque runs copied; the formula
// written out is ComposeRowReference of compose_row_reference.h.
void ComposeRow(const Color* layer, const Color* under, Color* out, int n, std::uint32_t k);

// The kernels behind ComposeRow; it takes the widest one the processor has.
enum class ComposeKernel { kScalar, kSse2, kAvx2 };
bool ComposeKernelAvailable(ComposeKernel kernel);
ComposeKernel ChosenComposeKernel();
const char* ComposeKernelName(ComposeKernel kernel);
// ComposeRow with a given kernel (falls back to the scalar one when it is not available).
void ComposeRowWith(ComposeKernel kernel, const Color* layer, const Color* under, Color* out, int n, std::uint32_t k);

// A stack of rows laid over `out` one after another at full opacity: for
// each of `rows` rows, out[i] = plane[depth - 1][i] over ... over plane[0][i]
// over out[i], i in 0..n-1, as `depth` calls of ComposeRow with k = 255 would
// give, but in one pass that keeps the pixels in registers. Plane p of row r
// starts at planes + r * rowStride + p * planeStride; row r of `out` at
// out + r * outStride.
void ComposeStack(const Color* planes, std::size_t planeStride, std::size_t rowStride, int depth, Color* out,
                  std::size_t outStride, int n, int rows);
// ComposeStack with a given kernel (the scalar one where the vector one is missing).
void ComposeStackWith(ComposeKernel kernel, const Color* planes, std::size_t planeStride, std::size_t rowStride,
                      int depth, Color* out, std::size_t outStride, int n, int rows);

}  // namespace colvaro
