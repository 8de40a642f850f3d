// A picture like a painting in progress, for the benchmarks: a soft
// sky-to-ground gradient, a few hundred soft round strokes of varied colour and
// opacity, and faint grain. Deterministic, neither noise nor flat.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/image.h"

namespace colvaro::bench {

// `strokeAlpha` above 0 leaves the ground out: a transparent layer with
// strokes of at most that opacity (a layer of a painting); 0 paints an opaque picture.
inline Image PaintedPicture(int w, int h, std::uint32_t seed = 12345, int strokeAlpha = 0) {
  Image image;
  image.width = w;
  image.height = h;
  image.depth = 32;
  image.pixels.resize(static_cast<std::size_t>(w) * h);
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int t = y * 255 / h;
      image.pixels[std::size_t(y) * w + x] =
          strokeAlpha ? RGBA(0, 0, 0, 0) : RGBA(90 + t / 3, 140 + t / 4, 230 - t / 2, 255);
    }
  }
  for (int stroke = 0; stroke < 400; ++stroke) {
    const int cx = static_cast<int>(next() % w), cy = static_cast<int>(next() % h);
    const int r = 8 + static_cast<int>(next() % 90);
    const std::uint32_t cr = next() % 256, cg = next() % 256, cb = next() % 256;
    const int strength = 60 + static_cast<int>(next() % 196);
    for (int y = std::max(0, cy - r); y < std::min(h, cy + r); ++y) {
      for (int x = std::max(0, cx - r); x < std::min(w, cx + r); ++x) {
        const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (d2 >= r * r) continue;
        const int a = strength * (r * r - d2) / (r * r);  // soft edge
        Color& p = image.pixels[std::size_t(y) * w + x];
        if (strokeAlpha) {
          const std::uint32_t layerAlpha =
              std::max<std::uint32_t>(Alpha(p), static_cast<std::uint32_t>(a * strokeAlpha / 255));
          p = RGBA(cr, cg, cb, layerAlpha);
          continue;
        }
        const auto mix = [a](std::uint32_t s, std::uint32_t d) { return (s * a + d * (255 - a)) / 255; };
        p = RGBA(mix(cr, Red(p)), mix(cg, Green(p)), mix(cb, Blue(p)), 255);
      }
    }
  }
  if (!strokeAlpha) {
    for (Color& p : image.pixels) {
      const int g = static_cast<int>(next() % 5) - 2;
      const auto grain = [g](std::uint32_t v) { return static_cast<std::uint32_t>(std::clamp(int(v) + g, 0, 255)); };
      p = RGBA(grain(Red(p)), grain(Green(p)), grain(Blue(p)), Alpha(p));
    }
  }
  return image;
}

}  // namespace colvaro::bench
