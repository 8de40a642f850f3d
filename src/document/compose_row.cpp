// The canvas row kernel: the scalar and vector versions, which give the bits
// of the formula (compose_row_reference.cpp).
//
// The vector kernels work on whole pixels in 32-bit lanes. Red and blue sit in
// the two 16-bit halves of (pixel & 0x00FF00FF), green and alpha in those of
// ((pixel >> 8) & 0x00FF00FF); with the effective alpha put in both halves,
// 16-bit lane arithmetic gives S * a + D * (255 - a) <= 65025 per channel. The
// division by 255 is Div255 done as a 16-bit high multiply by 32897 and a
// shift by 7. Runs of fully transparent layer pixels are skipped, and at full
// opacity runs of opaque ones copied.
#include "document/compose_row.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace colvaro {

namespace {

constexpr Color kColorBits = 0x00FFFFFFu;
constexpr Color kAlphaBits = 0xFF000000u;

// Returns the bits of the reference formula, with red and blue worked out together in one word.
// With k = 128 and alpha 200, a = 25600 / 255 = 100; a channel of 200 over 50 then gives (20000 +
// 7750) / 255 = 108, rounded down.
inline Color ComposePixelFast(Color s, Color d, std::uint32_t k) {
  const std::uint32_t alpha = s >> 24;
  const std::uint32_t a = k == 255 ? alpha : Div255(k * alpha);
  // This also catches faint pixels whose effective alpha rounds down to 0: alpha 254 at k = 1
  // gives 254 / 255 = 0, and the canvas pixel passes through unchanged.
  if (a == 0) return d;
  if (a == 255) return (s & kColorBits) | (d & kAlphaBits);
  const std::uint32_t inv = 255 - a;
  // Each channel's sum is at most 255 * 255 = 65025, below 2^16, so blue in the low half can't
  // carry into red in the high half.
  const std::uint32_t rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * inv;
  const std::uint32_t g = ((s >> 8) & 255u) * a + ((d >> 8) & 255u) * inv;
  return Div255(rb & 0xFFFFu) | (Div255(g) << 8) | (Div255(rb >> 16) << 16) | (d & kAlphaBits);
}

void ComposeRowScalar(const Color* layer, const Color* under, Color* out, int n, std::uint32_t k) {
  for (int i = 0; i < n; ++i) out[i] = ComposePixelFast(layer[i], under[i], k);
}

// Takes each pixel through its whole pile of planes before moving to the next. Plane 0 goes on
// first and plane depth - 1 last, and since blending depends on order, the planes can't be walked
// the other way.
void ComposeStackScalar(const Color* planes, std::size_t planeStride, std::size_t rowStride, int depth, Color* out,
                        std::size_t outStride, int n, int rows) {
  for (int r = 0; r < rows; ++r, planes += rowStride, out += outStride) {
    for (int i = 0; i < n; ++i) {
      Color d = out[i];
      for (int p = 0; p < depth; ++p) d = ComposePixelFast(planes[p * planeStride + i], d, 255);
      out[i] = d;
    }
  }
}

#if defined(__x86_64__) || defined(__i386__)

// S * a + D * (255 - a) in every 16-bit lane, as 255 * D + (S - D) * a: the
// sum is 0..65025, so working modulo 2^16 (the difference may be negative)
// gives it exactly with one multiply.
inline __m128i MixSse2(__m128i s, __m128i d, __m128i a) {
  // 255 * D comes from (D << 8) - D, without a second multiply. For S = 10, D = 200, a = 100:
  // 51000 + (-190 * 100) = 32000, the same as 10 * 100 + 200 * 155; the negative product wraps
  // modulo 2^16 and the addition wraps it back.
  const __m128i d255 = _mm_sub_epi16(_mm_slli_epi16(d, 8), d);
  return _mm_add_epi16(d255, _mm_mullo_epi16(_mm_sub_epi16(s, d), a));
}

// Blends four pixels at a time with unaligned loads and stores, so the rows need no particular
// alignment. Each block takes one of three ways: all transparent, all opaque at full opacity, or
// the full mix, which is also right for blocks holding both kinds.
void ComposeRowSse2(const Color* layer, const Color* under, Color* out, int n, std::uint32_t k) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(kAlphaBits));
  const __m128i colorBits = _mm_set1_epi32(static_cast<int>(kColorBits));
  const __m128i lowBytes = _mm_set1_epi32(0x00FF00FF);
  // As a signed short this constant is negative, but only its bit pattern matters: the unsigned
  // high multiply reads it as 32897. Taking the high half shifts by 16, and the further shift by 7
  // makes up the 23 of Div255.
  const __m128i magic = _mm_set1_epi16(static_cast<short>(32897));
  const __m128i opacity = _mm_set1_epi32(static_cast<int>(k));
  const bool inPlace = under == out;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(layer + i));
    const __m128i sa = _mm_and_si128(s, alphaBits);
    // The mask has one bit per byte, so 0xFFFF means that all four alpha comparisons held.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF) {
      // When working in place the canvas pixels are already where they belong; otherwise they must
      // be copied, or out would keep stale pixels here.
      if (!inPlace)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i)));
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i));
    // Copying needs k = 255: at a lower opacity an opaque pixel has effective alpha k and must
    // still be mixed.
    if (k == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(sa, alphaBits)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                       _mm_or_si128(_mm_and_si128(s, colorBits), _mm_and_si128(d, alphaBits)));
      continue;
    }
    __m128i a = _mm_srli_epi32(s, 24);
    // The upper 16 bits of each lane are zero in both factors and stay so, which lets the next
    // step fill them. The product is at most 65025, within the range where the division is exact.
    if (k != 255) a = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(a, opacity), magic), 7);
    // Repeats the alpha in the upper half, so that one 16-bit multiply weights both channels
    // sharing a lane.
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    const __m128i rb = MixSse2(_mm_and_si128(s, lowBytes), _mm_and_si128(d, lowBytes), a);
    const __m128i ga =
        MixSse2(_mm_and_si128(_mm_srli_epi32(s, 8), lowBytes), _mm_and_si128(_mm_srli_epi32(d, 8), lowBytes), a);
    const __m128i qrb = _mm_srli_epi16(_mm_mulhi_epu16(rb, magic), 7);
    const __m128i qga = _mm_srli_epi16(_mm_mulhi_epu16(ga, magic), 7);
    // Red and blue already sit in bytes 2 and 0; shifting the other pair by 8 puts green in byte
    // 1. The mixed alpha that lands in byte 3 is masked off, because the canvas keeps its own.
    const __m128i colour = _mm_and_si128(_mm_or_si128(qrb, _mm_slli_epi16(qga, 8)), colorBits);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(colour, _mm_and_si128(d, alphaBits)));
  }
  // The last 0 to 3 pixels, or the whole row when n is below 4, go through the scalar code, so
  // nothing is read or written past the n pixels.
  ComposeRowScalar(layer + i, under + i, out + i, n - i, k);
}

// The target attribute lets this function use AVX2 while the rest of the file is built for the
// baseline processor. Functions marked so may run only after ComposeKernelAvailable has confirmed
// AVX2.
__attribute__((target("avx2"))) inline __m256i MixAvx2(__m256i s, __m256i d, __m256i a) {
  const __m256i d255 = _mm256_sub_epi16(_mm256_slli_epi16(d, 8), d);
  return _mm256_add_epi16(d255, _mm256_mullo_epi16(_mm256_sub_epi16(s, d), a));
}

// s's colour over d's by `a` (each pixel's alpha in both 16-bit halves),
// rounded by the exact division by 255; d's alpha kept.
__attribute__((target("avx2"))) inline __m256i OverByAlphaAvx2(__m256i s, __m256i d, __m256i a) {
  const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(kAlphaBits));
  const __m256i lowBytes = _mm256_set1_epi32(0x00FF00FF);
  const __m256i magic = _mm256_set1_epi16(static_cast<short>(32897));
  const __m256i rb = MixAvx2(_mm256_and_si256(s, lowBytes), _mm256_and_si256(d, lowBytes), a);
  const __m256i ga = MixAvx2(_mm256_and_si256(_mm256_srli_epi32(s, 8), lowBytes),
                             _mm256_and_si256(_mm256_srli_epi32(d, 8), lowBytes), a);
  const __m256i qrb = _mm256_srli_epi16(_mm256_mulhi_epu16(rb, magic), 7);
  const __m256i qga = _mm256_srli_epi16(_mm256_mulhi_epu16(ga, magic), 7);
  // The blend picks d's byte wherever the mask byte has its top bit set, here only the alpha byte
  // of each pixel.
  return _mm256_blendv_epi8(_mm256_or_si256(qrb, _mm256_slli_epi16(qga, 8)), d, alphaBits);
}

__attribute__((target("avx2"))) void ComposeRowAvx2(const Color* layer, const Color* under, Color* out, int n,
                                                    std::uint32_t k) {
  const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(kAlphaBits));
  const __m256i magic = _mm256_set1_epi16(static_cast<short>(32897));
  const __m256i opacity = _mm256_set1_epi32(static_cast<int>(k));
  const bool inPlace = under == out;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(layer + i));
    if (_mm256_testz_si256(s, alphaBits)) {  // every alpha 0
      if (!inPlace) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i)));
      }
      continue;
    }
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i));
    // testc is true when no alpha bit is missing from s, so a single pixel of alpha 254 sends the
    // block to the full mix.
    if (k == 255 && _mm256_testc_si256(s, alphaBits)) {  // every alpha 255
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_blendv_epi8(s, d, alphaBits));
      continue;
    }
    __m256i a = _mm256_srli_epi32(s, 24);
    if (k != 255) a = _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(a, opacity), magic), 7);
    a = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), OverByAlphaAvx2(s, d, a));
  }
  ComposeRowScalar(layer + i, under + i, out + i, n - i, k);
}

// One pixel vector of a plane over `d` at full opacity, as ComposeRowAvx2 does it.
__attribute__((target("avx2"))) inline __m256i OverAvx2(__m256i s, __m256i d) {
  const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(kAlphaBits));
  if (_mm256_testz_si256(s, alphaBits)) return d;
  if (_mm256_testc_si256(s, alphaBits)) return _mm256_blendv_epi8(s, d, alphaBits);
  __m256i a = _mm256_srli_epi32(s, 24);
  a = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
  return OverByAlphaAvx2(s, d, a);
}

// Holds eight canvas pixels in a register while every plane is laid over them, so out is loaded
// and stored once per block instead of once per plane.
__attribute__((target("avx2"))) void ComposeStackAvx2(const Color* planes, std::size_t planeStride,
                                                      std::size_t rowStride, int depth, Color* out,
                                                      std::size_t outStride, int n, int rows) {
  for (int r = 0; r < rows; ++r, planes += rowStride, out += outStride) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
      __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
      for (int p = 0; p < depth; ++p) {
        d = OverAvx2(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(planes + p * planeStride + i)), d);
      }
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), d);
    }
    // The columns left over are done for this row alone. With one row the row strides have no
    // effect, hence the zeros, but planeStride is still needed to step from plane to plane.
    if (i < n) ComposeStackScalar(planes + i, planeStride, 0, depth, out + i, 0, n - i, 1);
  }
}

#endif

using RowKernel = void (*)(const Color*, const Color*, Color*, int, std::uint32_t);

RowKernel KernelOf(ComposeKernel kernel) {
  // Checking availability first keeps the AVX2 pointer from being handed out on a processor that
  // would fault on it.
  if (!ComposeKernelAvailable(kernel)) return ComposeRowScalar;
#if defined(__x86_64__) || defined(__i386__)
  if (kernel == ComposeKernel::kAvx2) return ComposeRowAvx2;
  if (kernel == ComposeKernel::kSse2) return ComposeRowSse2;
#endif
  return ComposeRowScalar;
}

}  // namespace

bool ComposeKernelAvailable(ComposeKernel kernel) {
  switch (kernel) {
    case ComposeKernel::kScalar:
      return true;
#if defined(__x86_64__) || defined(__i386__)
    case ComposeKernel::kSse2:
      return true;
    case ComposeKernel::kAvx2:
      // Asked of the processor at run time, since the build alone can't tell where the program
      // will run.
      return __builtin_cpu_supports("avx2");
#else
    case ComposeKernel::kSse2:
    case ComposeKernel::kAvx2:
      return false;
#endif
  }
  return false;
}

ComposeKernel ChosenComposeKernel() {
  // Widest first. The static is set on the first call and kept, so the processor is queried once.
  static const ComposeKernel chosen = ComposeKernelAvailable(ComposeKernel::kAvx2)   ? ComposeKernel::kAvx2
                                      : ComposeKernelAvailable(ComposeKernel::kSse2) ? ComposeKernel::kSse2
                                                                                     : ComposeKernel::kScalar;
  return chosen;
}

const char* ComposeKernelName(ComposeKernel kernel) {
  switch (kernel) {
    case ComposeKernel::kScalar:
      return "scalar";
    case ComposeKernel::kSse2:
      return "sse2";
    case ComposeKernel::kAvx2:
      return "avx2";
  }
  return "?";
}

void ComposeRowWith(ComposeKernel kernel, const Color* layer, const Color* under, Color* out, int n, std::uint32_t k) {
  // With n of 0 or less, out is left untouched.
  if (n > 0) KernelOf(kernel)(layer, under, out, n, k);
}

namespace {

using StackKernel = void (*)(const Color*, std::size_t, std::size_t, int, Color*, std::size_t, int, int);

// There is no SSE2 version for stacks, so kSse2 gets the scalar one; the bits are the same, only
// the speed differs.
StackKernel StackKernelOf(ComposeKernel kernel) {
#if defined(__x86_64__) || defined(__i386__)
  if (kernel == ComposeKernel::kAvx2 && ComposeKernelAvailable(kernel)) return ComposeStackAvx2;
#endif
  (void)kernel;
  return ComposeStackScalar;
}

}  // namespace

void ComposeStackWith(ComposeKernel kernel, const Color* planes, std::size_t planeStride, std::size_t rowStride,
                      int depth, Color* out, std::size_t outStride, int n, int rows) {
  // A depth of 0 lays nothing over out, so its pixels stay as they are.
  if (n > 0 && depth > 0) StackKernelOf(kernel)(planes, planeStride, rowStride, depth, out, outStride, n, rows);
}

void ComposeStack(const Color* planes, std::size_t planeStride, std::size_t rowStride, int depth, Color* out,
                  std::size_t outStride, int n, int rows) {
  // Picked once, on the first call; later calls go straight through the stored pointer.
  static const StackKernel kernel = StackKernelOf(ChosenComposeKernel());
  if (n > 0 && depth > 0) kernel(planes, planeStride, rowStride, depth, out, outStride, n, rows);
}

void ComposeRow(const Color* layer, const Color* under, Color* out, int n, std::uint32_t k) {
  static const RowKernel kernel = KernelOf(ChosenComposeKernel());
  if (n > 0) kernel(layer, under, out, n, k);
}

}  // namespace colvaro
