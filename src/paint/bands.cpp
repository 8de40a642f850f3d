#include "paint/bands.h"

#include <algorithm>
#include <cmath>

#include "platform/parallel.h"

namespace colvaro {

namespace {

// The band's four sides as lines n . p >= c (n of unit length, pointing in).
struct Sides {
  double nx[4] = {}, ny[4] = {}, c[4] = {};
  double corners[4][2] = {};
  double reach[4][2] = {};  // the corners with every side moved half a pixel out
  bool empty = true;
};

Sides SidesOf(const Band& band) {
  Sides s;
  const double dx = band.bx - band.ax, dy = band.by - band.ay;
  const double length = std::hypot(dx, dy);
  if (!(length > 0.0) || !(band.halfA >= 0.0) || !(band.halfB >= 0.0)) return s;
  const double ux = dx / length, uy = dy / length;  // along
  const double px = -uy, py = ux;                   // across
  const double corners[4][2] = {{band.ax + px * band.halfA, band.ay + py * band.halfA},
                                {band.bx + px * band.halfB, band.by + py * band.halfB},
                                {band.bx - px * band.halfB, band.by - py * band.halfB},
                                {band.ax - px * band.halfA, band.ay - py * band.halfA}};
  for (int i = 0; i < 4; ++i) {
    s.corners[i][0] = corners[i][0];
    s.corners[i][1] = corners[i][1];
  }
  // The ends, square to the segment.
  s.nx[0] = ux, s.ny[0] = uy, s.c[0] = ux * band.ax + uy * band.ay;
  s.nx[1] = -ux, s.ny[1] = -uy, s.c[1] = -(ux * band.bx + uy * band.by);
  // The two long sides, each through its pair of corners, facing in.
  for (int side = 0; side < 2; ++side) {
    const double* p = side == 0 ? corners[0] : corners[2];
    const double* q = side == 0 ? corners[1] : corners[3];
    double ex = q[0] - p[0], ey = q[1] - p[1];
    const double e = std::hypot(ex, ey);
    ex /= e, ey /= e;
    // Turned a quarter towards the inside: the clockwise normal for this corner order.
    double nx = ey, ny = -ex;
    if (nx * px + ny * py > 0.0 && side == 0) nx = -nx, ny = -ny;
    if (nx * px + ny * py < 0.0 && side == 1) nx = -nx, ny = -ny;
    s.nx[2 + side] = nx, s.ny[2 + side] = ny, s.c[2 + side] = nx * p[0] + ny * p[1];
  }
  // Around the figure: end A (0), the side from corner 0 to 1 (2), end B (1), the other side (3).
  const int order[4] = {0, 2, 1, 3};
  for (int i = 0; i < 4; ++i) {
    const int m = order[i], n = order[(i + 1) % 4];
    const double c1 = s.c[m] - 0.5, c2 = s.c[n] - 0.5;
    const double det = s.nx[m] * s.ny[n] - s.ny[m] * s.nx[n];
    s.reach[i][0] = (c1 * s.ny[n] - s.ny[m] * c2) / det;
    s.reach[i][1] = (s.nx[m] * c2 - c1 * s.nx[n]) / det;
  }
  s.empty = false;
  return s;
}

std::uint32_t Coverage(const Sides& s, double x, double y) {
  if (s.empty) return 0;
  double inside = s.nx[0] * x + s.ny[0] * y - s.c[0];
  for (int i = 1; i < 4; ++i) inside = std::min(inside, s.nx[i] * x + s.ny[i] * y - s.c[i]);
  const double cover = std::clamp(inside + 0.5, 0.0, 1.0);
  return static_cast<std::uint32_t>(std::lround(cover * 255.0));
}

// The columns [first, last) of row y whose centres may be covered: those
// near where the centre line of the row crosses the band with each side
// moved half a pixel out (where the coverage is above 0).
std::pair<int, int> RowSpan(const Sides& s, int y) {
  const double yc = y + 0.5;
  double low = 1e300, high = -1e300;
  for (int i = 0; i < 4; ++i) {
    const double* p = s.reach[i];
    const double* q = s.reach[(i + 1) % 4];
    if (p[1] == yc) low = std::min(low, p[0]), high = std::max(high, p[0]);
    if ((p[1] < yc && q[1] > yc) || (p[1] > yc && q[1] < yc)) {
      const double x = p[0] + (q[0] - p[0]) * (yc - p[1]) / (q[1] - p[1]);
      low = std::min(low, x), high = std::max(high, x);
    }
  }
  if (low > high) return {0, 0};
  return {static_cast<int>(std::floor(low)) - 1, static_cast<int>(std::ceil(high)) + 1};
}

bool MakeCanvas(Rect area, Image& out) {
  if (area.Empty()) return false;
  if (!MakeImage(out, area.w, area.h, 32)) return false;
  std::fill(out.pixels.begin(), out.pixels.end(), 0u);
  return true;
}

void Colour(Image& out, Color rgb) {
  for (Color& p : out.pixels) p = (rgb & 0xFFFFFFu) | (p << 24);
}

constexpr int kBandRows = 32;

}  // namespace

std::uint32_t BandCoverage(const Band& band, double x, double y) { return Coverage(SidesOf(band), x, y); }

Rect BandBounds(const Band& band) {
  const Sides s = SidesOf(band);
  if (s.empty) return {};
  double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
  for (const auto& c : s.reach)
    l = std::min(l, c[0]), r = std::max(r, c[0]), t = std::min(t, c[1]), b = std::max(b, c[1]);
  const int x0 = static_cast<int>(std::floor(l)) - 1, y0 = static_cast<int>(std::floor(t)) - 1;
  const int x1 = static_cast<int>(std::ceil(r)) + 1, y1 = static_cast<int>(std::ceil(b)) + 1;
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RenderBands(const std::vector<Band>& bands, Rect area, Color rgb, Image& out) {
  if (!MakeCanvas(area, out)) return false;
  std::vector<Sides> sides;
  std::vector<Rect> boxes;
  for (const Band& band : bands) {
    const Sides s = SidesOf(band);
    if (s.empty) continue;
    sides.push_back(s);
    boxes.push_back(BandBounds(band));
  }
  // Coverage in the alpha's place first (the low byte), coloured at the end.
  const int pieces = (area.h + kBandRows - 1) / kBandRows;
  ParallelFor(pieces, [&](int piece) {
    const int y0 = area.y + piece * kBandRows, y1 = std::min(area.y + area.h, y0 + kBandRows);
    for (std::size_t i = 0; i < sides.size(); ++i) {
      const Rect& box = boxes[i];
      const int from = std::max(y0, box.y), to = std::min(y1, box.y + box.h);
      for (int y = from; y < to; ++y) {
        auto [first, last] = RowSpan(sides[i], y);
        first = std::max(first, area.x), last = std::min(last, area.x + area.w);
        Color* row = out.Row(y - area.y) - area.x;
        for (int x = first; x < last; ++x) row[x] = std::max(row[x], Coverage(sides[i], x + 0.5, y + 0.5));
      }
    }
    for (int y = y0; y < y1; ++y) {
      Color* row = out.Row(y - area.y);
      for (int x = 0; x < area.w; ++x) row[x] = (rgb & 0xFFFFFFu) | (row[x] << 24);
    }
  });
  return true;
}

bool RenderBandsReference(const std::vector<Band>& bands, Rect area, Color rgb, Image& out) {
  if (!MakeCanvas(area, out)) return false;
  for (int y = 0; y < area.h; ++y) {
    for (int x = 0; x < area.w; ++x) {
      std::uint32_t cover = 0;
      for (const Band& band : bands) cover = std::max(cover, BandCoverage(band, area.x + x + 0.5, area.y + y + 0.5));
      out.Row(y)[x] = cover;
    }
  }
  Colour(out, rgb);
  return true;
}

}  // namespace colvaro
