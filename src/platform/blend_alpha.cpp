// The fast kernel of the constant-alpha image blends.
#include "platform/blend_alpha.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define COLVARO_BLEND_AVX2 1
#endif

namespace colvaro {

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

struct Blend8Constants {
  __m256i byte, kk, c255, zero, rgbMask, flatRgb, lanes, byte1, byte2;
  __m256 flatR, flatG, flatB;
};

// One group of eight pixels; kPartial: only the first `count` (1..7), with
// masked loads and stores (masked lanes read as 0, so they blend nothing,
// and are not written).
template <bool kFlat, bool kPartial, bool kFull>
__attribute__((target("avx2"))) inline void Blend8(Color* to, const Color* from, const std::uint8_t* alphaBytes,
                                                   int count, const Blend8Constants& c, bool opaqueSource) {
  const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), c.lanes);
  __m256i s = c.zero, sa;
  if constexpr (kFlat) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, alphaBytes, static_cast<std::size_t>(kPartial ? count : 8));
    sa = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(bytes)));
  } else {
    s = kPartial ? _mm256_maskload_epi32(reinterpret_cast<const int*>(from), mask)
                 : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    sa = opaqueSource ? (kPartial ? _mm256_and_si256(c.c255, mask) : c.c255) : _mm256_srli_epi32(s, 24);
  }
  // a = floor(k * A / 255); k * A <= 65025 fits the low 16 bits of each lane.
  // With k = 255 that is A itself.
  const __m256i a = kFull ? sa : Div255Epi32x8(_mm256_mullo_epi16(sa, c.kk));
  const __m256i none = _mm256_cmpeq_epi32(a, c.zero);
  if (_mm256_movemask_epi8(none) == -1) return;
  int* const target = reinterpret_cast<int*>(to);
  const __m256i d =
      kPartial ? _mm256_maskload_epi32(target, mask) : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target));
  __m256i out;
  const __m256i ad = _mm256_srli_epi32(d, 24);
  // Where every lane has Ad = 0 or a = 255, the result is the source colour with alpha a.
  const __m256i direct = _mm256_or_si256(_mm256_cmpeq_epi32(ad, c.zero), _mm256_cmpeq_epi32(a, c.c255));
  if (_mm256_movemask_epi8(_mm256_or_si256(direct, none)) == -1) {
    const __m256i rgb = kFlat ? c.flatRgb : _mm256_and_si256(s, c.rgbMask);
    out = _mm256_or_si256(rgb, _mm256_slli_epi32(a, 24));
  } else {
    const __m256i ws = _mm256_mullo_epi16(a, c.c255);                        // <= 65025
    const __m256i wd = _mm256_mullo_epi16(ad, _mm256_sub_epi32(c.c255, a));  // <= 65025
    const __m256i den = _mm256_add_epi32(ws, wd);                            // <= 65025
    const __m256 fws = _mm256_cvtepi32_ps(ws), fwd = _mm256_cvtepi32_ps(wd), fden = _mm256_cvtepi32_ps(den);
    __m256 sr, sg, sb;
    if constexpr (kFlat) {
      sr = c.flatR;
      sg = c.flatG;
      sb = c.flatB;
    } else {
      sr = _mm256_cvtepi32_ps(_mm256_and_si256(s, c.byte));
      sg = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(s, 8), c.byte));
      sb = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(s, 16), c.byte));
    }
    const __m256 dr = _mm256_cvtepi32_ps(_mm256_and_si256(d, c.byte));
    const __m256 dg = _mm256_cvtepi32_ps(_mm256_shuffle_epi8(d, c.byte1));
    const __m256 db = _mm256_cvtepi32_ps(_mm256_shuffle_epi8(d, c.byte2));
    const __m256i r =
        _mm256_cvttps_epi32(_mm256_div_ps(_mm256_add_ps(_mm256_mul_ps(sr, fws), _mm256_mul_ps(dr, fwd)), fden));
    const __m256i g =
        _mm256_cvttps_epi32(_mm256_div_ps(_mm256_add_ps(_mm256_mul_ps(sg, fws), _mm256_mul_ps(dg, fwd)), fden));
    const __m256i b =
        _mm256_cvttps_epi32(_mm256_div_ps(_mm256_add_ps(_mm256_mul_ps(sb, fws), _mm256_mul_ps(db, fwd)), fden));
    // Lanes with a = 0 (and possibly den = 0) are replaced by the target below.
    out = _mm256_or_si256(_mm256_or_si256(r, _mm256_slli_epi32(g, 8)), _mm256_slli_epi32(b, 16));
    out = _mm256_or_si256(out, _mm256_slli_epi32(Div255Epi32x8(den), 24));
  }
  out = _mm256_blendv_epi8(out, d, none);
  if constexpr (kPartial) {
    _mm256_maskstore_epi32(target, mask, out);
  } else {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target), out);
  }
}

template <bool kFlat, bool kFull>
__attribute__((target("avx2"))) inline void BlendGroups(Color* to, const Color* from, const std::uint8_t* alphaBytes,
                                                        int n, const Blend8Constants& c, bool opaqueSource) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    Blend8<kFlat, false, kFull>(to + i, kFlat ? nullptr : from + i, kFlat ? alphaBytes + i : nullptr, 8, c,
                                opaqueSource);
  }
  if (i < n) {
    Blend8<kFlat, true, kFull>(to + i, kFlat ? nullptr : from + i, kFlat ? alphaBytes + i : nullptr, n - i, c,
                               opaqueSource);
  }
}

template <bool kFlat>
__attribute__((target("avx2"))) void BlendRow32Avx2(Color* to, const Color* from, const std::uint8_t* alphaBytes,
                                                    Color colour, int n, int k, bool opaqueSource) {
  Blend8Constants c;
  c.byte = _mm256_set1_epi32(0xFF);
  // Byte 1 and byte 2 of each 32-bit lane moved to its low byte, the rest 0.
  c.byte1 = _mm256_setr_epi8(1, -1, -1, -1, 5, -1, -1, -1, 9, -1, -1, -1, 13, -1, -1, -1, 1, -1, -1, -1, 5, -1, -1, -1,
                             9, -1, -1, -1, 13, -1, -1, -1);
  c.byte2 = _mm256_setr_epi8(2, -1, -1, -1, 6, -1, -1, -1, 10, -1, -1, -1, 14, -1, -1, -1, 2, -1, -1, -1, 6, -1, -1, -1,
                             10, -1, -1, -1, 14, -1, -1, -1);
  c.kk = _mm256_set1_epi32(k);
  c.c255 = _mm256_set1_epi32(255);
  c.zero = _mm256_setzero_si256();
  c.rgbMask = _mm256_set1_epi32(0xFFFFFF);
  c.flatRgb = _mm256_set1_epi32(static_cast<int>(colour & 0xFFFFFFu));
  c.lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  c.flatR = _mm256_set1_ps(static_cast<float>(colour & 255u));
  c.flatG = _mm256_set1_ps(static_cast<float>((colour >> 8) & 255u));
  c.flatB = _mm256_set1_ps(static_cast<float>((colour >> 16) & 255u));
  if (k == 255) {
    BlendGroups<kFlat, true>(to, from, alphaBytes, n, c, opaqueSource);
  } else {
    BlendGroups<kFlat, false>(to, from, alphaBytes, n, c, opaqueSource);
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
        BlendRow32Avx2<false>(to, from, nullptr, 0, n, k_, opaqueSource);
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
    BlendRow32Avx2<true>(to, nullptr, alpha, colour, n, k_, false);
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
