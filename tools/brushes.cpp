// The brush library: numbered pictures whose alpha channel is the brush's
// shape and whose colour channels are black (the program paints the shape in
// the brush colour).
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "generators.h"
#include "noise.h"
#include "picture_writers.h"
#include "raster.h"

namespace colvaro::tools {
namespace {

constexpr float kPi = 3.14159265f;

// Alpha of a hard edge at signed distance `d` (pixels, negative inside): one
// pixel of anti-aliasing.
float EdgeAlpha(float d) { return Clamp01(0.5f - d); }

// Screen-combines `a` into `b`: overlapping marks build up without exceeding 1.
float Screen(float a, float b) { return 1.0f - (1.0f - a) * (1.0f - b); }

AlphaMap Generate(int size, const std::function<float(float x, float y)>& alpha) {
  AlphaMap map(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) map.at(x, y) = Clamp01(alpha(x + 0.5f, y + 0.5f));
  }
  return map;
}

// The radius of a round that wavers by `amount` (fraction of `radius`) along
// its edge; `seed` chooses the waver.
float WaveringRadius(float angle, float radius, float amount, uint32_t seed) {
  // Noise sampled round a circle, so the edge closes without a seam.
  const float n = FractalNoise(2.0f + 1.6f * std::cos(angle), 2.0f + 1.6f * std::sin(angle), seed, 3);
  return radius * (1.0f + amount * (2.0f * n - 1.0f));
}

AlphaMap HardRound() {
  constexpr int kSize = 128;
  const float c = kSize / 2.0f;
  return Generate(kSize, [&](float x, float y) { return EdgeAlpha(std::hypot(x - c, y - c) - 60.0f); });
}

AlphaMap SoftRound() {
  constexpr int kSize = 128;
  const float c = kSize / 2.0f;
  return Generate(kSize, [&](float x, float y) {
    const float t = std::hypot(x - c, y - c) / 62.0f;
    if (t >= 1.0f) return 0.0f;
    // A broad, smooth hill: full strength at the centre, fading to nothing at the rim.
    return 1.0f - SmoothStep(0.0f, 1.0f, t * (0.6f + 0.4f * t));
  });
}

AlphaMap Square() {
  constexpr int kSize = 112;
  const Shape square = RoundRect(8, 8, kSize - 8, kSize - 8, 3);
  return Generate(kSize, [&](float x, float y) { return EdgeAlpha(square(x, y)); });
}

// The start brush: a round with a firm core, a soft wavering rim and a light
// canvas grain, good for blocking in and for blending.
AlphaMap TexturedSoftRound() {
  constexpr int kSize = 192;
  const float c = kSize / 2.0f;
  return Generate(kSize, [&](float x, float y) {
    const float r = std::hypot(x - c, y - c);
    const float radius = WaveringRadius(std::atan2(y - c, x - c), 88.0f, 0.05f, 41);
    const float t = r / radius;
    const float body = 1.0f - SmoothStep(0.62f, 1.0f, t);
    const float grain = FractalNoise(x / 2.5f, y / 2.5f, 4242, 2);
    const float cloud = FractalNoise(x / 20.0f, y / 20.0f, 77, 3);
    return body * (0.86f + 0.08f * grain + 0.1f * cloud);
  });
}

// Chalk: a slightly irregular oval of grain that thins out towards its rim.
AlphaMap Chalk() {
  constexpr int kSize = 160;
  const float c = kSize / 2.0f;
  return Generate(kSize, [&](float x, float y) {
    const float dx = (x - c) / 70.0f, dy = (y - c) / 58.0f;
    const float radius = WaveringRadius(std::atan2(dy, dx), 1.0f, 0.12f, 5);
    const float t = std::hypot(dx, dy) / radius;
    if (t >= 1.0f) return 0.0f;
    const float grain =
        0.65f * FractalNoise(x / 1.7f, y / 1.7f, 901, 2) + 0.35f * FractalNoise(x / 9.0f, y / 9.0f, 902, 3);
    const float threshold = 0.38f + 0.22f * t * t;
    return SmoothStep(threshold, threshold + 0.14f, grain) * (1.0f - SmoothStep(0.85f, 1.0f, t));
  });
}

// Bristles: streaks of varying strength side by side, with dry gaps along them.
AlphaMap Bristle() {
  constexpr int kSize = 200;
  const float c = kSize / 2.0f;
  AlphaMap map(kSize, kSize);
  Prng random(6);
  constexpr int kHairs = 42;
  for (int i = 0; i < kHairs; ++i) {
    const float v = (i + random.Uniform(0.1f, 0.9f)) / kHairs * 2.0f - 1.0f;  // across the brush, -1..1
    const float y0 = c + v * 58.0f;
    const float half_length = 86.0f * std::sqrt(std::max(0.0f, 1.0f - v * v)) * random.Uniform(0.75f, 1.0f);
    const float shift = random.Uniform(-8.0f, 8.0f);
    const float x0 = c - half_length + shift, x1 = c + half_length + shift;
    const float width = random.Uniform(0.7f, 1.5f);
    const float strength = random.Uniform(0.5f, 1.0f);
    const float slope = random.Uniform(-0.03f, 0.03f);
    const uint32_t seed = 1000u + static_cast<uint32_t>(i);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        if (px < x0 - 3 || px > x1 + 3) continue;
        const float centre = y0 + slope * (px - c);
        const float d = std::fabs(py - centre) - width;
        if (d > 1.0f) continue;
        const float along = (px - x0) / (x1 - x0);
        const float taper = SmoothStep(0.0f, 0.12f, along) * (1.0f - SmoothStep(0.8f, 1.0f, along));
        const float dry = SmoothStep(0.12f, 0.38f, FractalNoise(px / 12.0f, 0.0f, seed, 3));
        map.at(x, y) = Screen(map.at(x, y), EdgeAlpha(d) * strength * taper * dry);
      }
    }
  }
  return map;
}

// Spatter: drops of many sizes, thick near the centre and scattered outwards.
AlphaMap Spatter() {
  constexpr int kSize = 192;
  const float c = kSize / 2.0f;
  AlphaMap map(kSize, kSize);
  Prng random(7);
  constexpr int kDrops = 90;
  for (int i = 0; i < kDrops; ++i) {
    const float angle = random.Uniform(0.0f, 2.0f * kPi);
    const float distance = std::min(80.0f, std::fabs(random.Normal()) * 34.0f);
    const float cx = c + distance * std::cos(angle), cy = c + distance * std::sin(angle);
    const float closeness = 1.0f - distance / 80.0f;
    const float radius = std::min(88.0f - distance, random.Uniform(1.2f, 3.0f + 7.0f * closeness * closeness));
    const float strength = random.Uniform(0.7f, 1.0f);
    const int x0 = std::max(0, static_cast<int>(cx - radius - 2)),
              x1 = std::min(kSize - 1, static_cast<int>(cx + radius + 2));
    const int y0 = std::max(0, static_cast<int>(cy - radius - 2)),
              y1 = std::min(kSize - 1, static_cast<int>(cy + radius + 2));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius;
        map.at(x, y) = std::max(map.at(x, y), EdgeAlpha(d) * strength);
      }
    }
  }
  return map;
}

// A leaf on a short stalk, pointing up and to the right, its veins a little lighter.
AlphaMap Leaf() {
  constexpr int kSize = 128;
  // The leaf's axis runs from the base (bx, by) to the tip (tx, ty).
  const float bx = 30, by = 98, tx = 106, ty = 22;
  const float ax = tx - bx, ay = ty - by;
  const float length = std::hypot(ax, ay);
  const float ux = ax / length, uy = ay / length;  // along the axis
  const float nx = -uy, ny = ux;                   // across it
  const float half_length = length / 2, half_width = 25.0f;
  const float bend = (half_length * half_length + half_width * half_width) / (2 * half_width);
  const float mx = (bx + tx) / 2, my = (by + ty) / 2;
  const Shape blade = Intersect(Circle(mx + nx * (bend - half_width), my + ny * (bend - half_width), bend),
                                Circle(mx - nx * (bend - half_width), my - ny * (bend - half_width), bend));
  Shape veins = Segment(bx, by, tx - ux * 6, ty - uy * 6, 0.7f);
  for (int i = 1; i <= 5; ++i) {
    const float s = i / 6.5f;
    const float px = bx + ax * s, py = by + ay * s;
    const float reach = half_width * 0.8f * std::sin(kPi * (s + 0.08f));
    for (const float side : {1.0f, -1.0f}) {
      veins = Union(veins, Segment(px, py, px + ux * reach * 0.9f + side * nx * reach,
                                   py + uy * reach * 0.9f + side * ny * reach, 0.45f));
    }
  }
  const Shape stalk = Segment(bx - ux * 16, by - uy * 16, bx + ux * 4, by + uy * 4, 1.6f);
  return Generate(kSize, [&](float x, float y) {
    const float leaf = EdgeAlpha(blade(x, y));
    const float vein = EdgeAlpha(veins(x, y));
    return std::max(leaf * (1.0f - 0.45f * vein), EdgeAlpha(stalk(x, y)));
  });
}

// Sponge: a round full of pores.
AlphaMap Sponge() {
  constexpr int kSize = 192;
  const float c = kSize / 2.0f;
  return Generate(kSize, [&](float x, float y) {
    const float radius = WaveringRadius(std::atan2(y - c, x - c), 84.0f, 0.06f, 9);
    const float rim = EdgeAlpha(std::hypot(x - c, y - c) - radius);
    const float pores = FractalNoise(x / 4.5f, y / 4.5f, 99, 4, 0.55f);
    return rim * SmoothStep(0.32f, 0.56f, pores);
  });
}

// A flat, chisel-like oval for calligraphic strokes when the rotation is fixed.
AlphaMap Flat() {
  constexpr int kSize = 160;
  const float c = kSize / 2.0f;
  const float angle = -30.0f * kPi / 180.0f;
  const float ca = std::cos(angle), sa = std::sin(angle);
  const Shape oval = Ellipse(0, 0, 70, 16);
  return Generate(kSize, [&](float x, float y) {
    const float u = (x - c) * ca + (y - c) * sa;
    const float v = -(x - c) * sa + (y - c) * ca;
    const float fibres = 0.88f + 0.12f * FractalNoise(u / 9.0f, v / 1.2f, 12, 2);
    return EdgeAlpha(oval(u, v)) * fibres;
  });
}

// Cloud: a soft, lumpy puff for skies, smoke and foliage masses.
AlphaMap Cloud() {
  constexpr int kSize = 192;
  const float c = kSize / 2.0f;
  return Generate(kSize, [&](float x, float y) {
    const float t = std::hypot(x - c, y - c) / 90.0f;
    if (t >= 1.0f) return 0.0f;
    const float falloff = 1.0f - SmoothStep(0.2f, 1.0f, t);
    const float lumps = FractalNoise(x / 18.0f, y / 18.0f, 2024, 5, 0.55f);
    return SmoothStep(0.0f, 0.5f, falloff * (0.4f + lumps) - 0.25f) * falloff * 1.3f;
  });
}

// Grass: a tuft of blades fanning out from the bottom.
AlphaMap Grass() {
  constexpr int kSize = 160;
  AlphaMap map(kSize, kSize);
  Prng random(11);
  constexpr int kBlades = 26;
  for (int i = 0; i < kBlades; ++i) {
    const float root_x = 80.0f + random.Uniform(-26.0f, 26.0f), root_y = 150.0f + random.Uniform(-4.0f, 2.0f);
    const float lean = (root_x - 80.0f) / 26.0f * 0.5f + random.Uniform(-0.35f, 0.35f);
    const float height = random.Uniform(60.0f, 138.0f);
    const float curl = random.Uniform(-0.25f, 0.25f);
    const float base_width = random.Uniform(1.6f, 3.0f);
    constexpr int kSteps = 48;
    float px = root_x, py = root_y;
    for (int s = 1; s <= kSteps; ++s) {
      const float t = static_cast<float>(s) / kSteps;
      const float qx = root_x + height * (lean * t + curl * t * t), qy = root_y - height * t * (1.0f - 0.15f * t * t);
      const Shape piece = Segment(px, py, qx, qy, base_width * (1.0f - t) + 0.3f);
      const int x0 = std::max(0, static_cast<int>(std::min(px, qx) - 5)),
                x1 = std::min(kSize - 1, static_cast<int>(std::max(px, qx) + 5));
      const int y0 = std::max(0, static_cast<int>(std::min(py, qy) - 5)),
                y1 = std::min(kSize - 1, static_cast<int>(std::max(py, qy) + 5));
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) map.at(x, y) = std::max(map.at(x, y), EdgeAlpha(piece(x + 0.5f, y + 0.5f)));
      }
      px = qx;
      py = qy;
    }
  }
  // Clear the outermost pixels so the stamp never shows its square edge.
  for (int i = 0; i < kSize; ++i) {
    map.at(i, 0) = map.at(i, kSize - 1) = map.at(0, i) = map.at(kSize - 1, i) = 0.0f;
  }
  return map;
}

}  // namespace

std::vector<std::string> MakeBrushes(const std::filesystem::path& data) {
  const std::vector<std::function<AlphaMap()>> brushes = {
      HardRound, SoftRound, Square, TexturedSoftRound, Chalk, Bristle, Spatter, Leaf, Sponge, Flat, Cloud, Grass};
  std::vector<std::string> written;
  for (size_t i = 0; i < brushes.size(); ++i) {
    const std::string file = "brush/quillmor/brush" + std::to_string(i + 1) + ".png";
    WritePng(data / file, BlackWithAlpha(brushes[i]()));
    written.push_back(file);
  }
  return written;
}

// A small four-pointed sparkle, turning and pulsing over four frames.
std::vector<std::string> MakeAnimatedBrush(const std::filesystem::path& data) {
  constexpr int kSize = 64;
  constexpr int kFrames = 4;
  const float c = kSize / 2.0f;
  std::vector<std::string> written;
  for (int frame = 0; frame < kFrames; ++frame) {
    const float turn = frame * (kPi / 2.0f) / kFrames;
    const float reach = 27.0f - 3.0f * static_cast<float>(frame % 2);
    Raster picture(kSize, kSize, Rgb(255, 196, 64, 0.0f));
    picture.Paint([&](float x, float y) {
      const float dx = x - c, dy = y - c;
      const float u = dx * std::cos(turn) + dy * std::sin(turn);
      const float v = -dx * std::sin(turn) + dy * std::cos(turn);
      // A star: the distance shrinks along the two axes (|u|^p + |v|^p < 1 with p < 1).
      const float su = std::fabs(u) / reach, sv = std::fabs(v) / reach;
      const float star = std::pow(su, 0.55f) + std::pow(sv, 0.55f);
      const float body = 1.0f - SmoothStep(0.85f, 1.05f, star);
      const float r = std::hypot(dx, dy);
      const float glow = 0.55f * (1.0f - SmoothStep(0.0f, 15.0f, r));
      const float core = 1.0f - SmoothStep(2.0f, 9.0f, r);
      Color color = Mix(Rgb(255, 170, 40), Rgb(255, 250, 225), core);
      color.a = std::max(body, glow);
      return color;
    });
    // Keep the colour under fully transparent pixels, so scaling shows no dark fringe.
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        Color& p = picture.at(x, y);
        if (p.a <= 0.0f) p = Rgb(255, 170, 40, 0.0f);
      }
    }
    const std::string file = "brush/brushAnim1/" + std::to_string(frame + 1) + ".png";
    WritePng(data / file, ToRgba(picture));
    written.push_back(file);
  }
  return written;
}

}  // namespace colvaro::tools
