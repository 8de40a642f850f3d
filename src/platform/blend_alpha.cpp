// Constant-alpha image blends: the reference and the fast kernel.
#include "platform/blend_alpha.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define COLVARO_BLEND_AVX2 1
#endif

namespace colvaro {

Color BlendPixel(Color source, std::uint32_t a, Color target) {
  a = std::min<std::uint32_t>(a, 255);
  if (a == 0) return target;
  const std::uint32_t ad = Alpha(target);
  if (ad == 0) return (source & 0xFFFFFFu) | (a << 24);
  const std::uint32_t wd = ad * (255 - a);
  const std::uint32_t ws = a * 255;
  const std::uint32_t den = ws + wd;
  const std::uint32_t r = (Red(source) * ws + Red(target) * wd) / den;
  const std::uint32_t g = (Green(source) * ws + Green(target) * wd) / den;
  const std::uint32_t b = (Blue(source) * ws + Blue(target) * wd) / den;
  return RGBA(r, g, b, den / 255);
}

Color BlendPixelOpaque(Color source, std::uint32_t a, Color target) {
  a = std::min<std::uint32_t>(a, 255);
  const std::uint32_t r = (Red(source) * a + Red(target) * (255 - a)) / 255;
  const std::uint32_t g = (Green(source) * a + Green(target) * (255 - a)) / 255;
  const std::uint32_t b = (Blue(source) * a + Blue(target) * (255 - a)) / 255;
  return RGB(r, g, b) | (target & 0xFF000000u);
}

Rect BlendAlphaImageReference(Image& target, const Image& source, int x, int y, int k, const Rect& clip) {
  k = std::clamp(k, 0, 255);
  const Rect area = Intersect(Intersect({x, y, source.width, source.height}, target.Bounds()), clip);
  const bool opaqueSource = source.depth == 24;
  const bool opaqueTarget = target.depth == 24;
  for (int ty = area.y; ty < area.y + area.h; ++ty) {
    const Color* from = source.Row(ty - y);
    Color* to = target.Row(ty);
    for (int tx = area.x; tx < area.x + area.w; ++tx) {
      const Color s = from[tx - x];
      const std::uint32_t alpha = opaqueSource ? 255 : Alpha(s);
      const std::uint32_t a = static_cast<std::uint32_t>(k) * alpha / 255;
      to[tx] = opaqueTarget ? BlendPixelOpaque(s, a, to[tx]) : BlendPixel(s, a, to[tx]);
    }
  }
  return area;
}

namespace {

// ceil(2^40 / den) for every den of the alpha blend (a * 255 + Ad * (255 - a)
// <= 65025). For every numerator N < 256 * den, floor(N * m / 2^40) equals
// floor(N / den): with m = (2^40 + e) / den, 0 <= e < den, the error term
// N * e / (den * 2^40) stays below 1 / den because N * e < 2^24 * 2^16 = 2^40.
// The blend's numerators are at most 255 * den. Each m fits in 32 bits
// (den >= 1 gives m <= 2^40, but the blend only reads den >= 509: m < 2^32),
// the products in 64. The test checks every (den, quotient) boundary.
constexpr int kReciprocalShift = 40;
constexpr std::uint32_t kMaxDenominator = 255 * 255;
constexpr std::uint32_t kMinDenominator = 255 + 254;  // a = 1 over Ad = 1

const std::uint32_t* Reciprocals() {
  static const std::vector<std::uint32_t> table = [] {
    std::vector<std::uint32_t> t(kMaxDenominator + 1, 0);
    for (std::uint64_t den = kMinDenominator; den <= kMaxDenominator; ++den) {
      t[den] = static_cast<std::uint32_t>(((std::uint64_t{1} << kReciprocalShift) + den - 1) / den);
    }
    return t;
  }();
  return table.data();
}

// floor(x / 255) for 0 <= x <= 255 * 255 in each 16-bit lane of a word:
// (x + 1 + (x >> 8)) >> 8, which stays below 2^16 in every lane (tested for every x).
constexpr std::uint64_t kLaneMask = 0x00FF00FF00FFull;
constexpr std::uint64_t Spread(Color c) {
  return (c & 0xFFu) | (static_cast<std::uint64_t>(c & 0xFF00u) << 8) |
         (static_cast<std::uint64_t>(c & 0xFF0000u) << 16);
}
constexpr Color Gather(std::uint64_t lanes) {
  return static_cast<Color>((lanes & 0xFF) | ((lanes >> 8) & 0xFF00) | ((lanes >> 16) & 0xFF0000));
}
constexpr std::uint64_t DivideLanesBy255(std::uint64_t x) {
  return ((x + 0x000100010001ull + ((x >> 8) & kLaneMask)) >> 8) & kLaneMask;
}

// The reduced alphas floor(k * A / 255) of one draw, for every A.
using AlphaTable = std::uint8_t[256];

void BlendRow32(Color* to, const Color* from, int n, const AlphaTable& alphas, bool opaqueSource) {
  const std::uint32_t* recip = Reciprocals();
  for (int i = 0; i < n; ++i) {
    const Color s = from[i];
    const std::uint32_t a = alphas[opaqueSource ? 255 : Alpha(s)];
    if (a == 0) continue;
    const Color d = to[i];
    const std::uint32_t ad = Alpha(d);
    if (ad == 0 || a == 255) {
      // An empty target takes the source; an opaque source gives
      // floor(S * 65025 / 65025) = S and alpha 255 = a.
      to[i] = (s & 0xFFFFFFu) | (a << 24);
      continue;
    }
    const std::uint32_t ws = a * 255;
    const std::uint32_t wd = ad * (255 - a);
    const std::uint32_t den = ws + wd;
    const std::uint64_t m = recip[den];
    const std::uint32_t r = static_cast<std::uint32_t>(((Red(s) * ws + Red(d) * wd) * m) >> kReciprocalShift);
    const std::uint32_t g = static_cast<std::uint32_t>(((Green(s) * ws + Green(d) * wd) * m) >> kReciprocalShift);
    const std::uint32_t b = static_cast<std::uint32_t>(((Blue(s) * ws + Blue(d) * wd) * m) >> kReciprocalShift);
    to[i] = RGBA(r, g, b, den / 255);
  }
}

void BlendRowOpaque(Color* to, const Color* from, int n, const AlphaTable& alphas, bool opaqueSource) {
  for (int i = 0; i < n; ++i) {
    const Color s = from[i];
    const std::uint32_t a = alphas[opaqueSource ? 255 : Alpha(s)];
    if (a == 0) continue;
    const Color d = to[i];
    if (a == 255) {
      to[i] = (s & 0xFFFFFFu) | (d & 0xFF000000u);
      continue;
    }
    const std::uint64_t x = Spread(s) * a + Spread(d) * (255 - a);
    to[i] = Gather(DivideLanesBy255(x)) | (d & 0xFF000000u);
  }
}

#if defined(__SSE2__)
// Four pixels at a time, same results as the rows above.
//
// floor(x / 255) for 0 <= x <= 65025 in 16- or 32-bit lanes: (x + 1 + (x >> 8)) >> 8.
inline __m128i Div255Epi32(__m128i x) {
  return _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(x, _mm_set1_epi32(1)), _mm_srli_epi32(x, 8)), 8);
}
inline __m128i Div255Epi16(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// The blend over a 32-bit target in single precision, exact: every product
// and sum below is a whole number under 2^24 (S * ws + D * wd <= 255 * den
// <= 255 * 65025), so it is exact in a float; the quotient q = N / den is
// correctly rounded, and since N / den < 256 lies at least 1 / den >= 1/65025
// below the next whole number while half a float step there is at most 2^-17,
// the rounded quotient never reaches that next number: truncating it gives
// floor(N / den). The same formula covers Ad = 0 (den = a * 255, N = S * den)
// and a = 255 (den = 65025, N = S * den); lanes with a = 0 keep the target.
void BlendRow32Sse2(Color* to, const Color* from, int n, int k, const AlphaTable& alphas, bool opaqueSource) {
  const __m128i byte = _mm_set1_epi32(0xFF);
  const __m128i kk = _mm_set1_epi32(k);
  const __m128i c255 = _mm_set1_epi32(255);
  const __m128i zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    // a = floor(k * A / 255); k * A <= 65025 fits the low 16 bits of each lane.
    const __m128i sa = opaqueSource ? c255 : _mm_srli_epi32(s, 24);
    const __m128i a = Div255Epi32(_mm_mullo_epi16(sa, kk));
    const __m128i none = _mm_cmpeq_epi32(a, zero);
    if (_mm_movemask_epi8(none) == 0xFFFF) continue;
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
    const __m128i ad = _mm_srli_epi32(d, 24);
    // Where every lane has Ad = 0 or a = 255, the result is the source colour with alpha a.
    const __m128i direct = _mm_or_si128(_mm_cmpeq_epi32(ad, zero), _mm_cmpeq_epi32(a, c255));
    if (_mm_movemask_epi8(_mm_or_si128(direct, none)) == 0xFFFF) {
      const __m128i out = _mm_or_si128(_mm_and_si128(s, _mm_set1_epi32(0xFFFFFF)), _mm_slli_epi32(a, 24));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                       _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, out)));
      continue;
    }
    const __m128i ws = _mm_mullo_epi16(a, c255);                     // <= 65025
    const __m128i wd = _mm_mullo_epi16(ad, _mm_sub_epi32(c255, a));  // <= 65025
    const __m128i den = _mm_add_epi32(ws, wd);                       // <= 65025
    const __m128 fws = _mm_cvtepi32_ps(ws), fwd = _mm_cvtepi32_ps(wd), fden = _mm_cvtepi32_ps(den);
    auto channel = [&](int shift) {
      const __m128 sc = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(s, shift), byte));
      const __m128 dc = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(d, shift), byte));
      const __m128 num = _mm_add_ps(_mm_mul_ps(sc, fws), _mm_mul_ps(dc, fwd));
      return _mm_slli_epi32(_mm_cvttps_epi32(_mm_div_ps(num, fden)), shift);
    };
    // Lanes with a = 0 (and possibly den = 0) are replaced by the target below.
    __m128i out = _mm_or_si128(_mm_or_si128(channel(0), channel(8)), channel(16));
    out = _mm_or_si128(out, _mm_slli_epi32(Div255Epi32(den), 24));
    out = _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), out);
  }
  if (i < n) BlendRow32(to + i, from + i, n - i, alphas, opaqueSource);
}

// The blend over the opaque target in 16-bit lanes, two pixels a register:
// S * a + D * (255 - a) <= 65025 fits a lane, and Div255Epi16 is exact there.
// a = 0 gives D and a = 255 gives S by the formula itself. The target's alpha
// byte is kept.
void BlendRowOpaqueSse2(Color* to, const Color* from, int n, int k, const AlphaTable& alphas, bool opaqueSource) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i kk = _mm_set1_epi16(static_cast<short>(k));
  const __m128i c255 = _mm_set1_epi16(255);
  const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  auto half = [&](__m128i s, __m128i d) {
    // s, d: two pixels as eight 16-bit lanes (r, g, b, A).
    __m128i a;
    if (opaqueSource) {
      a = _mm_set1_epi16(static_cast<short>(k));
    } else {
      const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);  // A in all four lanes
      a = Div255Epi16(_mm_mullo_epi16(sa, kk));
    }
    const __m128i x = _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(c255, a)));
    return Div255Epi16(x);
  };
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
    const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    const __m128i out = _mm_packus_epi16(lo, hi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                     _mm_or_si128(_mm_andnot_si128(alphaBits, out), _mm_and_si128(alphaBits, d)));
  }
  if (i < n) BlendRowOpaque(to + i, from + i, n - i, alphas, opaqueSource);
}
#endif

#if COLVARO_BLEND_AVX2
// Eight pixels at a time: the four-pixel 32-bit kernel above on 256-bit
// registers, the same operations lane by lane (so the same exactness
// argument). kFlat: the source pixels are one colour with the alphas given as
// bytes.
__attribute__((target("avx2"))) inline __m256i Div255Epi32x8(__m256i x) {
  return _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(x, _mm256_set1_epi32(1)), _mm256_srli_epi32(x, 8)), 8);
}

template <bool kFlat>
__attribute__((target("avx2"))) void BlendRow32Avx2(Color* to, const Color* from, const std::uint8_t* alphaBytes,
                                                    Color colour, int n, int k, const AlphaTable& alphas,
                                                    bool opaqueSource) {
  const __m256i byte = _mm256_set1_epi32(0xFF);
  const __m256i kk = _mm256_set1_epi32(k);
  const __m256i c255 = _mm256_set1_epi32(255);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i rgbMask = _mm256_set1_epi32(0xFFFFFF);
  const __m256i flatRgb = _mm256_set1_epi32(static_cast<int>(colour & 0xFFFFFFu));
  const __m256 flatR = _mm256_set1_ps(static_cast<float>(colour & 255u));
  const __m256 flatG = _mm256_set1_ps(static_cast<float>((colour >> 8) & 255u));
  const __m256 flatB = _mm256_set1_ps(static_cast<float>((colour >> 16) & 255u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = zero, sa;
    if constexpr (kFlat) {
      sa = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(alphaBytes + i)));
    } else {
      s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
      sa = opaqueSource ? c255 : _mm256_srli_epi32(s, 24);
    }
    // a = floor(k * A / 255); k * A <= 65025 fits the low 16 bits of each lane.
    const __m256i a = Div255Epi32x8(_mm256_mullo_epi16(sa, kk));
    const __m256i none = _mm256_cmpeq_epi32(a, zero);
    if (_mm256_movemask_epi8(none) == -1) continue;
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
    const __m256i ad = _mm256_srli_epi32(d, 24);
    const __m256i rgb = kFlat ? flatRgb : _mm256_and_si256(s, rgbMask);
    // Where every lane has Ad = 0 or a = 255, the result is the source colour with alpha a.
    const __m256i direct = _mm256_or_si256(_mm256_cmpeq_epi32(ad, zero), _mm256_cmpeq_epi32(a, c255));
    if (_mm256_movemask_epi8(_mm256_or_si256(direct, none)) == -1) {
      const __m256i out = _mm256_or_si256(rgb, _mm256_slli_epi32(a, 24));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), _mm256_blendv_epi8(out, d, none));
      continue;
    }
    const __m256i ws = _mm256_mullo_epi16(a, c255);                        // <= 65025
    const __m256i wd = _mm256_mullo_epi16(ad, _mm256_sub_epi32(c255, a));  // <= 65025
    const __m256i den = _mm256_add_epi32(ws, wd);                          // <= 65025
    const __m256 fws = _mm256_cvtepi32_ps(ws), fwd = _mm256_cvtepi32_ps(wd), fden = _mm256_cvtepi32_ps(den);
    __m256 sr, sg, sb;
    if constexpr (kFlat) {
      sr = flatR;
      sg = flatG;
      sb = flatB;
    } else {
      sr = _mm256_cvtepi32_ps(_mm256_and_si256(s, byte));
      sg = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(s, 8), byte));
      sb = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(s, 16), byte));
    }
    const __m256 dr = _mm256_cvtepi32_ps(_mm256_and_si256(d, byte));
    const __m256 dg = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(d, 8), byte));
    const __m256 db = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(d, 16), byte));
    const __m256i r =
        _mm256_cvttps_epi32(_mm256_div_ps(_mm256_add_ps(_mm256_mul_ps(sr, fws), _mm256_mul_ps(dr, fwd)), fden));
    const __m256i g =
        _mm256_cvttps_epi32(_mm256_div_ps(_mm256_add_ps(_mm256_mul_ps(sg, fws), _mm256_mul_ps(dg, fwd)), fden));
    const __m256i b =
        _mm256_cvttps_epi32(_mm256_div_ps(_mm256_add_ps(_mm256_mul_ps(sb, fws), _mm256_mul_ps(db, fwd)), fden));
    // Lanes with a = 0 (and possibly den = 0) are replaced by the target below.
    __m256i out = _mm256_or_si256(_mm256_or_si256(r, _mm256_slli_epi32(g, 8)), _mm256_slli_epi32(b, 16));
    out = _mm256_or_si256(out, _mm256_slli_epi32(Div255Epi32x8(den), 24));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), _mm256_blendv_epi8(out, d, none));
  }
  if (i >= n) return;
  if constexpr (kFlat) {
    Color tail[8];
    for (int j = i; j < n; ++j) tail[j - i] = (colour & 0xFFFFFFu) | (Color{alphaBytes[j]} << 24);
    BlendRow32(to + i, tail, n - i, alphas, false);
  } else {
    BlendRow32(to + i, from + i, n - i, alphas, opaqueSource);
  }
}
#endif

bool HasAvx2() {
#if COLVARO_BLEND_AVX2
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

// The implementation that runs for a request: the one named when the
// processor has it, else the portable one.
BlendIsa Resolve(BlendIsa isa) {
  if (isa == BlendIsa::kBest) {
    if (HasAvx2()) return BlendIsa::kAvx2;
#if defined(__SSE2__)
    return BlendIsa::kSse2;
#else
    return BlendIsa::kPortable;
#endif
  }
  return BlendIsaAvailable(isa) ? isa : BlendIsa::kPortable;
}

}  // namespace

bool BlendIsaAvailable(BlendIsa isa) {
  switch (isa) {
    case BlendIsa::kBest:
    case BlendIsa::kPortable:
      return true;
    case BlendIsa::kSse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case BlendIsa::kAvx2:
      return HasAvx2();
  }
  return false;
}

ConstantAlphaBlend::ConstantAlphaBlend(int k, BlendIsa isa) : k_(std::clamp(k, 0, 255)), isa_(Resolve(isa)) {
  for (std::uint32_t A = 0; A < 256; ++A)
    alphas_[A] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(k_) * A / 255);
}

void ConstantAlphaBlend::Row(Color* to, const Color* from, int n, bool opaqueTarget, bool opaqueSource) const {
  if (n <= 0 || k_ == 0) return;
  switch (isa_) {
#if COLVARO_BLEND_AVX2
    case BlendIsa::kAvx2:
      if (!opaqueTarget) {
        BlendRow32Avx2<false>(to, from, nullptr, 0, n, k_, alphas_, opaqueSource);
        return;
      }
      [[fallthrough]];
#endif
#if defined(__SSE2__)
    case BlendIsa::kSse2:
      if (opaqueTarget) {
        BlendRowOpaqueSse2(to, from, n, k_, alphas_, opaqueSource);
      } else {
        BlendRow32Sse2(to, from, n, k_, alphas_, opaqueSource);
      }
      return;
#endif
    default:
      if (opaqueTarget) {
        BlendRowOpaque(to, from, n, alphas_, opaqueSource);
      } else {
        BlendRow32(to, from, n, alphas_, opaqueSource);
      }
      return;
  }
}

void ConstantAlphaBlend::FlatRow(Color* to, const std::uint8_t* alpha, Color colour, int n, bool opaqueTarget) const {
  if (n <= 0 || k_ == 0) return;
#if COLVARO_BLEND_AVX2
  if (isa_ == BlendIsa::kAvx2 && !opaqueTarget) {
    BlendRow32Avx2<true>(to, nullptr, alpha, colour, n, k_, alphas_, false);
    return;
  }
#endif
  // The source pixels made in short runs and drawn as any other row.
  constexpr int kRun = 64;
  Color run[kRun];
  const Color rgb = colour & 0xFFFFFFu;
  for (int i = 0; i < n; i += kRun) {
    const int m = std::min(kRun, n - i);
    for (int j = 0; j < m; ++j) run[j] = rgb | (Color{alpha[i + j]} << 24);
    Row(to + i, run, m, opaqueTarget);
  }
}

std::uint32_t BlendReciprocal(std::uint32_t den) { return den <= kMaxDenominator ? Reciprocals()[den] : 0; }
int BlendReciprocalShift() { return kReciprocalShift; }
std::uint64_t DivideLanesBy255ForTest(std::uint64_t lanes) { return DivideLanesBy255(lanes); }

Rect BlendAlphaImageWith(BlendIsa isa, Image& target, const Image& source, int x, int y, int k, const Rect& clip) {
  const Rect area = Intersect(Intersect({x, y, source.width, source.height}, target.Bounds()), clip);
  if (area.Empty() || std::clamp(k, 0, 255) == 0) return area;
  const ConstantAlphaBlend blend(k, isa);
  const bool opaqueSource = source.depth == 24, opaqueTarget = target.depth == 24;
  for (int ty = area.y; ty < area.y + area.h; ++ty) {
    blend.Row(target.Row(ty) + area.x, source.Row(ty - y) + (area.x - x), area.w, opaqueTarget, opaqueSource);
  }
  return area;
}

Rect BlendAlphaImage(Image& target, const Image& source, int x, int y, int k, const Rect& clip) {
  return BlendAlphaImageWith(BlendIsa::kBest, target, source, x, y, k, clip);
}

Rect BlendAlphaImagePortable(Image& target, const Image& source, int x, int y, int k, const Rect& clip) {
  return BlendAlphaImageWith(BlendIsa::kPortable, target, source, x, y, k, clip);
}

}  // namespace colvaro
