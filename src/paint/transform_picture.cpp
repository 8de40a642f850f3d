// The resampler of transform_picture.h: rows of the result shared among the
// cores, four channels a vector, the weights of each result pixel worked out
// once for its row of taps and its column of taps, transparent taps skipped
// (they add nothing, so every sum is the one the twin makes).
#include "paint/transform_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "paint/transform_picture_internal.h"
#include "platform/parallel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace colvaro {

using transform_internal::Mitchell;

AffinePoint Map(const Affine& t, AffinePoint p) { return {t.X(p.x, p.y), t.Y(p.x, p.y)}; }

Affine Then(const Affine& first, const Affine& then) { return then.After(first); }

// The inverse is the adjugate divided by the determinant. A determinant that is not finite, or
// smaller than 1e-12 in size, gives nothing, since dividing by it would yield useless
// coefficients.
std::optional<Affine> InverseOf(const Affine& t) {
  const double det = t.xx * t.yy - t.xy * t.yx;
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return std::nullopt;
  Affine i;
  i.xx = t.yy / det;
  i.xy = -t.xy / det;
  i.yx = -t.yx / det;
  i.yy = t.xx / det;
  // The shift is worked out from the linear part just inverted, so these two lines must follow the
  // four above. For x' = 2x + 10, xx becomes 0.5 and x0 becomes -(0.5 * 10) = -5, which takes 10
  // back to 0.
  i.x0 = -(i.xx * t.x0 + i.xy * t.y0);
  i.y0 = -(i.yx * t.x0 + i.yy * t.y0);
  return i;
}

Affine Translation(double dx, double dy) { return {.x0 = dx, .y0 = dy}; }

Affine Scaling(double sx, double sy, double cx, double cy) {
  // The shift keeps (cx, cy) where it is: with sx = 2 and cx = 10, x0 is 10 - 20 = -10, and 10
  // maps to 20 - 10 = 10.
  return {.xx = sx, .yy = sy, .x0 = cx - sx * cx, .y0 = cy - sy * cy};
}

Affine Rotation(double radians, double cx, double cy) {
  const double c = std::cos(radians), s = std::sin(radians);
  // As in Scaling, the shift holds the centre still. A quarter turn about (5, 5) has c = 0 and s =
  // 1, so x0 = 10 and y0 = 0, and (5, 5) maps to (-5 + 10, 5 + 0).
  return {.xx = c, .xy = -s, .yx = s, .yy = c, .x0 = cx - c * cx + s * cy, .y0 = cy - s * cx - c * cy};
}

bool MovesWholePixels(const Affine& t) {
  // The comparison is exact, so a quarter turn built from cos and sin, which leaves a tiny
  // remainder instead of 0, fails here until SnappedToWholePixels has cleaned it.
  const auto unit = [](double v) { return v == 0.0 || v == 1.0 || v == -1.0; };
  if (!unit(t.xx) || !unit(t.xy) || !unit(t.yx) || !unit(t.yy)) return false;
  // Entries of 0 and 1 are not enough: four 1s give 1 - 1 = 0, a map that flattens the plane, and
  // a determinant of size 2 would spread the pixels apart.
  if (std::fabs(t.xx * t.yy - t.xy * t.yx) != 1.0) return false;
  // The 1e9 bound keeps the shift within int range; a NaN shift fails the same comparison.
  return std::fabs(t.x0) < 1e9 && std::fabs(t.y0) < 1e9 && std::floor(t.x0) == t.x0 && std::floor(t.y0) == t.y0;
}

Affine SnappedToWholePixels(const Affine& t) {
  Affine s = t;
  for (double* v : {&s.xx, &s.xy, &s.yx, &s.yy}) {
    const double r = std::round(*v);
    // Each failed test returns the untouched `t`, not the half-rounded `s`, so a map is either
    // snapped completely or not changed at all.
    if (std::fabs(*v - r) > 1e-9 || std::fabs(r) > 1.0) return t;
    *v = r;
  }
  if (std::fabs(s.xx * s.yy - s.xy * s.yx) != 1.0 || std::fabs(t.x0) > 1e9 || std::fabs(t.y0) > 1e9) return t;
  // Once the linear part qualifies, the shift is rounded however far it is from whole: 10.4
  // becomes 10.
  s.x0 = std::round(t.x0);
  s.y0 = std::round(t.y0);
  return s;
}

std::optional<ReachBox> TransformReach(int width, int height, const Affine& t) {
  const std::optional<Affine> inverse = InverseOf(t);
  if (!inverse || width < 1 || height < 1) return std::nullopt;
  double mu = 0.0, mv = 0.0;  // the kernel's reach past the source, in source pixels
  // A whole-pixel copy has no kernel, so its reach is the source rectangle itself. Otherwise the
  // Mitchell kernel extends 2 * widening on each side: at half size the inverse moves 2 source
  // pixels per result pixel, so mu is 4, which is 2 pixels in the result.
  if (!MovesWholePixels(t)) {
    const transform_internal::Widening w = transform_internal::WideningOf(*inverse);
    mu = 2.0 * w.u;
    mv = 2.0 * w.v;
  }
  // The box starts inside out so that the first corner sets all four sides. The four mapped
  // corners are enough, because an affine map of a rectangle has its extremes at corners.
  ReachBox box{1e300, 1e300, -1e300, -1e300};
  for (const AffinePoint corner : {AffinePoint{-mu, -mv}, AffinePoint{width + mu, -mv}, AffinePoint{-mu, height + mv},
                                   AffinePoint{width + mu, height + mv}}) {
    const AffinePoint p = Map(t, corner);
    box.x0 = std::min(box.x0, p.x);
    box.y0 = std::min(box.y0, p.y);
    box.x1 = std::max(box.x1, p.x);
    box.y1 = std::max(box.y1, p.y);
  }
  if (!std::isfinite(box.x0) || !std::isfinite(box.y0) || !std::isfinite(box.x1) || !std::isfinite(box.y1)) {
    return std::nullopt;
  }
  return box;
}

namespace transform_internal {

std::optional<Rect> ResultRect(int width, int height, const Affine& t, const std::optional<Rect>& clip) {
  const std::optional<ReachBox> box = TransformReach(width, height, t);
  if (!box) return std::nullopt;
  // Rounding outward keeps each pixel the box touches, even partly.
  double x0 = std::floor(box->x0), y0 = std::floor(box->y0);
  double x1 = std::ceil(box->x1), y1 = std::ceil(box->y1);
  // The clip is applied before the limits are tested, so a huge enlargement still succeeds when
  // its visible part is small. Its far edges are added as doubles, where x + w cannot overflow an
  // int.
  if (clip) {
    x0 = std::max(x0, static_cast<double>(clip->x));
    y0 = std::max(y0, static_cast<double>(clip->y));
    x1 = std::min(x1, static_cast<double>(clip->x) + clip->w);
    y1 = std::min(y1, static_cast<double>(clip->y) + clip->h);
  }
  const double w = x1 - x0, h = y1 - y0;
  // All limits are checked while the values are still doubles; the casts to int below are only
  // defined for values in range. Two rectangles that do not overlap give a width or height below 1
  // and end here too.
  if (w < 1.0 || h < 1.0 || w > kMaxImageSide || h > kMaxImageSide || w * h * sizeof(Color) > kMaxImageBytes ||
      std::fabs(x0) > 1e9 || std::fabs(y0) > 1e9) {
    return std::nullopt;
  }
  return Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace transform_internal

namespace {

// The taps of one axis for a result pixel: source pixels first .. first +
// count - 1 inside the source, their weights normalised over every tap of
// the kernel (those past the source count as transparent).
void AxisTaps(double coordinate, double widen, int size, std::vector<double>& scratch, std::vector<float>& weights,
              int& first, int& count) {
  // Pixel i has its centre at i + 0.5, so subtracting 0.5 makes the distance to tap i simply i -
  // centre. For coordinate 10.5 and widen 1 the centre is 10 and the taps run from 8 to 12.
  const double centre = coordinate - 0.5;
  const double support = 2.0 * widen;
  const double lo = std::ceil(centre - support), hi = std::floor(centre + support);
  const int taps = static_cast<int>(hi - lo) + 1;
  scratch.resize(std::max(taps, 0));
  double sum = 0.0;
  for (int k = 0; k < taps; ++k) {
    scratch[k] = Mitchell((lo + k - centre) / widen);
    // The sum includes taps outside the source. Normalising over only the taps inside would keep
    // the picture's border fully opaque instead of letting it fade into the transparent
    // surroundings.
    sum += scratch[k];
  }
  const double from = std::max(lo, 0.0), to = std::min(hi, static_cast<double>(size - 1));
  // With count 0, `first` and `weights` hold nothing meaningful, so callers must test count before
  // using them.
  if (taps < 1 || from > to || sum == 0.0) {
    count = 0;
    return;
  }
  first = static_cast<int>(from);
  count = static_cast<int>(to - from) + 1;
  weights.resize(count);
  // `scratch` starts at lo but `weights` starts at the first tap inside the source. For coordinate
  // 0.5 and widen 1, lo is -2 and from is 0, so skip is 2 and the weights cover pixels 0, 1 and 2.
  const int skip = static_cast<int>(from - lo);
  for (int k = 0; k < count; ++k) weights[k] = static_cast<float>(scratch[skip + k] / sum);
}

// The clamp comes before the conversion because the kernel has negative lobes: a sum can fall
// below 0 or exceed 255, and casting a negative float to unsigned is undefined.
std::uint32_t ToChannel(float v) { return static_cast<std::uint32_t>(std::nearbyint(std::clamp(v, 0.0f, 255.0f))); }

Color StoreWeighted(const float* v) {
  const std::uint32_t alpha = ToChannel(v[3]);
  // This return also guards the division below: an alpha that rounds to at least 1 means v[3] is
  // above 0.5. The colour sums carry a factor of alpha, which dividing by v[3] removes.
  if (alpha == 0) return 0;
  Color c = alpha << 24;
  for (int ch = 0; ch < 3; ++ch) c |= ToChannel(v[ch] / v[3]) << (8 * ch);
  return c;
}

// One row of taps: sum of w[k] * (r a, g a, b a, a) of pixels p[0 .. count).
void RowSum(const Color* p, const float* w, int count, bool opaque, float* out) {
#if defined(__SSE2__)
  __m128 acc = _mm_setzero_ps();
  const __m128i zero = _mm_setzero_si128();
  for (int k = 0; k < count; ++k) {
    Color c = p[k];
    if (opaque) c |= 0xFF000000u;
    // Below 0x01000000 the alpha byte is 0. The opaque case must set that byte first, or the
    // pixels of a 24-bit source could be skipped as transparent.
    if (c < 0x01000000u) continue;
    const std::uint32_t a = c >> 24;
    const __m128i bytes = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c)), zero);
    // The fourth lane is multiplied by 1 so that alpha is not squared. The largest product, 255 *
    // 255 = 65025, fits in 16 unsigned bits, and interleaving with zero widens it unsigned, so the
    // signed shorts here do no harm.
    const __m128i scale =
        _mm_set_epi16(0, 0, 0, 0, 1, static_cast<short>(a), static_cast<short>(a), static_cast<short>(a));
    const __m128i products = _mm_unpacklo_epi16(_mm_mullo_epi16(bytes, scale), zero);
    acc = _mm_add_ps(acc, _mm_mul_ps(_mm_set1_ps(w[k]), _mm_cvtepi32_ps(products)));
  }
  _mm_storeu_ps(out, acc);
#else
  float acc[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  for (int k = 0; k < count; ++k) {
    Color c = p[k];
    if (opaque) c |= 0xFF000000u;
    if (c < 0x01000000u) continue;
    const std::uint32_t a = c >> 24;
    for (int ch = 0; ch < 3; ++ch) acc[ch] += w[k] * static_cast<float>(((c >> (8 * ch)) & 255u) * a);
    acc[3] += w[k] * static_cast<float>(a);
  }
  for (int ch = 0; ch < 4; ++ch) out[ch] = acc[ch];
#endif
}

// total += w * row, four channels.
void AddScaled(float* total, float w, const float* row) {
#if defined(__SSE2__)
  _mm_storeu_ps(total, _mm_add_ps(_mm_loadu_ps(total), _mm_mul_ps(_mm_set1_ps(w), _mm_loadu_ps(row))));
#else
  for (int ch = 0; ch < 4; ++ch) total[ch] += w * row[ch];
#endif
}

// A band of `rows` rows begins unless the resampling was stopped; done, it counts.
bool Stopped(const TransformProgress* progress) {
  // Relaxed order is enough because the flag publishes no other data. It is polled at the start of
  // a band, so a band already begun runs to its end.
  return progress != nullptr && progress->stop.load(std::memory_order_relaxed);
}
void Count(TransformProgress* progress, int rows) {
  if (progress != nullptr) progress->rowsDone.fetch_add(rows, std::memory_order_relaxed);
}

void CopyWholePixels(const Image& source, const Affine& inverse, const Rect& r, Image& out, int threads,
                     TransformProgress* progress) {
  const bool opaque = source.depth == 24;
  // The height is rounded up to whole bands: 70 rows make 3 bands, the last with min(70, 96) - 64
  // = 6 rows, which is also what it counts.
  ParallelFor((r.h + 31) / 32,
              [&](int band) {
                if (Stopped(progress)) return;
                for (int y = band * 32; y < std::min(r.h, band * 32 + 32); ++y) {
                  Color* row = out.Row(y);
                  for (int x = 0; x < r.w; ++x) {
                    // Mapping the pixel's centre keeps flips right: for x' = 10 - x, result pixel
                    // 0 goes back from 0.5 to 9.5 and floors to 9, whereas its left edge would
                    // land on 10, outside a source 10 wide.
                    const AffinePoint s = Map(inverse, {r.x + x + 0.5, r.y + y + 0.5});
                    const int i = static_cast<int>(std::floor(s.x)), j = static_cast<int>(std::floor(s.y));
                    Color c = 0;
                    if (i >= 0 && j >= 0 && i < source.width && j < source.height) c = source.At(i, j);
                    if (opaque) c |= 0xFF000000u;
                    row[x] = c;
                  }
                }
                Count(progress, std::min(r.h, band * 32 + 32) - band * 32);
              },
              threads);
}

void Filter(const Image& source, const Affine& inverse, const Rect& r, Image& out, int threads,
            TransformProgress* progress) {
  const bool opaque = source.depth == 24;
  const transform_internal::Widening widen = transform_internal::WideningOf(inverse);
  constexpr int kBand = 8;
  ParallelFor((r.h + kBand - 1) / kBand,
              [&](int band) {
                if (Stopped(progress)) return;
                // These buffers belong to one band, so threads share none of them, and their
                // capacity is reused from pixel to pixel.
                std::vector<double> scratch;
                std::vector<float> wu, wv;
                for (int y = band * kBand; y < std::min(r.h, band * kBand + kBand); ++y) {
                  Color* row = out.Row(y);
                  for (int x = 0; x < r.w; ++x) {
                    const AffinePoint s = Map(inverse, {r.x + x + 0.5, r.y + y + 0.5});
                    int fu = 0, nu = 0, fv = 0, nv = 0;
                    AxisTaps(s.x, widen.u, source.width, scratch, wu, fu, nu);
                    // When the first axis has no taps the second is not worked out; nv keeps its 0
                    // and the pixel becomes transparent below.
                    if (nu > 0) AxisTaps(s.y, widen.v, source.height, scratch, wv, fv, nv);
                    if (nu == 0 || nv == 0) {
                      row[x] = 0;
                      continue;
                    }
                    alignas(16) float total[4] = {0.0f, 0.0f, 0.0f, 0.0f};
                    alignas(16) float sums[4];
                    for (int j = 0; j < nv; ++j) {
                      // No bounds check is needed here, because AxisTaps has already cut both
                      // ranges to the source.
                      RowSum(source.Row(fv + j) + fu, wu.data(), nu, opaque, sums);
                      AddScaled(total, wv[j], sums);
                    }
                    row[x] = StoreWeighted(total);
                  }
                }
                Count(progress, std::min(r.h, band * kBand + kBand) - band * kBand);
              },
              threads);
}

}  // namespace

PlacedPicture TransformPicture(const Image& source, const Affine& t, int threads, const std::optional<Rect>& clip,
                               TransformProgress* progress) {
  // The buffer must hold exactly width * height pixels, since the row pointers used later are not
  // checked against its size.
  if (source.width < 1 || source.height < 1 ||
      source.pixels.size() != static_cast<std::size_t>(source.width) * source.height) {
    return {};
  }
  const std::optional<Affine> inverse = InverseOf(t);
  const std::optional<Rect> r = transform_internal::ResultRect(source.width, source.height, t, clip);
  if (!inverse || !r || Stopped(progress)) return {};
  // The height is stored before any row is counted, so Percent has its total: with 2 passes of 100
  // rows, 50 rows done read as 25.
  if (progress != nullptr) progress->rows.store(r->h, std::memory_order_relaxed);
  try {
    PlacedPicture result;
    result.x = r->x;
    result.y = r->y;
    Image& out = result.picture;
    out.width = r->w;
    out.height = r->h;
    out.depth = 32;
    out.pixels.assign(static_cast<std::size_t>(r->w) * r->h, 0u);
    if (MovesWholePixels(t)) {
      CopyWholePixels(source, *inverse, *r, out, threads, progress);
    } else {
      Filter(source, *inverse, *r, out, threads, progress);
    }
    // Bands that were skipped have left their rows zero, so a stopped result is discarded whole.
    // This includes a stop that arrives after the last band was made.
    if (Stopped(progress)) return {};
    return result;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace colvaro
