// Turned stamps, row by row.
#include "paint/stamp.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "platform/blend_alpha.h"
#include "platform/parallel.h"

namespace colvaro {

namespace {

std::array<std::uint8_t, 256> ScaledAlphas(int k) {
  std::array<std::uint8_t, 256> table{};
  const auto kk = static_cast<std::uint32_t>(std::clamp(k, 0, 255));
  for (std::uint32_t a = 0; a < 256; ++a) table[a] = static_cast<std::uint8_t>(kk * a / 255);
  return table;
}

// The columns [first, last) of row v that lie on the layer and where the
// turned brush can be non-zero.
std::pair<int, int> LayerSpan(const Rotator& rotator, const Image& layer, int x, int v) {
  auto [first, last] = rotator.AlphaSpan(v);
  first = std::max(first, -x);
  last = std::min(last, layer.width - x);
  return {first, std::max(first, last)};
}

// A <- A - floor(k * t[i] / 255), or 0 below, for n pixels. floor(x / 255)
// is (x + 1 + (x >> 8)) >> 8 for every x up to 255 * 255 (a loop the compiler
// turns into vector code).
void EraseRunScalar(Color* __restrict to, const std::uint8_t* __restrict t, int n, std::uint32_t k) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t product = k * t[i];
    const std::uint32_t s = (product + 1 + (product >> 8)) >> 8;
    const std::uint32_t a = to[i] >> 24;
    to[i] = (to[i] & 0xFFFFFFu) | ((a > s ? a - s : 0u) << 24);
  }
}

#if defined(__x86_64__) || defined(__i386__)
// Sixteen pixels a step: the subtraction of the scaled alphas, placed in the
// alpha bytes, saturates at 0 there and leaves the colour bytes alone.
__attribute__((target("avx2"))) void EraseRunAvx2(Color* to, const std::uint8_t* t, int n, std::uint32_t k) {
  const __m256i kk = _mm256_set1_epi16(static_cast<short>(k));
  const __m256i one = _mm256_set1_epi16(1);
  const __m256i pick = _mm256_setr_epi8(-1, -1, -1, 0, -1, -1, -1, 2, -1, -1, -1, 4, -1, -1, -1, 6, -1, -1, -1, 8, -1,
                                        -1, -1, 10, -1, -1, -1, 12, -1, -1, -1, 14);
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i product =
        _mm256_mullo_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i))), kk);
    // floor(x / 255) = (x + 1 + (x >> 8)) >> 8 for x <= 255 * 255, in 16-bit lanes.
    const __m256i s =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(product, one), _mm256_srli_epi16(product, 8)), 8);
    // Lanes 0-7 of s to pixels 0-7 and lanes 8-15 to pixels 8-15, each into the top byte.
    const __m256i low = _mm256_shuffle_epi8(_mm256_permute4x64_epi64(s, 0x50), pick);
    const __m256i high = _mm256_shuffle_epi8(_mm256_permute4x64_epi64(s, 0xFA), pick);
    Color* p = to + i;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p),
                        _mm256_subs_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), low));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 8),
                        _mm256_subs_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 8)), high));
  }
  EraseRunScalar(to + i, t + i, n - i, k);
}
#endif

void EraseRun(Color* to, const std::uint8_t* t, int n, std::uint32_t k) {
#if defined(__x86_64__) || defined(__i386__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    EraseRunAvx2(to, t, n, k);
    return;
  }
#endif
  EraseRunScalar(to, t, n, k);
}

// Turned dabs of at least this many rows are shared out over the cores in
// bands of rows (each row touches its own layer row only, so the bands are
// independent and the pixels are those of one pass).
constexpr int kParallelRows = 600;
constexpr int kBandRows = 64;
// A few threads: a dab lasts a few milliseconds, and on a busy machine every
// thread more is one more to wait for.
constexpr int kStampThreads = 4;

bool& ParallelStampsOn() {
  static bool on = true;
  return on;
}

// The layer rectangle the acted-on runs of a band cover, in dab coordinates.
struct Covered {
  int lo = 0, hi = 0, top = 0, bottom = 0;
  explicit Covered(int side) : lo(side), top(side) {}
  void Add(int a, int b, int v) {
    lo = std::min(lo, a);
    hi = std::max(hi, b);
    top = std::min(top, v);
    bottom = std::max(bottom, v + 1);
  }
  void Add(const Covered& o) {
    if (o.lo >= o.hi) return;
    lo = std::min(lo, o.lo);
    hi = std::max(hi, o.hi);
    top = std::min(top, o.top);
    bottom = std::max(bottom, o.bottom);
  }
};

// How many rows ahead of the one being stamped its layer pixels are fetched.
constexpr int kRowsAhead = 8;

// Asks the processor to bring the n pixels at p into the cache, to be written.
void PrefetchRun(const Color* p, int n) {
  constexpr int kLine = 64 / sizeof(Color);
  const auto* bytes = reinterpret_cast<const char*>(p);
  const char* end = reinterpret_cast<const char*>(p + n - 1);
  for (const char* at = bytes; at <= end; at += kLine * sizeof(Color)) __builtin_prefetch(at, 1, 3);
  __builtin_prefetch(end, 1, 3);
}

// Walks the rows of the turned dab that fall on the layer: for each row, its
// turned alphas over the row's span, trimmed at both ends to where they reach
// `least`, go to act(v, first, a, b, alphas) with alphas[u - first] for pixel u
// of [a, b). Returns the layer rectangle the acted-on runs cover. A large dab
// runs its rows on several threads: `act` must keep its scratch per thread.
template <typename Act>
Rect ForEachTurnedRow(Image& layer, const Rotator& rotator, int x, int y, int least, StampFlip flip, Act&& act) {
  const int side = rotator.Side();
  // The layer pixel of dab pixel u of row v, the mirror of (x + u, y + v) when flipped.
  const auto layerRow = [&](int v) { return flip.topBottom ? layer.height - 1 - (y + v) : y + v; };
  const auto runStart = [&](int v, int first, int last) {
    return layer.Row(layerRow(v)) + (flip.leftRight ? layer.width - x - last : x + first);
  };
  const int v0 = std::max(0, -y), v1 = std::min(side, layer.height - y);
  const auto rows = [&](int from, int to, Covered& covered) {
    static thread_local std::vector<std::uint8_t> alphas;
    static thread_local std::vector<std::pair<int, int>> spans;
    alphas.resize(static_cast<std::size_t>(side));
    spans.resize(static_cast<std::size_t>(side));
    // The layer rows a dab lands on are seldom in the cache: each row's span
    // is asked for a few rows ahead, while the rows before it are turned.
    const auto ask = [&](int v) {
      const auto span = LayerSpan(rotator, layer, x, v);
      spans[static_cast<std::size_t>(v)] = span;
      if (span.first < span.second) PrefetchRun(runStart(v, span.first, span.second), span.second - span.first);
    };
    for (int v = from; v < std::min(to, from + kRowsAhead); ++v) ask(v);
    for (int v = from; v < to; ++v) {
      if (v + kRowsAhead < to) ask(v + kRowsAhead);
      const auto [first, last] = spans[static_cast<std::size_t>(v)];
      if (first >= last) continue;
      rotator.AlphaRow(v, first, last, alphas.data());
      const std::uint8_t* t = alphas.data();  // pixel u at t[u - first]
      int a = first, b = last;
      while (a < b && t[a - first] < least) ++a;
      while (a < b && t[b - 1 - first] < least) --b;
      if (a == b) continue;
      act(v, first, a, b, t, runStart(v, a, b));
      covered.Add(a, b, v);
    }
  };
  Covered covered(side);
  if (v1 - v0 >= kParallelRows && ParallelStampsOn()) {
    const int bands = (v1 - v0 + kBandRows - 1) / kBandRows;
    std::vector<Covered> parts(static_cast<std::size_t>(bands), Covered(side));
    ParallelFor(
        bands,
        [&](int i) {
          const int from = v0 + i * kBandRows;
          rows(from, std::min(v1, from + kBandRows), parts[static_cast<std::size_t>(i)]);
        },
        kStampThreads);
    for (const Covered& part : parts) covered.Add(part);
  } else {
    rows(v0, v1, covered);
  }
  if (covered.lo >= covered.hi) return {};
  const int left = flip.leftRight ? layer.width - x - covered.hi : x + covered.lo;
  const int top = flip.topBottom ? layer.height - y - covered.bottom : y + covered.top;
  return {left, top, covered.hi - covered.lo, covered.bottom - covered.top};
}

// The n alphas at t in the order the layer takes them: reversed into `out`
// when the stamp is flipped left to right.
const std::uint8_t* InLayerOrder(const std::uint8_t* t, int n, bool reversed, std::vector<std::uint8_t>& out) {
  if (!reversed) return t;
  if (out.size() < static_cast<std::size_t>(n)) out.resize(static_cast<std::size_t>(n));
  std::reverse_copy(t, t + n, out.begin());
  return out.data();
}

}  // namespace

void UseParallelStamps(bool on) { ParallelStampsOn() = on; }

std::vector<Rect> TurnedFootprint(const Image& layer, const Rotator& rotator, int x, int y, int band) {
  std::vector<Rect> parts;
  if (band <= 0) return parts;
  const int v0 = std::max(0, -y), v1 = std::min(rotator.Side(), layer.height - y);
  for (int v = v0; v < v1;) {
    const int end = std::min(v1, ((y + v) / band + 1) * band - y);
    Covered covered(rotator.Side());
    for (; v < end; ++v) {
      const auto [first, last] = LayerSpan(rotator, layer, x, v);
      if (first < last) covered.Add(first, last, v);
    }
    if (covered.lo < covered.hi)
      parts.push_back({x + covered.lo, y + covered.top, covered.hi - covered.lo, covered.bottom - covered.top});
  }
  return parts;
}

Rect StampRotated(Image& layer, const Rotator& rotator, int x, int y, int k, StampFlip flip) {
  const ConstantAlphaBlend blend(k);
  // The smallest turned alpha that stamps: floor(k * t / 255) > 0.
  int least = 256;
  for (int t = 255; t >= 0 && blend.Reduced(static_cast<std::uint32_t>(t)) != 0; --t) least = t;
  if (least > 255) return {};
  const bool flat = rotator.Flat(), opaque = layer.depth == 24;
  const Color flatColour = rotator.FlatColour();
  // One row at a time: its turned alphas, then the blend of the part of it
  // that stamps, while both are at hand.
  const int side = rotator.Side();
  const bool reversed = flip.leftRight;
  return ForEachTurnedRow(
      layer, rotator, x, y, least, flip, [&](int v, int first, int a, int b, const std::uint8_t* t, Color* to) {
        static thread_local std::vector<Color> colours;
        static thread_local std::vector<std::uint8_t> flipped;
        if (colours.size() < static_cast<std::size_t>(side)) colours.resize(static_cast<std::size_t>(side));
        // Pixel u at to[u - a], or at to[b - 1 - u] flipped.
        const auto at = [&](int u0, int u1) { return to + (reversed ? b - u1 : u0 - a); };
        // The full samples of [u0, u1), blended.
        const auto full = [&](int u0, int u1) {
          for (int u = u0; u < u1; ++u) {
            const std::uint32_t alpha = t[u - first];
            colours[reversed ? u1 - 1 - u : u - u0] =
                alpha < static_cast<std::uint32_t>(least) ? 0u : rotator.Pixel(u, v, alpha);
          }
          blend.Row(at(u0, u1), colours.data(), u1 - u0, opaque);
        };
        if (flat) {
          // Where all four neighbours surely lie in the source the colour is the
          // source's; elsewhere the full sample.
          const auto [inFirst, inLast] = rotator.InsideSpan(v);
          const int stop = std::clamp(inFirst, a, b), end = std::clamp(inLast, stop, b);
          full(a, stop);
          blend.FlatRow(at(stop, end), InLayerOrder(t + (stop - first), end - stop, reversed, flipped), flatColour,
                        end - stop, opaque);
          full(end, b);
        } else {
          full(a, b);
        }
      });
}

Rect EraseRotated(Image& layer, const Rotator& rotator, int x, int y, int k, StampFlip flip) {
  const std::array<std::uint8_t, 256> scaled = ScaledAlphas(k);
  // The smallest turned alpha that erases: floor(k * t / 255) > 0.
  int least = 256;
  for (int t = 255; t >= 0 && scaled[t] != 0; --t) least = t;
  if (least > 255) return {};
  const auto strength = static_cast<std::uint32_t>(std::clamp(k, 0, 255));
  return ForEachTurnedRow(
      layer, rotator, x, y, least, flip, [&](int, int first, int a, int b, const std::uint8_t* t, Color* to) {
        static thread_local std::vector<std::uint8_t> flipped;
        EraseRun(to, InLayerOrder(t + (a - first), b - a, flip.leftRight, flipped), b - a, strength);
      });
}

}  // namespace colvaro
