// The adjustments' formulas, and the fast versions that give the same bits.
//
// Channel values are whole numbers 0..255; round(x) is floor(x + 0.5); every
// result is kept within 0..255 and every pixel keeps its alpha.
#include "document/adjustments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/adjustments_internal.h"
#include "platform/parallel.h"

namespace colvaro {

namespace {

using U = std::uint32_t;

int Clamp255(double x) { return static_cast<int>(std::clamp(std::floor(x + 0.5), 0.0, 255.0)); }

// Level: v is first kept within black..white, t = (v - black) / (white -
// black), and the result is round(255 * t ^ (100 / gamma)).
U Level(const Adjustment& a, U v) {
  const int black = std::clamp(a.black, 0, 254);
  const int white = std::clamp(a.white, black + 1, 255);
  const double gamma = std::clamp(a.gamma, 10, 1000) / 100.0;
  const double t = (std::clamp(static_cast<int>(v), black, white) - black) / static_cast<double>(white - black);
  return static_cast<U>(Clamp255(255.0 * std::pow(t, 1.0 / gamma)));
}

// Light / contrast: with the contrast c, the factor f = 100 / (100 - 0.99 c)
// when c >= 0, else (100 + c) / 100; the result is
// round((v - 127.5) * f + 127.5 + 2.55 * brightness).
U LightContrast(const Adjustment& a, U v) {
  const int c = std::clamp(a.contrast, -100, 100);
  const double f = c >= 0 ? 100.0 / (100.0 - 0.99 * c) : (100.0 + c) / 100.0;
  return static_cast<U>(
      Clamp255((static_cast<double>(v) - 127.5) * f + 127.5 + 2.55 * std::clamp(a.brightness, -100, 100)));
}

// Color balance, each channel with its three amounts S (shadows), M
// (midtones), H (highlights): the weights (255 - v)^2, 4 v (255 - v) and v^2
// (out of 65025) say how much of a shadow, a midtone and a highlight v is, and
// the result is v + round(64 * (S (255 - v)^2 + 4 M v (255 - v) + H v^2) / 6502500):
// an amount of 100 moves a pure shadow, midtone or highlight by 64.
U ColorBalance(const Adjustment& a, int channel, U v) {
  const std::int64_t s = std::clamp(a.balance[0][channel], -100, 100);
  const std::int64_t m = std::clamp(a.balance[1][channel], -100, 100);
  const std::int64_t h = std::clamp(a.balance[2][channel], -100, 100);
  const std::int64_t x = v, y = 255 - x;
  const std::int64_t num = 64 * (s * y * y + 4 * m * x * y + h * x * x);
  return static_cast<U>(std::clamp<std::int64_t>(x + adjust::FloorDiv(num + 3251250, 6502500), 0, 255));
}

// Rows in pieces for the cores: about 64 rows a piece.
void ForRowPieces(int height, const std::function<void(int, int)>& rows) {
  constexpr int kRows = 64;
  const int pieces = (height + kRows - 1) / kRows;
  ParallelFor(pieces, [&](int i) { rows(i * kRows, std::min(height, (i + 1) * kRows)); });
}

// --- Blur -------------------------------------------------------------------------
// Blur of radius R: three box filters of radius b = floor((R + 2) / 3) one
// after the other across, then three down (together close to a Gaussian of
// the radius). They run on the colours weighted by alpha, P = alpha * c
// (0..65025), and on the alphas taken as A = 257 * alpha (0..65535), so that
// transparent pixels lend no colour: each filter replaces a value by
// floor((S + floor(n / 2)) / n), the mean of the n values of the 2b + 1 around
// it that lie inside the layer. A pixel's colour is then
// floor((2 * 257 * P + A) / (2 * A)), at most 255, or stays as it was where
// A = 0; its alpha stays as it was.

// floor((S + floor(n / 2)) / n) for every S below 2^23 and n below 512 as
// (S + n / 2) * m >> 32 with m = floor(2^32 / n) + 1 (n = 1: S itself): the
// excess (S + n / 2) * (m - 2^32 / n) / 2^32 stays below 2^-9, less than the
// 1 / n a quotient is away from the next one. m fits in 32 bits, so the
// products are the processor's 32 x 32 -> 64-bit multiplies, in vector lanes too.
struct MeanDivide {
  explicit MeanDivide(int n = 1)
      : half(static_cast<std::uint32_t>(n / 2)),
        m(n <= 1 ? 0u : static_cast<std::uint32_t>((std::uint64_t{1} << 32) / static_cast<std::uint64_t>(n) + 1)) {}
  std::uint16_t operator()(std::uint32_t sum) const {
    if (m == 0) return static_cast<std::uint16_t>(sum);
    return static_cast<std::uint16_t>((static_cast<std::uint64_t>(sum + half) * m) >> 32);
  }
  std::uint32_t half, m;
};

// The divisions of a line of `length` values: the window of value i holds
// Count(i) values inside the line.
struct LineMeans {
  LineMeans(int length, int b) : n(length), b(b) {
    for (int c = 0; c <= 2 * b + 1; ++c) byCount.emplace_back(std::max(1, c));
  }
  const MeanDivide& At(int i) const { return byCount[std::min(i + b, n - 1) - std::max(i - b, 0) + 1]; }
  int n, b;
  std::vector<MeanDivide> byCount;
};

// One box filter along a row of pixels of four values each, the four at once.
void BoxRow(const std::uint16_t* in, std::uint16_t* out, const LineMeans& means) {
  const int n = means.n, b = means.b;
  std::uint32_t run[4] = {};
  for (int j = 0; j < std::min(b, n); ++j) {
    for (int c = 0; c < 4; ++c) run[c] += in[4 * j + c];
  }
  for (int i = 0; i < n; ++i) {
    if (i + b < n) {
      for (int c = 0; c < 4; ++c) run[c] += in[4 * (i + b) + c];
    }
    const MeanDivide& divide = means.At(i);
    for (int c = 0; c < 4; ++c) out[4 * i + c] = divide(run[c]);
    if (i - b >= 0) {
      for (int c = 0; c < 4; ++c) run[c] -= in[4 * (i - b) + c];
    }
  }
}

// The same filter down the rows, every one of the `width` columns at once;
// rows `inStride` and `outStride` values apart.
void BoxDown(const std::uint16_t* in, std::ptrdiff_t inStride, std::uint16_t* out, std::ptrdiff_t outStride, int width,
             const LineMeans& means, std::vector<std::uint32_t>& run) {
  const int h = means.n, b = means.b;
  std::fill(run.begin(), run.end(), 0u);
  for (int y = 0; y < std::min(b, h); ++y) {
    const std::uint16_t* r = in + y * inStride;
    for (int i = 0; i < width; ++i) run[i] += r[i];
  }
  for (int y = 0; y < h; ++y) {
    if (y + b < h) {
      const std::uint16_t* r = in + (y + b) * inStride;
      for (int i = 0; i < width; ++i) run[i] += r[i];
    }
    const MeanDivide divide = means.At(y);
    std::uint16_t* o = out + y * outStride;
    for (int i = 0; i < width; ++i) o[i] = divide(run[i]);
    if (y - b >= 0) {
      const std::uint16_t* r = in + (y - b) * inStride;
      for (int i = 0; i < width; ++i) run[i] -= r[i];
    }
  }
}

// floor((2 * 257 * p + a) / (2 * a)) by a division in double precision: both
// sides are exact below 2^27, and a quotient that falls short of a whole
// number falls short by at least 1 / (2a), far more than the rounding of the division.
std::uint32_t RoundRatio(std::uint32_t p, std::uint32_t a) {
  const double q = static_cast<double>(2 * 257 * p + a) / static_cast<double>(2 * a);
  return std::min<std::uint32_t>(255, static_cast<std::uint32_t>(q));
}

Color BlurredPixel(const std::uint16_t* s, Color original) {
  if (s[3] == 0) return original;
  return RGB(RoundRatio(s[0], s[3]), RoundRatio(s[1], s[3]), RoundRatio(s[2], s[3])) | (original & 0xFF000000u);
}

// Planes hold per pixel the four values P red, P green, P blue, A.
void BlurFast(const Image& in, Image& out, int radius) {
  const int b = adjust::BoxRadius(radius);
  if (b == 0) {
    out.pixels = in.pixels;
    return;
  }
  const int w = in.width, h = in.height;
  const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(w) * 4;
  // Every value of it is written before it is read: no clearing.
  const auto across = std::make_unique_for_overwrite<std::uint16_t[]>(static_cast<std::size_t>(stride) * h);
  // The filters across, row by row.
  const LineMeans rowMeans(w, b);
  ForRowPieces(h, [&](int y0, int y1) {
    std::vector<std::uint16_t> line(static_cast<std::size_t>(stride)), scratch(line.size());
    for (int y = y0; y < y1; ++y) {
      adjust::WeighRow(in.Row(y), w, line.data());
      std::uint16_t* result = across.get() + y * stride;
      BoxRow(line.data(), scratch.data(), rowMeans);
      BoxRow(scratch.data(), line.data(), rowMeans);
      BoxRow(line.data(), result, rowMeans);
    }
  });
  // Then down, in strips of columns: about two strips a core, at least 16 columns each.
  const LineMeans columnMeans(h, b);
  const int columns = std::max(16, (w + 2 * CoreCount() - 1) / (2 * CoreCount()));
  ParallelFor((w + columns - 1) / columns, [&](int i) {
    const int x0 = i * columns, x1 = std::min(w, x0 + columns), n = 4 * (x1 - x0);
    std::vector<std::uint16_t> one(static_cast<std::size_t>(n) * h), two(one.size());
    std::vector<std::uint32_t> run(static_cast<std::size_t>(n));
    BoxDown(across.get() + 4 * x0, stride, one.data(), n, n, columnMeans, run);
    BoxDown(one.data(), n, two.data(), n, n, columnMeans, run);
    BoxDown(two.data(), n, one.data(), n, n, columnMeans, run);
    for (int y = 0; y < h; ++y) {
      const std::uint16_t* sums = one.data() + static_cast<std::size_t>(y) * n;
      for (int x = x0; x < x1; ++x) out.Row(y)[x] = BlurredPixel(sums + 4 * (x - x0), in.Row(y)[x]);
    }
  });
}

// --- Pixelisation ---------------------------------------------------------------------
// Blocks of n x n pixels from the top-left corner (cut at the layer's edges):
// every pixel of a block takes the block's colour round(P / A), P and A the
// block's sums of alpha * c and of alpha; a block with A = 0 stays as it was.

void PixeliseRows(const Image& in, Image& out, int n, int by0, int by1) {
  for (int by = by0; by < by1; by += n) {
    const int y1 = std::min(in.height, by + n);
    for (int bx = 0; bx < in.width; bx += n) {
      const int x1 = std::min(in.width, bx + n);
      adjust::Sums s{};
      for (int y = by; y < y1; ++y) {
        for (int x = bx; x < x1; ++x) {
          const adjust::Sums p = adjust::Weighted(in.At(x, y));
          for (int c = 0; c < 4; ++c) s.v[c] += p.v[c];
        }
      }
      for (int y = by; y < y1; ++y) {
        for (int x = bx; x < x1; ++x) out.Row(y)[x] = adjust::FromSums(s, in.At(x, y));
      }
    }
  }
}

void PixeliseFast(const Image& in, Image& out, int n) {
  const int blockRows = (in.height + n - 1) / n;
  const int per = std::max(1, 64 / n);  // block rows a piece
  ParallelFor((blockRows + per - 1) / per,
              [&](int i) { PixeliseRows(in, out, n, i * per * n, std::min(in.height, (i + 1) * per * n)); });
}

}  // namespace

namespace adjust {

[[gnu::target_clones("avx2", "default")]] void SaturateRow(int s, const Color* in, Color* out, int n) {
  const std::int32_t amount = 100 + std::clamp(s, -100, 100);
  const auto by100 = [](std::uint32_t x) { return ((x >> 2) * 41944u) >> 20; };
  for (int x = 0; x < n; ++x) {
    const Color p = in[x];
    const auto r = static_cast<std::int32_t>(p & 255u), g = static_cast<std::int32_t>(p >> 8 & 255u),
               b = static_cast<std::int32_t>(p >> 16 & 255u);
    const auto l = static_cast<std::int32_t>(by100(static_cast<std::uint32_t>(30 * r + 59 * g + 11 * b + 50)));
    const auto one = [l, amount, by100](std::int32_t c) {
      const std::int32_t v =
          l + static_cast<std::int32_t>(by100(static_cast<std::uint32_t>((c - l) * amount + 51000))) - 510;
      return static_cast<std::uint32_t>(std::clamp(v, 0, 255));
    };
    out[x] = one(r) | one(g) << 8 | one(b) << 16 | (p & 0xFF000000u);
  }
}

}  // namespace adjust

std::uint32_t AdjustChannel(const Adjustment& a, int channel, std::uint32_t v) {
  switch (a.kind) {
    case AdjustmentKind::kLevel:
      return Level(a, v);
    case AdjustmentKind::kLightContrast:
      return LightContrast(a, v);
    case AdjustmentKind::kColorBalance:
      return ColorBalance(a, channel, v);
    case AdjustmentKind::kNegative:  // Negative: 255 - v.
      return 255 - v;
    default:
      return v;
  }
}

ChannelTables AdjustmentTables(const Adjustment& a) {
  ChannelTables t{};
  for (int c = 0; c < 3; ++c) {
    for (U v = 0; v < 256; ++v) t.table[c][v] = static_cast<std::uint8_t>(AdjustChannel(a, c, v));
  }
  return t;
}

void ApplyAdjustment(const Adjustment& a, const Image& in, Image& out) {
  if (!adjust::Prepare(in, out)) return;
  if (adjust::ChannelWise(a.kind)) {
    const ChannelTables t = AdjustmentTables(a);
    ForRowPieces(in.height, [&](int y0, int y1) {
      for (int y = y0; y < y1; ++y) {
        const Color* from = in.Row(y);
        Color* to = out.Row(y);
        for (int x = 0; x < in.width; ++x) {
          const Color p = from[x];
          to[x] = t.table[0][Red(p)] | t.table[1][Green(p)] << 8 | static_cast<Color>(t.table[2][Blue(p)]) << 16 |
                  (p & 0xFF000000u);
        }
      }
    });
    return;
  }
  switch (a.kind) {
    case AdjustmentKind::kSaturation:
      ForRowPieces(in.height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) adjust::SaturateRow(a.saturation, in.Row(y), out.Row(y), in.width);
      });
      break;
    case AdjustmentKind::kBlur:
      BlurFast(in, out, a.radius);
      break;
    case AdjustmentKind::kPixelise:
      PixeliseFast(in, out, std::clamp(a.block, 1, kMaxPixelBlock));
      break;
    default:
      out.pixels = in.pixels;
      break;
  }
}

}  // namespace colvaro
