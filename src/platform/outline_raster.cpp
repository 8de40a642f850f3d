/*
 * Turns overlay paths into a light line with a dark one inside it, kept as coverage to blend over
 * pixels. Segments reduces paths to straight chords; Render finds, row by row, the columns each
 * chord can reach, takes the nearest distance at each pixel and keeps the nonzero alphas as runs.
 * Blend applies those runs at an origin, and Bands groups them into rectangles. OutlineCache moves
 * a shape to a quarter-pixel phase, so one sprite serves many positions, and renders again when a
 * clipped sprite misses part of what is shown.
 */
#include "platform/outline_raster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace colvaro {

namespace {

// The light line reaches 1.5 pixels from the path, the dark one 0.5, each
// fading over the next pixel: nothing is drawn 2 pixels away or more.
constexpr double kReach = 2.0;

struct Segment {
  double ax, ay, bx, by;
  double dx = 0.0, dy = 0.0, inverse = 0.0;  // b - a, and 1 / |b - a|^2 (0 for a point)
  Segment(double ax_, double ay_, double bx_, double by_) : ax(ax_), ay(ay_), bx(bx_), by(by_) {
    dx = bx - ax;
    dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    // For a point the 0 makes SquaredDistance settle on t = 0, so the distance is taken to the
    // point itself.
    inverse = length2 > 0.0 ? 1.0 / length2 : 0.0;
  }
};

// Points closer together than a pixel or so along a gentle curve (an
// ellipse's many chords) are joined into longer chords: every point left out
// lies within this distance of the chord that replaces it.
constexpr double kChordTolerance = 0.0625;
// Each longer chord tries its inner points again, so the cap keeps a long straight run from
// costing the square of its length.
constexpr std::size_t kLongestChord = 64;  // points at most

bool WithinChord(const std::vector<OverlayPoint>& p, std::size_t from, std::size_t to) {
  const double dx = p[to].x - p[from].x, dy = p[to].y - p[from].y, length2 = dx * dx + dy * dy;
  for (std::size_t k = from + 1; k < to; ++k) {
    const double ex = p[k].x - p[from].x, ey = p[k].y - p[from].y;
    const double along = ex * dx + ey * dy;
    // The point must lie across the chord's span, and close to its line.
    if (along < 0.0 || along > length2) return false;
    const double across = ex * dy - ey * dx;
    // across is the distance times the chord's length, so squares are compared without a root or
    // division. For a chord from (0, 0) to (4, 0) and a point (2, 0.05), 0.04 is within 0.0625; at
    // (2, 0.1), 0.16 is not.
    if (across * across > kChordTolerance * kChordTolerance * length2) return false;
  }
  return true;
}

std::vector<Segment> Segments(const std::vector<OverlayPath>& paths) {
  std::vector<Segment> out;
  for (const OverlayPath& path : paths) {
    std::vector<OverlayPoint> p = path.points;
    if (p.empty()) continue;
    if (p.size() == 1) {
      out.emplace_back(p[0].x, p[0].y, p[0].x, p[0].y);
      continue;
    }
    // Closing a path of two points would only retrace its one line.
    if (path.closed && p.size() > 2) p.push_back(p[0]);
    // From i the chord grows point by point while it still fits, and the next one starts where it
    // ended, so chords join without a gap.
    for (std::size_t i = 0; i + 1 < p.size();) {
      std::size_t j = i + 1;
      while (j + 1 < p.size() && j + 1 - i < kLongestChord && WithinChord(p, i, j + 1)) ++j;
      out.emplace_back(p[i].x, p[i].y, p[j].x, p[j].y);
      i = j;
    }
  }
  return out;
}

// The squared distance from the centre of pixel (x, y) to the segment.
double SquaredDistance(const Segment& s, int x, int y) {
  const double cx = x + 0.5 - s.ax, cy = y + 0.5 - s.ay;
  const double t = std::clamp((cx * s.dx + cy * s.dy) * s.inverse, 0.0, 1.0);
  const double ex = cx - t * s.dx, ey = cy - t * s.dy;
  return ex * ex + ey * ey;
}

// The two lines' alphas at a pixel this far (squared) from the path, by
// steps of 1/256 of the squared distance (each step's middle).
constexpr int kCoverageSteps = 256;
// Covers squared distances from 0 to just under 4. A pixel 1.75 away has 3.0625, so index 784:
// light is about a quarter of kOutlineLightAlpha and dark is 0.
struct CoverageTable {
  std::uint8_t light[4 * kCoverageSteps], dark[4 * kCoverageSteps];
  CoverageTable() {
    for (int i = 0; i < 4 * kCoverageSteps; ++i) {
      const double d = std::sqrt((i + 0.5) / kCoverageSteps);
      light[i] = static_cast<std::uint8_t>(std::clamp(kReach - d, 0.0, 1.0) * kOutlineLightAlpha + 0.5);
      dark[i] = static_cast<std::uint8_t>(std::clamp(kReach - 1.0 - d, 0.0, 1.0) * kOutlineDarkAlpha + 0.5);
    }
  }
};
const CoverageTable& Table() {
  static const CoverageTable table;
  return table;
}
// The 4 in the table sizes is this square; a longer reach without larger tables would index past
// their end.
static_assert(kReach * kReach == 4.0);

void Coverage(double distance2, std::uint8_t& light, std::uint8_t& dark) {
  // Written as a negated test so that a NaN lands here too, instead of in the cast to int below.
  if (!(distance2 < kReach * kReach)) {
    light = dark = 0;
    return;
  }
  const int i = static_cast<int>(distance2 * kCoverageSteps);
  light = Table().light[i];
  dark = Table().dark[i];
}

// Moves each colour channel towards white by light, then the result towards black by dark, and
// keeps the alpha byte. A channel of 100 with light 128 and dark 64 goes to 178, then to 133.
std::uint32_t OutlinePixel(std::uint32_t p, unsigned light, unsigned dark) {
  std::uint32_t out = p & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    unsigned c = (p >> shift) & 0xFFu;
    c += ((255u - c) * light + 127u) / 255u;
    c -= (c * dark + 127u) / 255u;
    out |= c << shift;
  }
  return out;
}

// OutlinePixel over a span of pixels, in 16-bit steps the compiler can do
// many lanes at a time: (v + 127) / 255 for v = c * alpha within 0..255 * 255
// is (t + (t >> 8)) >> 8 with t = v + 128.
inline std::uint16_t Scale255(std::uint16_t v) {
  const std::uint16_t t = static_cast<std::uint16_t>(v + 128u);
  return static_cast<std::uint16_t>((t + (t >> 8)) >> 8);
}

inline void BlendSpanWith(std::uint32_t* p, const std::uint8_t* light, const std::uint8_t* dark, int n) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t v = p[i];
    const std::uint16_t l = light[i], d = dark[i];
    std::uint32_t out = v & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      std::uint16_t c = static_cast<std::uint16_t>((v >> shift) & 0xFFu);
      c = static_cast<std::uint16_t>(c + Scale255(static_cast<std::uint16_t>((255u - c) * l)));
      c = static_cast<std::uint16_t>(c - Scale255(static_cast<std::uint16_t>(c * d)));
      out |= static_cast<std::uint32_t>(c) << shift;
    }
    p[i] = out;
  }
}

#if defined(__x86_64__) || defined(__i386__)
// The attribute allows AVX2 in this function alone; it may run only after BlendSpan has found the
// processor able to.
__attribute__((target("avx2"))) void BlendSpanAvx2(std::uint32_t* p, const std::uint8_t* light,
                                                   const std::uint8_t* dark, int n) {
  BlendSpanWith(p, light, dark, n);
}
#endif

void BlendSpan(std::uint32_t* p, const std::uint8_t* light, const std::uint8_t* dark, int n) {
#if defined(__x86_64__) || defined(__i386__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return BlendSpanAvx2(p, light, dark, n);
#endif
  BlendSpanWith(p, light, dark, n);
}

// Rounds down for negative a too, given b above 0: -1 by 8 gives -1 where plain division gives 0,
// which would put rows above the origin in band 0.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The columns of row y whose centres may lie within reach of the segment: its
// part between the row's centre less and plus the reach, widened by the reach.
void RowColumns(const Segment& s, int y, int& first, int& last) {
  const double c = y + 0.5;
  double x0 = std::min(s.ax, s.bx), x1 = std::max(s.ax, s.bx);
  if (s.ay != s.by) {
    double t0 = (c - kReach - s.ay) / (s.by - s.ay), t1 = (c + kReach - s.ay) / (s.by - s.ay);
    if (t0 > t1) std::swap(t0, t1);
    t0 = std::clamp(t0, 0.0, 1.0);
    t1 = std::clamp(t1, 0.0, 1.0);
    // For (0, 0) to (10, 10) and row 5, t runs from 0.35 to 0.75 and x from 3.5 to 7.5, so the
    // columns are 1 to 9.
    const double xa = s.ax + t0 * (s.bx - s.ax), xb = s.ax + t1 * (s.bx - s.ax);
    x0 = std::min(xa, xb);
    x1 = std::max(xa, xb);
  }
  first = static_cast<int>(std::floor(x0 - kReach - 0.5));
  last = static_cast<int>(std::ceil(x1 + kReach - 0.5));
}

}  // namespace

// Works in two passes: first the columns each segment can reach in each row, then the alphas of
// each merged span. An empty, non-finite or far-off shape gives a sprite without runs; cut_
// records that the clip trimmed a row or column.
OutlineSprite OutlineSprite::Render(const std::vector<OverlayPath>& paths, const Rect* clip) {
  OutlineSprite sprite;
  const std::vector<Segment> segments = Segments(paths);
  if (segments.empty()) return sprite;
  // An overlay far off every screen draws nothing rather than a vast sprite.
  constexpr double kFar = 1 << 24;
  double top = segments[0].ay, bottom = top;
  for (const Segment& s : segments) {
    // Checked before the casts to int below, which are undefined for values an int cannot hold.
    if (!std::isfinite(s.ax) || !std::isfinite(s.ay) || !std::isfinite(s.bx) || !std::isfinite(s.by)) return sprite;
    if (std::max({std::abs(s.ax), std::abs(s.ay), std::abs(s.bx), std::abs(s.by)}) > kFar) return sprite;
    top = std::min({top, s.ay, s.by});
    bottom = std::max({bottom, s.ay, s.by});
  }
  sprite.top_ = static_cast<int>(std::floor(top - kReach - 0.5));
  sprite.bottom_ = static_cast<int>(std::ceil(bottom + kReach - 0.5)) + 1;
  int left = std::numeric_limits<int>::min(), right = std::numeric_limits<int>::max();  // columns kept
  if (clip != nullptr) {
    sprite.clip_ = *clip;
    const int top = std::max(sprite.top_, clip->y), end = std::min(sprite.bottom_, clip->y + clip->h);
    sprite.cut_ = top != sprite.top_ || end != sprite.bottom_;
    sprite.top_ = top;
    // A clip that misses the shape can leave end above top; this makes it zero rows instead of a
    // negative count.
    sprite.bottom_ = std::max(top, end);
    left = clip->x;
    right = clip->x + clip->w - 1;
  }
  const int rows = sprite.bottom_ - sprite.top_;
  // Which segments reach each row, with their columns, by row and then column.
  struct Reach {
    int row, first, last, segment;
    bool operator<(const Reach& o) const { return row != o.row ? row < o.row : first < o.first; }
  };
  std::vector<Reach> reaches;
  for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
    const Segment& s = segments[static_cast<std::size_t>(i)];
    const int y0 = static_cast<int>(std::floor(std::min(s.ay, s.by) - kReach - 0.5));
    const int y1 = static_cast<int>(std::ceil(std::max(s.ay, s.by) + kReach - 0.5));
    for (int y = std::max(y0, sprite.top_); y <= y1 && y < sprite.bottom_; ++y) {
      Reach r{y - sprite.top_, 0, 0, i};
      RowColumns(s, y, r.first, r.last);
      if (r.first < left || r.last > right) {
        sprite.cut_ = true;
        r.first = std::max(r.first, left);
        r.last = std::min(r.last, right);
        if (r.first > r.last) continue;
      }
      reaches.push_back(r);
    }
  }
  // The merge below relies on this order: rows ascending, and within a row the first columns
  // ascending.
  std::sort(reaches.begin(), reaches.end());
  std::vector<double> nearest;
  std::vector<std::uint8_t> light, dark;
  sprite.rowStart_.reserve(static_cast<std::size_t>(rows) + 1);
  std::size_t i = 0;
  for (int row = 0; row < rows; ++row) {
    // The index of the row's first run, pushed for empty rows too, so that Blend can look up a row
    // directly.
    sprite.rowStart_.push_back(static_cast<std::uint32_t>(sprite.runs_.size()));
    const int y = sprite.top_ + row;
    while (i < reaches.size() && reaches[i].row == row) {
      // The reaches that overlap, as one span of columns.
      const int first = reaches[i].first;
      int last = reaches[i].last;
      std::size_t j = i + 1;
      // Spans that touch are joined as well: columns 3 to 8 and 9 to 12 become 3 to 12. Joining
      // makes each pixel take its nearest segment, rather than be blended once per segment where
      // they cross.
      while (j < reaches.size() && reaches[j].row == row && reaches[j].first <= last + 1) {
        last = std::max(last, reaches[j++].last);
      }
      const std::size_t width = static_cast<std::size_t>(last - first + 1);
      // This is the squared reach, where Coverage gives 0, so a pixel no segment comes near stays
      // out of the runs.
      nearest.assign(width, kReach * kReach);
      for (std::size_t k = i; k < j; ++k) {
        const Segment& s = segments[static_cast<std::size_t>(reaches[k].segment)];
        double* d = nearest.data() - first;
        for (int x = reaches[k].first; x <= reaches[k].last; ++x) d[x] = std::min(d[x], SquaredDistance(s, x, y));
      }
      light.resize(width);
      dark.resize(width);
      for (std::size_t x = 0; x < width; ++x) Coverage(nearest[x], light[x], dark[x]);
      // The covered pixels of the span, as runs.
      for (std::size_t x = 0; x < width;) {
        if (light[x] == 0 && dark[x] == 0) {
          ++x;
          continue;
        }
        const std::size_t start = x;
        while (x < width && (light[x] != 0 || dark[x] != 0)) ++x;
        sprite.runs_.push_back({y, first + static_cast<int>(start), static_cast<int>(x - start),
                                static_cast<std::uint32_t>(sprite.light_.size())});
        sprite.light_.insert(sprite.light_.end(), light.begin() + static_cast<std::ptrdiff_t>(start),
                             light.begin() + static_cast<std::ptrdiff_t>(x));
        sprite.dark_.insert(sprite.dark_.end(), dark.begin() + static_cast<std::ptrdiff_t>(start),
                            dark.begin() + static_cast<std::ptrdiff_t>(x));
      }
      i = j;
    }
  }
  // One more entry, so that the last row also has an end to read.
  sprite.rowStart_.push_back(static_cast<std::uint32_t>(sprite.runs_.size()));
  return sprite;
}

Rect OutlineSprite::Bounds(int originX, int originY) const {
  Rect out;
  for (const Run& r : runs_) out = Unite(out, {r.x + originX, r.y + originY, r.length, 1});
  return out;
}

// pixels points at the top-left of area, and stride counts pixels, not bytes. Rows and runs are
// cut to area before anything is written.
void OutlineSprite::Blend(std::uint32_t* pixels, std::ptrdiff_t stride, const Rect& area, int originX,
                          int originY) const {
  if (runs_.empty() || area.Empty()) return;
  const int firstRow = std::max(area.y - originY, top_), endRow = std::min(area.y + area.h - originY, bottom_);
  for (int row = firstRow; row < endRow; ++row) {
    std::uint32_t* line = pixels + static_cast<std::ptrdiff_t>(row + originY - area.y) * stride;
    const std::size_t from = rowStart_[static_cast<std::size_t>(row - top_)];
    const std::size_t to = rowStart_[static_cast<std::size_t>(row - top_) + 1];
    for (std::size_t i = from; i < to; ++i) {
      const Run& r = runs_[i];
      const int x0 = std::max(r.x + originX, area.x), x1 = std::min(r.x + originX + r.length, area.x + area.w);
      if (x0 >= x1) continue;
      // Skips the coverage of columns cut off on the left: a run at x = 10 with originX = 5 starts
      // at 15, so an area from 18 begins 3 entries in.
      const std::size_t c = r.at + static_cast<std::size_t>(x0 - r.x - originX);
      BlendSpan(line + (x0 - area.x), light_.data() + c, dark_.data() + c, x1 - x0);
    }
  }
}

std::vector<Rect> OutlineSprite::Bands(int originX, int originY, int bandRows, int gap) const {
  if (bandRows <= 0) return {};
  // Moving the sprite sideways or by whole bands only shifts the rectangles, so they are kept per
  // phase: with 8-row bands, originY = -3 has phase 5 and dy = -8.
  const int phase = originY - FloorDiv(originY, bandRows) * bandRows;
  auto kept = std::ranges::find_if(
      keptBands_, [&](const KeptBands& k) { return k.bandRows == bandRows && k.gap == gap && k.phase == phase; });
  if (kept == keptBands_.end()) {
    constexpr std::size_t kKept = 16;  // every phase of 8-row bands, and more
    if (keptBands_.size() >= kKept) keptBands_.pop_back();
    keptBands_.insert(keptBands_.begin(), {bandRows, gap, phase, BandsAt(phase, bandRows, gap)});
  } else {
    std::rotate(keptBands_.begin(), kept, kept + 1);
  }
  std::vector<Rect> out = keptBands_.front().bands;
  const int dy = originY - phase;
  for (Rect& r : out) r.x += originX, r.y += dy;
  return out;
}

std::vector<Rect> OutlineSprite::BandsAt(int originY, int bandRows, int gap) const {
  const int originX = 0;
  std::vector<Rect> out;
  std::vector<std::pair<int, int>> spans;  // [x0, x1) of the band's runs
  int band = 0;
  auto flush = [&] {
    if (spans.empty()) return;
    std::ranges::sort(spans);
    int x0 = spans[0].first, x1 = spans[0].second;
    for (std::size_t i = 1; i < spans.size(); ++i) {
      // With gap = 4, [0, 10) and [13, 20) become one rectangle from 0 to 20.
      if (spans[i].first <= x1 + gap) {
        x1 = std::max(x1, spans[i].second);
        continue;
      }
      out.push_back({x0, band * bandRows, x1 - x0, bandRows});
      x0 = spans[i].first;
      x1 = spans[i].second;
    }
    out.push_back({x0, band * bandRows, x1 - x0, bandRows});
    spans.clear();
  };
  // Render adds runs by rising row, so once the band changes, the one before it is complete.
  for (const Run& r : runs_) {
    const int b = FloorDiv(r.y + originY, bandRows);
    if (b != band) {
      flush();
      band = b;
    }
    spans.emplace_back(r.x + originX, r.x + originX + r.length);
  }
  flush();
  return out;
}

// Tests each pixel of area against each segment, with no reaches, runs or kept sprite. It shares
// Segments and Coverage with Render, so a change in those moves both alike.
void BlendOutlineReference(const std::vector<OverlayPath>& paths, std::uint32_t* pixels, std::ptrdiff_t stride,
                           const Rect& area) {
  const std::vector<Segment> segments = Segments(paths);
  if (segments.empty()) return;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      double nearest = kReach * kReach;
      for (const Segment& s : segments) nearest = std::min(nearest, SquaredDistance(s, x, y));
      std::uint8_t light = 0, dark = 0;
      Coverage(nearest, light, dark);
      std::uint32_t& p = pixels[static_cast<std::ptrdiff_t>(y - area.y) * stride + (x - area.x)];
      if (light != 0 || dark != 0) p = OutlinePixel(p, light, dark);
    }
  }
}

OutlineCache::Placed OutlineCache::For(const std::vector<OverlayPath>& paths, double scale, const Rect* shown,
                                       int margin) {
  const OverlayPath* anchorPath = nullptr;
  for (const OverlayPath& p : paths) {
    if (!p.points.empty()) {
      anchorPath = &p;
      break;
    }
  }
  if (anchorPath == nullptr) return {};
  // The first point of the first path that has any is the anchor; shapes are compared relative to
  // it.
  const double ax = anchorPath->points[0].x * scale, ay = anchorPath->points[0].y * scale;
  // Keeps llround and the int casts below in range.
  if (!std::isfinite(ax) || !std::isfinite(ay) || std::abs(ax) > (1 << 24) || std::abs(ay) > (1 << 24)) return {};
  // The anchor kept to quarters of a pixel: a whole pixel and a phase.
  const long long qx = std::llround(ax * 4.0), qy = std::llround(ay * 4.0);
  // Rounded down, so the phase is 0 to 3 on both sides of zero: ax = -0.3 gives qx = -1, x = -1
  // and phaseX = 3, that is -0.25.
  const int x = static_cast<int>(qx >= 0 ? qx / 4 : -((-qx + 3) / 4));
  const int y = static_cast<int>(qy >= 0 ? qy / 4 : -((-qy + 3) / 4));
  const int phaseX = static_cast<int>(qx - 4LL * x), phaseY = static_cast<int>(qy - 4LL * y);
  std::vector<OverlayPath> shape = paths;
  for (OverlayPath& p : shape) {
    for (OverlayPoint& q : p.points) q = {q.x * scale - ax + phaseX / 4.0, q.y * scale - ay + phaseY / 4.0};
  }
  auto same = [&](const Entry& e) {
    if (e.phaseX != phaseX || e.phaseY != phaseY || e.shape.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
      const OverlayPath &a = e.shape[i], &b = shape[i];
      if (a.closed != b.closed || a.points.size() != b.points.size()) return false;
      for (std::size_t k = 0; k < a.points.size(); ++k) {
        // Subtracting the anchor leaves tiny rounding differences from place to place, so exact
        // equality would miss shapes already rendered.
        if (std::abs(a.points[k].x - b.points[k].x) > 1e-6 || std::abs(a.points[k].y - b.points[k].y) > 1e-6) {
          return false;
        }
      }
    }
    return true;
  };
  // What is shown, in the shape's own pixels.
  Rect seen;
  if (shown != nullptr) seen = {shown->x - x, shown->y - y, shown->w, shown->h};
  // An uncut sprite serves any place; a cut one only while all that is shown lies inside its clip.
  auto covers = [&](const Entry& e) {
    const Rect& c = e.sprite->Clip();
    return !e.sprite->Cut() || (shown != nullptr && seen.x >= c.x && seen.y >= c.y && seen.x + seen.w <= c.x + c.w &&
                                seen.y + seen.h <= c.y + c.h);
  };
  auto found = std::ranges::find_if(entries_, same);
  // A shape seen for the first time (a tool's preview changes with every
  // move) is rendered for what is shown only; seen again (an outline that
  // follows the pointer), with the margin around.
  bool seenBefore = false;
  // The same shape but the wrong part: it is replaced, this time with the margin, so that small
  // moves afterwards can find it covering.
  if (found != entries_.end() && !covers(*found)) {
    entries_.erase(found);  // rendered for another part of the screen
    found = entries_.end();
    seenBefore = true;
  }
  if (found != entries_.end()) {
    std::rotate(entries_.begin(), found, found + 1);
  } else {
    constexpr std::size_t kKept = 24;  // the 16 phases of a turned view's outline, and a few more
    if (entries_.size() >= kKept) entries_.pop_back();
    const int around = seenBefore ? margin : 0;
    const Rect clip{seen.x - around, seen.y - around, seen.w + 2 * around, seen.h + 2 * around};
    auto sprite =
        std::make_shared<const OutlineSprite>(OutlineSprite::Render(shape, shown != nullptr ? &clip : nullptr));
    // Put in front, so the return below reads the right entry in both branches; shape is moved
    // only after Render has used it.
    entries_.insert(entries_.begin(), Entry{std::move(shape), phaseX, phaseY, std::move(sprite)});
  }
  return {entries_.front().sprite, x, y};
}

}  // namespace colvaro
