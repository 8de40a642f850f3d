/*
 * Turns shapes into per-pixel coverage and derives new selections from old ones. A shape function
 * answers one sample row at a time with half-open ranges of sample columns; Sampled passes these
 * to a SampleCounter, which turns the counts of 16 sample rows into one row of coverage. Sample
 * rows are visited strictly downwards, and the polygon code depends on that order. The other
 * operations, such as combining, feathering, growing and the colour fill, work on whole pixels and
 * return a new Selection, leaving their input as it was.
 */
#include "document/selection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <utility>

namespace colvaro {

// Negative sizes become 0. The height is multiplied after the cast, so the product is formed in
// size_t and not in int.
Selection::Selection(int width, int height, std::uint8_t value)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      cover_(static_cast<std::size_t>(width_) * height_, value) {}

Rect Selection::Bounds() const {
  int left = width_, top = height_, right = -1, bottom = -1;
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* row = Row(y);
    int first = 0;
    while (first < width_ && row[first] == 0) ++first;
    if (first == width_) continue;
    // Needs no lower limit: the pixel at `first` is covered, so the walk stops there at the
    // latest.
    int last = width_ - 1;
    while (row[last] == 0) --last;
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = y;
  }
  // `right` is still -1 only when no row had a covered pixel.
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

std::uint8_t CombineCoverage(std::uint8_t a, std::uint8_t b, SelectionMode mode) {
  switch (mode) {
    case SelectionMode::kAdd:
      return std::max(a, b);
    case SelectionMode::kSubtract:
      // With a = 200 and b = 100 the result is min(200, 155) = 155; a fully covered b leaves 0.
      return std::min<std::uint8_t>(a, static_cast<std::uint8_t>(255 - b));
    case SelectionMode::kIntersect:
      return std::min(a, b);
    case SelectionMode::kReplace:
      break;
  }
  return b;
}

Selection Combine(const Selection& old, const Selection& shape, SelectionMode mode) {
  // Selections of different sizes cannot be paired pixel by pixel, so the new shape wins there as
  // in replace mode.
  if (mode == SelectionMode::kReplace || old.Width() != shape.Width() || old.Height() != shape.Height()) return shape;
  Selection out = shape;
  for (int y = 0; y < out.Height(); ++y) {
    const std::uint8_t* a = old.Row(y);
    std::uint8_t* b = out.Row(y);
    for (int x = 0; x < out.Width(); ++x) b[x] = CombineCoverage(a[x], b[x], mode);
  }
  return out;
}

namespace {

constexpr int kS = kSelectionSamples;

double SampleAt(long index) { return (static_cast<double>(index) + 0.5) / kS; }

// The first sample index whose point is at or past `x` (inclusive: `x` <= it)
// or strictly past it, found from a guess and put right by the comparison itself.
long FirstSampleFrom(double x, bool inclusive) {
  auto in = [&](long i) { return inclusive ? x <= SampleAt(i) : x < SampleAt(i); };
  // For x = 1.0 this gives ceil(15.5) = 16, whose point is 1.03125, while column 15 lies at
  // 0.96875. The loops below settle rounding errors and the strict case, where a point exactly on
  // `x` must be passed over.
  const double guess = std::ceil(x * kS - 0.5);
  long i = guess < -1e9 ? -1000000000L : guess > 1e9 ? 1000000000L : static_cast<long>(guess);
  while (in(i - 1)) --i;
  while (!in(i)) ++i;
  return i;
}

// Samples counted by pixel: a sample row adds its spans of sample columns.
class SampleCounter {
 public:
  explicit SampleCounter(int width)
      : width_(width), diff_(static_cast<std::size_t>(width) + 1, 0), direct_(static_cast<std::size_t>(width), 0) {}

  // Sample columns [a, b) of one sample row.
  void AddSpan(long a, long b) {
    a = std::max(a, 0L);
    b = std::min(b, static_cast<long>(width_) * kS);
    if (a >= b) return;
    // `b` is exclusive, so the last pixel is found from b - 1: a span ending at 32 ends in pixel
    // 1, not 2.
    const long pa = a / kS, pb = (b - 1) / kS;
    if (pa == pb) {
      Add(pa, static_cast<int>(b - a));
      return;
    }
    // Span [10, 40) gives pixel 0 its 6 samples and pixel 2 its 8; pixel 1 gets 16 through the
    // pair of differences below, so a long span costs no more than a short one.
    Add(pa, static_cast<int>(kS - a % kS));
    Add(pb, static_cast<int>(b - pb * kS));
    if (pa + 1 < pb) {
      diff_[pa + 1] += kS;
      diff_[pb] -= kS;
    }
  }

  void WriteRow(std::uint8_t* row) {
    int run = 0;
    for (int x = 0; x < width_; ++x) {
      run += diff_[x];
      // All 256 samples give 255 and 128 samples give 128. The spans of one sample row must not
      // overlap: a count of 257 would come to 256 and wrap to 0 in the byte.
      row[x] = static_cast<std::uint8_t>(((run + direct_[x]) * 255 + 128) / 256);
    }
    // The counter is reused, so the next pixel row has to start from zero.
    std::fill(diff_.begin(), diff_.end(), 0);
    std::fill(direct_.begin(), direct_.end(), 0);
  }

 private:
  void Add(long pixel, int n) { direct_[pixel] += n; }
  int width_;
  std::vector<int> diff_;    // whole pixels: +16 where a run starts, -16 past it
  std::vector<int> direct_;  // the samples of the pixels a run begins or ends in
};

// A selection whose every sample row's inside is given by `spans(y, out)`:
// the half-open ranges of sample columns.
template <typename Spans>
Selection Sampled(int width, int height, double top, double bottom, Spans spans) {
  Selection out(width, height);
  if (width <= 0 || height <= 0) return out;
  SampleCounter counter(width);
  std::vector<std::pair<long, long>> ranges;
  // One spare row on either side covers rounding; the span function still decides what is inside.
  // Rows outside the range keep the 0 they were constructed with.
  const int y0 = std::max(0, static_cast<int>(std::floor(top)) - 1);
  const int y1 = std::min(height - 1, static_cast<int>(std::ceil(bottom)) + 1);
  for (int y = y0; y <= y1; ++y) {
    for (int j = 0; j < kS; ++j) {
      ranges.clear();
      spans(SampleAt(static_cast<long>(y) * kS + j), ranges);
      for (const auto& [a, b] : ranges) counter.AddSpan(a, b);
    }
    counter.WriteRow(out.Row(y));
  }
  return out;
}

// At 1e7 pixels a sample index is about 1.6e8, which fits a 32-bit long, and the casts to int in
// Sampled stay in range.
double Clamped(double v) { return std::clamp(v, -1e7, 1e7); }

}  // namespace

Selection RectangleSelection(int width, int height, double x0, double y0, double x1, double y1) {
  x0 = Clamped(x0), x1 = Clamped(x1), y0 = Clamped(y0), y1 = Clamped(y1);
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  // Both ends use the inclusive search, so a sample exactly on x1 is left out and two rectangles
  // sharing an edge never both take it. From 0.5 to 2 the columns are [8, 32).
  const long a = FirstSampleFrom(x0, true), b = FirstSampleFrom(x1, true);
  return Sampled(width, height, y0, y1, [&](double sy, std::vector<std::pair<long, long>>& out) {
    if (y0 <= sy && sy < y1) out.emplace_back(a, b);
  });
}

Selection EllipseSelection(int width, int height, double x0, double y0, double x1, double y1) {
  x0 = Clamped(x0), x1 = Clamped(x1), y0 = Clamped(y0), y1 = Clamped(y1);
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, rx = (x1 - x0) / 2, ry = (y1 - y0) / 2;
  // A box without width or height is an empty selection, which also keeps the divisions by rx and
  // ry below from meeting zero.
  if (rx <= 0 || ry <= 0) return Selection(width, height);
  auto inside = [&](double sx, double sy) {
    const double dx = (sx - cx) / rx, dy = (sy - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
  };
  return Sampled(width, height, y0, y1, [&](double sy, std::vector<std::pair<long, long>>& out) {
    const double dy = (sy - cy) / ry;
    const double t = 1.0 - dy * dy;
    // A row at the very tip can come out slightly negative through rounding; it goes on with a
    // half width of 0 and is left to the exact test.
    if (t < -1e-9) return;
    const double half = rx * std::sqrt(std::max(t, 0.0));
    // The guess from the formula, put right by the test each sample answers.
    long a = FirstSampleFrom(cx - half, true), b = FirstSampleFrom(cx + half, false);
    // Reference column for the limit on how far the next loop may walk left.
    const long mid = FirstSampleFrom(cx, true);
    while (a > mid - 2 * kS * static_cast<long>(rx) - 2 && inside(SampleAt(a - 1), sy)) --a;
    while (a < b && !inside(SampleAt(a), sy)) ++a;
    while (inside(SampleAt(b), sy)) ++b;
    while (b > a && !inside(SampleAt(b - 1), sy)) --b;
    if (a < b) out.emplace_back(a, b);
  });
}

Selection PolygonSelection(int width, int height, const std::vector<SelectionPoint>& points) {
  if (points.size() < 3) return Selection(width, height);
  std::vector<SelectionPoint> p;
  p.reserve(points.size());
  double top = 1e300, bottom = -1e300;
  for (const SelectionPoint& q : points) {
    p.push_back({Clamped(q.x), Clamped(q.y)});
    top = std::min(top, p.back().y);
    bottom = std::max(bottom, p.back().y);
  }
  // The edges by their top, so that a sample row looks only at those it may cross.
  struct Edge {
    double ax, ay, bx, by, top, bottom;
  };
  std::vector<Edge> edges;
  // `j` trails `i` by one and starts at the last point, so the first edge made is the one that
  // closes the polygon.
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    // A horizontal edge never has exactly one end below a sample row, and EdgeCrossingX would
    // divide by zero on it.
    if (p[i].y == p[j].y) continue;
    edges.push_back({p[i].x, p[i].y, p[j].x, p[j].y, std::min(p[i].y, p[j].y), std::max(p[i].y, p[j].y)});
  }
  std::ranges::sort(edges, {}, &Edge::top);
  std::size_t next = 0;
  // These point into `edges`, which must not grow or be reordered from here on.
  std::vector<const Edge*> active;
  std::vector<double> xs;
  // `next` only moves forward and dropped edges do not come back, so this works only while `sy`
  // rises from call to call, as Sampled ensures.
  return Sampled(width, height, top, bottom, [&](double sy, std::vector<std::pair<long, long>>& out) {
    while (next < edges.size() && edges[next].top <= sy) active.push_back(&edges[next++]);
    std::erase_if(active, [&](const Edge* e) { return e->bottom < sy; });
    xs.clear();
    for (const Edge* e : active) {
      // An end exactly on the row counts as not below it. A vertex where the outline passes
      // through is thus counted once, and a peak or dip twice or not at all, which keeps the
      // crossings even in number.
      if ((e->ay > sy) != (e->by > sy)) xs.push_back(EdgeCrossingX(e->ax, e->ay, e->bx, e->by, sy));
    }
    std::ranges::sort(xs);
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      out.emplace_back(FirstSampleFrom(xs[k], true), FirstSampleFrom(xs[k + 1], true));
    }
  });
}

Selection Inverted(const Selection& s) {
  Selection out = s;
  for (int y = 0; y < out.Height(); ++y) {
    std::uint8_t* row = out.Row(y);
    for (int x = 0; x < out.Width(); ++x) row[x] = static_cast<std::uint8_t>(255 - row[x]);
  }
  return out;
}

// A box mean by running sums: `column` holds each column's total over the window's rows, and `sum`
// slides along it, so the work per pixel does not grow with the radius.
Selection Feathered(const Selection& s, int radius) {
  if (radius <= 0 || s.Width() <= 0 || s.Height() <= 0) return s;
  const int w = s.Width(), h = s.Height(), r = radius;
  // The divisor is the full window even at the borders, so with radius 1 the corner of a fully
  // covered document gets 4 * 255 / 9, rounded to 113.
  const std::uint64_t n = static_cast<std::uint64_t>(2 * r + 1) * (2 * r + 1);
  Selection out(w, h);
  std::vector<std::uint32_t> column(static_cast<std::size_t>(w), 0);  // sums of the window's rows
  auto addRow = [&](int y, int sign) {
    if (y < 0 || y >= h) return;
    const std::uint8_t* row = s.Row(y);
    // A negative term wraps in unsigned arithmetic, and the sum still comes out right because a
    // row is subtracted only after it was added.
    for (int x = 0; x < w; ++x) column[x] += static_cast<std::uint32_t>(sign * row[x]);
  };
  // Rows up to r - 1 only: the main loop adds row y + r itself before it uses the sums.
  for (int y = -r; y < r; ++y) addRow(y, 1);
  for (int y = 0; y < h; ++y) {
    addRow(y + r, 1);
    std::uint8_t* to = out.Row(y);
    std::uint64_t sum = 0;
    for (int x = 0; x < std::min(r, w); ++x) sum += column[x];
    for (int x = 0; x < w; ++x) {
      if (x + r < w) sum += column[x + r];
      if (x - r - 1 >= 0) sum -= column[x - r - 1];
      to[x] = static_cast<std::uint8_t>((2 * sum + n) / (2 * n));
    }
    addRow(y - r, -1);
  }
  return out;
}

namespace {

// The largest (or smallest) value in the window [i - r, i + r] of n values a
// `stride` apart; a window reaching past the ends takes 0 as its smallest.
void SlidingExtreme(const std::uint8_t* in, std::uint8_t* out, int n, std::ptrdiff_t stride, int r, bool largest,
                    std::deque<int>& window) {
  // The deque holds indices whose values get strictly worse from front to back, so the front is
  // the extreme. Each index enters once, which makes the pass linear whatever `r` is. Largest of
  // 9, 3, 5 with r = 1: 5 pushes out 3, then 9 leaves the window, giving 9, 9, 5.
  window.clear();
  auto better = [&](std::uint8_t a, std::uint8_t b) { return largest ? a >= b : a <= b; };
  int pushed = 0;
  for (int i = 0; i < n; ++i) {
    const int last = std::min(n - 1, i + r);
    for (; pushed <= last; ++pushed) {
      while (!window.empty() && better(in[pushed * stride], in[window.back() * stride])) window.pop_back();
      window.push_back(pushed);
    }
    while (window.front() < i - r) window.pop_front();
    const bool past = i - r < 0 || i + r >= n;
    out[i * stride] = !largest && past ? 0 : in[window.front() * stride];
  }
}

Selection SquareExtreme(const Selection& s, int r, bool largest) {
  if (r <= 0 || s.Width() <= 0 || s.Height() <= 0) return s;
  const int w = s.Width(), h = s.Height();
  Selection across(w, h), out(w, h);
  std::deque<int> window;
  for (int y = 0; y < h; ++y) SlidingExtreme(s.Row(y), across.Row(y), w, 1, r, largest, window);
  // The extreme over a square is the extreme down the column of the extremes across, so two
  // one-way passes are enough; the stride `w` steps from row to row.
  for (int x = 0; x < w; ++x) SlidingExtreme(across.Row(0) + x, out.Row(0) + x, h, w, r, largest, window);
  return out;
}

}  // namespace

Selection Grown(const Selection& s, int pixels) { return SquareExtreme(s, pixels, true); }
Selection Shrunk(const Selection& s, int pixels) { return SquareExtreme(s, pixels, false); }

Selection SimilarColourSelection(const Image& layer, int x, int y, int tolerance) {
  const int w = layer.width, h = layer.height;
  Selection out(w, h);
  // The pixel count is checked too, since an image may have a size but too few pixels to read.
  if (x < 0 || y < 0 || x >= w || y >= h || layer.pixels.size() < static_cast<std::size_t>(w) * h) return out;
  const Color seed = layer.At(x, y);
  const int t = std::clamp(tolerance, 0, 255);
  // Compares with the starting pixel and not with the neighbour, so a slow gradient cannot carry
  // the fill beyond the tolerance.
  auto similar = [&](Color c) {
    for (int shift = 0; shift < 32; shift += 8) {
      const int d = static_cast<int>((c >> shift) & 255u) - static_cast<int>((seed >> shift) & 255u);
      if (d > t || -d > t) return false;
    }
    return true;
  };
  // Spans: fill a row's run, then look for runs above and below it.
  std::vector<std::pair<int, int>> stack{{x, y}};
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    std::uint8_t* row = out.Row(sy);
    const Color* pixels = layer.Row(sy);
    // The pixel may have been filled from another run since it was pushed. Nonzero coverage
    // doubles as the visited mark, which is what ends the loop.
    if (row[sx] != 0 || !similar(pixels[sx])) continue;
    int left = sx, right = sx;
    while (left > 0 && row[left - 1] == 0 && similar(pixels[left - 1])) --left;
    while (right + 1 < w && row[right + 1] == 0 && similar(pixels[right + 1])) ++right;
    std::fill(row + left, row + right + 1, std::uint8_t{255});
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= h) continue;
      const std::uint8_t* done = out.Row(ny);
      const Color* next = layer.Row(ny);
      bool inRun = false;
      for (int nx = left; nx <= right; ++nx) {
        const bool open = done[nx] == 0 && similar(next[nx]);
        // One entry per open run is enough, as the run is widened in both directions once popped,
        // even past left and right.
        if (open && !inRun) stack.emplace_back(nx, ny);
        inRun = open;
      }
    }
  }
  return out;
}

std::optional<int> ParseSelectionAmount(const std::string& text, int largest) {
  std::size_t a = text.find_first_not_of(" \t");
  if (a == std::string::npos) return std::nullopt;
  const std::size_t b = text.find_last_not_of(" \t") + 1;
  long value = 0;
  const char* first = text.data() + a;
  const char* last = text.data() + b;
  const auto [end, error] = std::from_chars(first, last, value);
  // The number must use up the trimmed text: " 12 " gives 12, while "12px", "1.5" and "+5" give
  // nothing. Overflow arrives as an error, and the range check makes the cast to int fit.
  if (error != std::errc() || end != last || value < 1 || value > largest) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace colvaro
