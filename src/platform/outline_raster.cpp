#include "platform/outline_raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace colvaro {

namespace {

// The light line reaches 1.5 pixels from the path, the dark one 0.5, each
// fading over the next pixel: nothing is drawn 2 pixels away or more.
constexpr double kReach = 2.0;

struct Segment {
  double ax, ay, bx, by;
};

std::vector<Segment> Segments(const std::vector<OverlayPath>& paths) {
  std::vector<Segment> out;
  for (const OverlayPath& path : paths) {
    const std::size_t n = path.points.size();
    if (n == 0) continue;
    if (n == 1) {
      out.push_back({path.points[0].x, path.points[0].y, path.points[0].x, path.points[0].y});
      continue;
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
      out.push_back({path.points[i].x, path.points[i].y, path.points[i + 1].x, path.points[i + 1].y});
    }
    if (path.closed && n > 2)
      out.push_back({path.points[n - 1].x, path.points[n - 1].y, path.points[0].x, path.points[0].y});
  }
  return out;
}

// The squared distance from the centre of pixel (x, y) to the segment.
double SquaredDistance(const Segment& s, int x, int y) {
  const double cx = x + 0.5 - s.ax, cy = y + 0.5 - s.ay;
  const double dx = s.bx - s.ax, dy = s.by - s.ay;
  const double length2 = dx * dx + dy * dy;
  const double t = length2 > 0.0 ? std::clamp((cx * dx + cy * dy) / length2, 0.0, 1.0) : 0.0;
  const double ex = cx - t * dx, ey = cy - t * dy;
  return ex * ex + ey * ey;
}

// The two lines' alphas at a pixel this far (squared) from the path.
void Coverage(double distance2, std::uint8_t& light, std::uint8_t& dark) {
  if (distance2 >= kReach * kReach) {
    light = dark = 0;
    return;
  }
  const double d = std::sqrt(distance2);
  light = static_cast<std::uint8_t>(std::clamp(kReach - d, 0.0, 1.0) * kOutlineLightAlpha + 0.5);
  dark = static_cast<std::uint8_t>(std::clamp(kReach - 1.0 - d, 0.0, 1.0) * kOutlineDarkAlpha + 0.5);
}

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
    const double xa = s.ax + t0 * (s.bx - s.ax), xb = s.ax + t1 * (s.bx - s.ax);
    x0 = std::min(xa, xb);
    x1 = std::max(xa, xb);
  }
  first = static_cast<int>(std::floor(x0 - kReach - 0.5));
  last = static_cast<int>(std::ceil(x1 + kReach - 0.5));
}

}  // namespace

OutlineSprite OutlineSprite::Render(const std::vector<OverlayPath>& paths) {
  OutlineSprite sprite;
  const std::vector<Segment> segments = Segments(paths);
  if (segments.empty()) return sprite;
  // An overlay far off every screen draws nothing rather than a vast sprite.
  constexpr double kFar = 1 << 24;
  double top = segments[0].ay, bottom = top;
  for (const Segment& s : segments) {
    if (!std::isfinite(s.ax) || !std::isfinite(s.ay) || !std::isfinite(s.bx) || !std::isfinite(s.by)) return sprite;
    if (std::max({std::abs(s.ax), std::abs(s.ay), std::abs(s.bx), std::abs(s.by)}) > kFar) return sprite;
    top = std::min({top, s.ay, s.by});
    bottom = std::max({bottom, s.ay, s.by});
  }
  sprite.top_ = static_cast<int>(std::floor(top - kReach - 0.5));
  sprite.bottom_ = static_cast<int>(std::ceil(bottom + kReach - 0.5)) + 1;
  const int rows = sprite.bottom_ - sprite.top_;
  // Which segments reach each row, with their columns.
  struct Reach {
    int segment, first, last;
  };
  std::vector<std::vector<Reach>> byRow(static_cast<std::size_t>(rows));
  for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
    const Segment& s = segments[static_cast<std::size_t>(i)];
    const int y0 = static_cast<int>(std::floor(std::min(s.ay, s.by) - kReach - 0.5));
    const int y1 = static_cast<int>(std::ceil(std::max(s.ay, s.by) + kReach - 0.5));
    for (int y = std::max(y0, sprite.top_); y <= y1 && y < sprite.bottom_; ++y) {
      Reach r{i, 0, 0};
      RowColumns(s, y, r.first, r.last);
      byRow[static_cast<std::size_t>(y - sprite.top_)].push_back(r);
    }
  }
  std::vector<double> nearest;
  sprite.rowStart_.reserve(static_cast<std::size_t>(rows) + 1);
  for (int row = 0; row < rows; ++row) {
    sprite.rowStart_.push_back(static_cast<std::uint32_t>(sprite.runs_.size()));
    std::vector<Reach>& reaches = byRow[static_cast<std::size_t>(row)];
    if (reaches.empty()) continue;
    const int y = sprite.top_ + row;
    std::ranges::sort(reaches, [](const Reach& a, const Reach& b) { return a.first < b.first; });
    std::size_t i = 0;
    while (i < reaches.size()) {
      // The reaches that overlap, as one span of columns.
      const int first = reaches[i].first;
      int last = reaches[i].last;
      std::size_t j = i + 1;
      while (j < reaches.size() && reaches[j].first <= last + 1) last = std::max(last, reaches[j++].last);
      nearest.assign(static_cast<std::size_t>(last - first + 1), kReach * kReach);
      for (std::size_t k = i; k < j; ++k) {
        const Segment& s = segments[static_cast<std::size_t>(reaches[k].segment)];
        for (int x = reaches[k].first; x <= reaches[k].last; ++x) {
          double& d = nearest[static_cast<std::size_t>(x - first)];
          d = std::min(d, SquaredDistance(s, x, y));
        }
      }
      // The covered pixels of the span, as runs.
      for (int x = first; x <= last;) {
        std::uint8_t light = 0, dark = 0;
        Coverage(nearest[static_cast<std::size_t>(x - first)], light, dark);
        if (light == 0 && dark == 0) {
          ++x;
          continue;
        }
        Run run{y, x, 0, static_cast<std::uint32_t>(sprite.light_.size())};
        while (x <= last) {
          Coverage(nearest[static_cast<std::size_t>(x - first)], light, dark);
          if (light == 0 && dark == 0) break;
          sprite.light_.push_back(light);
          sprite.dark_.push_back(dark);
          ++run.length;
          ++x;
        }
        sprite.runs_.push_back(run);
      }
      i = j;
    }
  }
  sprite.rowStart_.push_back(static_cast<std::uint32_t>(sprite.runs_.size()));
  return sprite;
}

Rect OutlineSprite::Bounds(int originX, int originY) const {
  Rect out;
  for (const Run& r : runs_) out = Unite(out, {r.x + originX, r.y + originY, r.length, 1});
  return out;
}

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
      for (int x = x0; x < x1; ++x) {
        const std::size_t c = r.at + static_cast<std::size_t>(x - r.x - originX);
        std::uint32_t& p = line[x - area.x];
        p = OutlinePixel(p, light_[c], dark_[c]);
      }
    }
  }
}

std::vector<Rect> OutlineSprite::Bands(int originX, int originY, int bandRows, int gap) const {
  std::vector<Rect> out;
  std::vector<std::pair<int, int>> spans;  // [x0, x1) of the band's runs
  int band = 0;
  auto flush = [&] {
    if (spans.empty()) return;
    std::ranges::sort(spans);
    int x0 = spans[0].first, x1 = spans[0].second;
    for (std::size_t i = 1; i < spans.size(); ++i) {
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

OutlineCache::Placed OutlineCache::For(const std::vector<OverlayPath>& paths, double scale) {
  const OverlayPath* anchorPath = nullptr;
  for (const OverlayPath& p : paths) {
    if (!p.points.empty()) {
      anchorPath = &p;
      break;
    }
  }
  if (anchorPath == nullptr) return {};
  const double ax = anchorPath->points[0].x * scale, ay = anchorPath->points[0].y * scale;
  if (!std::isfinite(ax) || !std::isfinite(ay) || std::abs(ax) > (1 << 24) || std::abs(ay) > (1 << 24)) return {};
  // The anchor kept to quarters of a pixel: a whole pixel and a phase.
  const long long qx = std::llround(ax * 4.0), qy = std::llround(ay * 4.0);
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
        if (std::abs(a.points[k].x - b.points[k].x) > 1e-6 || std::abs(a.points[k].y - b.points[k].y) > 1e-6) {
          return false;
        }
      }
    }
    return true;
  };
  const auto found = std::ranges::find_if(entries_, same);
  if (found != entries_.end()) {
    std::rotate(entries_.begin(), found, found + 1);
  } else {
    constexpr std::size_t kKept = 24;  // the 16 phases of a turned view's outline, and a few more
    if (entries_.size() >= kKept) entries_.pop_back();
    auto sprite = std::make_shared<const OutlineSprite>(OutlineSprite::Render(shape));
    entries_.insert(entries_.begin(), Entry{std::move(shape), phaseX, phaseY, std::move(sprite)});
  }
  return {entries_.front().sprite, x, y};
}

}  // namespace colvaro
