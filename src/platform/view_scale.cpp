#include "platform/view_scale.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace colvaro {

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The source pixels under one output pixel along an axis, with their weights
// (the length of the overlap, in units of 1 / num of a source pixel).
struct Tap {
  int index;
  std::uint32_t weight;
};
struct AxisTaps {
  std::vector<std::size_t> start;  // taps of output i: [start[i], start[i + 1])
  std::vector<Tap> taps;
};

AxisTaps ReduceTaps(std::int64_t first, int count, int sourceSide, const ViewScale& s) {
  AxisTaps a;
  a.start.reserve(static_cast<std::size_t>(count) + 1);
  for (int i = 0; i < count; ++i) {
    a.start.push_back(a.taps.size());
    const std::int64_t lo = (first + i) * s.den, hi = lo + s.den;  // in units of 1 / num
    const std::int64_t from = std::max<std::int64_t>(FloorDiv(lo, s.num), 0);
    const std::int64_t to = std::min<std::int64_t>(FloorDiv(hi - 1, s.num), sourceSide - 1);
    for (std::int64_t k = from; k <= to; ++k) {
      const std::int64_t w = std::min(hi, (k + 1) * s.num) - std::max(lo, k * s.num);
      if (w > 0) a.taps.push_back({static_cast<int>(k), static_cast<std::uint32_t>(w)});
    }
  }
  a.start.push_back(a.taps.size());
  return a;
}

std::uint32_t GridShade(std::uint32_t v) { return (((v >> 1) & 0x7F7F7Fu) + 0x404040u) | (v & 0xFF000000u); }

// The first output pixel of a source pixel along an axis.
bool StartsSourcePixel(std::int64_t x, const ViewScale& s) {
  return x == 0 || FloorDiv(x * s.den, s.num) != FloorDiv((x - 1) * s.den, s.num);
}

void RenderMagnified(const PixelPlane& src, const ViewScale& s, const Rect& area, std::uint32_t* out,
                     std::ptrdiff_t outStride, bool grid, std::uint32_t outside) {
  const std::int64_t wOut = ScaleCeil(src.width, s), hOut = ScaleCeil(src.height, s);
  std::vector<int> column(static_cast<std::size_t>(area.w));
  std::vector<char> columnLine(static_cast<std::size_t>(area.w));
  for (int i = 0; i < area.w; ++i) {
    const std::int64_t x = area.x + i;
    column[i] = x >= 0 && x < wOut ? static_cast<int>(FloorDiv(x * s.den, s.num)) : -1;
    columnLine[i] = grid && StartsSourcePixel(x, s);
  }
  std::int64_t lastSource = -1;  // the source row of the last row written, when it holds no grid line
  for (int j = 0; j < area.h; ++j) {
    const std::int64_t y = area.y + j;
    std::uint32_t* row = out + j * outStride;
    if (y < 0 || y >= hOut) {
      std::fill_n(row, area.w, outside);
      lastSource = -1;
      continue;
    }
    const std::int64_t sourceRow = FloorDiv(y * s.den, s.num);
    const bool rowLine = grid && StartsSourcePixel(y, s);
    if (!rowLine && sourceRow == lastSource) {
      // The next row of the same block: the row above again.
      std::copy_n(row - outStride, area.w, row);
      continue;
    }
    const std::uint32_t* from = src.pixels + sourceRow * src.stride;
    for (int i = 0; i < area.w; ++i) {
      if (column[i] < 0) {
        row[i] = outside;
        continue;
      }
      const std::uint32_t v = from[column[i]];
      row[i] = rowLine || columnLine[i] ? GridShade(v) : v;
    }
    lastSource = rowLine ? -1 : sourceRow;
  }
}

// A whole magnification k without the grid: each source pixel a run of k
// output pixels, and the rows of one block copies of its first row.
void RenderMagnifiedWhole(const PixelPlane& src, std::int64_t k, const Rect& area, std::uint32_t* out,
                          std::ptrdiff_t outStride, std::uint32_t outside) {
  const std::int64_t wOut = src.width * k, hOut = src.height * k;
  // The columns of the area left of the view, in it, and right of it.
  const int left = static_cast<int>(std::clamp<std::int64_t>(-std::int64_t{area.x}, 0, area.w));
  const int right = static_cast<int>(std::clamp<std::int64_t>(wOut - area.x, left, area.w));
  std::int64_t lastSource = -1;  // the source row of the row above, when it shows one
  for (int j = 0; j < area.h; ++j) {
    const std::int64_t y = area.y + j;
    std::uint32_t* row = out + j * outStride;
    if (y < 0 || y >= hOut) {
      std::fill_n(row, area.w, outside);
      lastSource = -1;
      continue;
    }
    const std::int64_t sourceRow = y / k;
    if (sourceRow == lastSource) {
      std::copy_n(row - outStride, area.w, row);
      continue;
    }
    lastSource = sourceRow;
    std::fill_n(row, left, outside);
    const std::uint32_t* from = src.pixels + sourceRow * src.stride;
    // Column x = area.x + left (0 or more) shows source pixel x / k, and x % k
    // of its run lie before the area.
    const std::int64_t x = std::int64_t{area.x} + left;
    if (k == 1) {  // the pixels as they are
      std::copy_n(from + x, right - left, row + left);
      std::fill_n(row + right, area.w - right, outside);
      continue;
    }
    const std::uint32_t* pixel = from + x / k;
    std::int64_t run = k - x % k;
    for (std::uint32_t *o = row + left, *end = row + right; o < end; ++pixel, run = k) {
      const std::uint32_t v = *pixel;
      for (const std::uint32_t* stop = o + std::min<std::int64_t>(run, end - o); o < stop; ++o) *o = v;
    }
    std::fill_n(row + right, area.w - right, outside);
  }
}

// The mean of four pixels per byte, rounded half up: the bytes summed two by
// two in 16-bit halves.
std::uint32_t MeanOfFour(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  const std::uint32_t even = (a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (d & 0x00FF00FFu);
  const std::uint32_t odd =
      ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu) + ((c >> 8) & 0x00FF00FFu) + ((d >> 8) & 0x00FF00FFu);
  const std::uint32_t e = ((even + 0x00020002u) >> 2) & 0x00FF00FFu;
  const std::uint32_t o = ((odd + 0x00020002u) >> 2) & 0x00FF00FFu;
  return e | (o << 8);
}

// MeanOfFour of the 2 x 2 blocks of rows `top` and `bottom` for output
// pixels [first, last); returns how far it got (the rest is left to the caller).
int MeanRowOfBlocks(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t* out, int first, int last) {
  int x = first;
#if defined(__SSE2__)
  // Four output pixels a step: the even and the odd source pixels of each row
  // apart, each byte summed in 16 bits, rounded, shifted and packed again.
  const __m128i zero = _mm_setzero_si128(), two = _mm_set1_epi16(2);
  const auto split = [](const std::uint32_t* row, __m128i& even, __m128i& odd) {
    const __m128i a =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)), _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i b =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4)), _MM_SHUFFLE(3, 1, 2, 0));
    even = _mm_unpacklo_epi64(a, b);
    odd = _mm_unpackhi_epi64(a, b);
  };
  for (; x + 4 <= last; x += 4) {
    __m128i te, to, be, bo;
    split(top + 2 * x, te, to);
    split(bottom + 2 * x, be, bo);
    const auto sum = [&](auto unpack) {
      const __m128i s = _mm_add_epi16(_mm_add_epi16(unpack(te, zero), unpack(to, zero)),
                                      _mm_add_epi16(unpack(be, zero), unpack(bo, zero)));
      return _mm_srli_epi16(_mm_add_epi16(s, two), 2);
    };
    const __m128i low = sum([](__m128i a, __m128i b) { return _mm_unpacklo_epi8(a, b); });
    const __m128i high = sum([](__m128i a, __m128i b) { return _mm_unpackhi_epi8(a, b); });
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
  }
#endif
  for (; x < last; ++x) out[x] = MeanOfFour(top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]);
  return x;
}

// 1 / n: every output pixel the plain mean of an n x n block (fewer at the
// source's edges), as the weighted sum gives it with every weight 1.
void RenderReducedWhole(const PixelPlane& src, std::int64_t n, const Rect& area, std::uint32_t* out,
                        std::ptrdiff_t outStride, std::uint32_t outside) {
  const std::int64_t wOut = (src.width + n - 1) / n, hOut = (src.height + n - 1) / n;
  for (int j = 0; j < area.h; ++j) {
    const std::int64_t y = area.y + j;
    std::uint32_t* row = out + j * outStride;
    if (y < 0 || y >= hOut) {
      std::fill_n(row, area.w, outside);
      continue;
    }
    const std::int64_t y0 = y * n, y1 = std::min<std::int64_t>(y0 + n, src.height);
    int i = 0;
    if (n == 2 && y1 - y0 == 2) {
      // Whole 2 x 2 blocks, the common case of 50 %.
      const std::uint32_t* top = src.pixels + y0 * src.stride;
      const std::uint32_t* bottom = top + src.stride;
      // The output pixels from area.x on (when it is 0 or more) whose block lies wholly in the source.
      if (area.x >= 0) {
        const int whole = static_cast<int>(std::clamp<std::int64_t>(src.width / 2 - area.x, 0, area.w));
        i = MeanRowOfBlocks(top + 2 * std::int64_t{area.x}, bottom + 2 * std::int64_t{area.x}, row, 0, whole);
      }
    }
    for (; i < area.w; ++i) {
      const std::int64_t x = area.x + i;
      if (x < 0 || x >= wOut) {
        row[i] = outside;
        continue;
      }
      const std::int64_t x0 = x * n, x1 = std::min<std::int64_t>(x0 + n, src.width);
      // Bytes 0 and 2 summed in the two halves of `even`, bytes 1 and 3 in
      // `odd`: at most 16 x 16 x 255 each, which a half holds.
      std::uint32_t even = 0, odd = 0;
      for (std::int64_t sy = y0; sy < y1; ++sy) {
        const std::uint32_t* line = src.pixels + sy * src.stride;
        for (std::int64_t sx = x0; sx < x1; ++sx) {
          even += line[sx] & 0x00FF00FFu;
          odd += (line[sx] >> 8) & 0x00FF00FFu;
        }
      }
      const auto total = static_cast<std::uint32_t>((y1 - y0) * (x1 - x0));
      const std::uint32_t sum[4] = {even & 0xFFFFu, odd & 0xFFFFu, even >> 16, odd >> 16};
      std::uint32_t v = 0;
      if ((total & (total - 1)) == 0) {
        // A whole block of 2 x 2, 4 x 4, ...: the division is a shift.
        const int shift = std::countr_zero(total);
        for (int b = 0; b < 4; ++b) v |= ((sum[b] + total / 2) >> shift) << (8 * b);
      } else {
        for (int b = 0; b < 4; ++b) v |= ((sum[b] + total / 2) / total) << (8 * b);
      }
      row[i] = v;
    }
  }
}

void RenderReduced(const PixelPlane& src, const ViewScale& s, const Rect& area, std::uint32_t* out,
                   std::ptrdiff_t outStride, std::uint32_t outside) {
  const std::int64_t wOut = ScaleCeil(src.width, s), hOut = ScaleCeil(src.height, s);
  const AxisTaps cols = ReduceTaps(area.x, area.w, src.width, s);
  const AxisTaps rows = ReduceTaps(area.y, area.h, src.height, s);
  for (int j = 0; j < area.h; ++j) {
    const std::int64_t y = area.y + j;
    std::uint32_t* row = out + j * outStride;
    for (int i = 0; i < area.w; ++i) {
      const std::int64_t x = area.x + i;
      if (x < 0 || y < 0 || x >= wOut || y >= hOut) {
        row[i] = outside;
        continue;
      }
      std::uint64_t sum[4] = {0, 0, 0, 0};
      std::uint64_t total = 0;
      for (std::size_t r = rows.start[j]; r < rows.start[j + 1]; ++r) {
        const Tap ty = rows.taps[r];
        const std::uint32_t* line = src.pixels + static_cast<std::ptrdiff_t>(ty.index) * src.stride;
        std::uint64_t part[4] = {0, 0, 0, 0};
        std::uint64_t width = 0;
        for (std::size_t c = cols.start[i]; c < cols.start[i + 1]; ++c) {
          const Tap tx = cols.taps[c];
          const std::uint32_t v = line[tx.index];
          for (int b = 0; b < 4; ++b) part[b] += std::uint64_t{tx.weight} * ((v >> (8 * b)) & 255u);
          width += tx.weight;
        }
        for (int b = 0; b < 4; ++b) sum[b] += part[b] * ty.weight;
        total += width * ty.weight;
      }
      std::uint32_t v = 0;
      if (total > 0) {
        for (int b = 0; b < 4; ++b) v |= static_cast<std::uint32_t>((sum[b] + total / 2) / total) << (8 * b);
      }
      row[i] = v;
    }
  }
}

}  // namespace

void MeanOfBlocks(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t* out, int count) {
  MeanRowOfBlocks(top, bottom, out, 0, count);
}

ViewScale MakeViewScale(std::int64_t num, std::int64_t den) {
  if (num <= 0 || den <= 0) return {};
  const std::int64_t g = std::gcd(num, den);
  return {num / g, den / g};
}

ViewScale operator*(const ViewScale& a, const ViewScale& b) { return MakeViewScale(a.num * b.num, a.den * b.den); }

ViewScale PixelRatioScale(double ratio) {
  const auto hundredths = static_cast<std::int64_t>(std::llround(ratio * 100.0));
  return hundredths > 0 ? MakeViewScale(hundredths, 100) : ViewScale{};
}

bool Magnifies(const ViewScale& s) { return s.num >= s.den; }
double ScaleValue(const ViewScale& s) { return static_cast<double>(s.num) / static_cast<double>(s.den); }

std::int64_t ScaleFloor(std::int64_t v, const ViewScale& s) { return FloorDiv(v * s.num, s.den); }
std::int64_t ScaleCeil(std::int64_t v, const ViewScale& s) { return -FloorDiv(-v * s.num, s.den); }

Rect ScaleRectOut(const Rect& r, const ViewScale& s) {
  if (r.Empty()) return {};
  const std::int64_t x0 = ScaleFloor(r.x, s), y0 = ScaleFloor(r.y, s);
  const std::int64_t x1 = ScaleCeil(std::int64_t{r.x} + r.w, s), y1 = ScaleCeil(std::int64_t{r.y} + r.h, s);
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

void RenderScaled(const PixelPlane& source, const ViewScale& s, const Rect& area, std::uint32_t* out,
                  std::ptrdiff_t outStride, bool grid, std::uint32_t outside) {
  if (area.Empty() || out == nullptr) return;
  if (source.pixels == nullptr || source.width <= 0 || source.height <= 0) {
    for (int j = 0; j < area.h; ++j) std::fill_n(out + j * outStride, area.w, outside);
    return;
  }
  if (s.den == 1 && !grid) {
    RenderMagnifiedWhole(source, s.num, area, out, outStride, outside);
  } else if (Magnifies(s)) {
    RenderMagnified(source, s, area, out, outStride, grid, outside);
  } else if (s.num == 1 && s.den <= 16) {
    RenderReducedWhole(source, s.den, area, out, outStride, outside);
  } else {
    RenderReduced(source, s, area, out, outStride, outside);
  }
}

}  // namespace colvaro
