// The dab rotation pixel by pixel, as the turn is defined.
#include "paint/rotate_reference.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace colvaro {

namespace {

// Channel 0 is the low byte and channel 3 the top one, the alpha: channel 1 of 0x80402010 is 0x20.
std::uint32_t ChannelOf(Color c, int ch) { return (c >> (8 * ch)) & 255u; }

}  // namespace

bool RotateImageReference(const Image& source, float angle, Image& out) {
  RotationGeometry g;
  // The pixel count must match first, since the lookup below indexes by width and height alone.
  if (source.pixels.size() != static_cast<std::size_t>(source.width) * source.height ||
      !RotationFor(source.width, source.height, angle, g)) {
    return false;
  }
  const int w = source.width, h = source.height, d = g.side;
  // Both buffers zero-filled; the source read as 32-bit values, all four channels.
  std::vector<Color> from(source.pixels.begin(), source.pixels.end());
  std::vector<Color> to(static_cast<std::size_t>(d) * d, 0);
  // Samples do fall outside: a 3 x 4 source gives D = 5, so with cosine 1 and sine 0 column u = 0
  // has sx = 1 - 2 = -1.
  const auto at = [&](int x, int y) -> Color {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return from[static_cast<std::size_t>(y) * w + x];
  };
  for (int v = 0; v < d; ++v) {
    for (int u = 0; u < d; ++u) {
      const RotationSample p = SampleAt(g, u, v);
      const Color c00 = at(p.ix, p.iy), c01 = at(p.ix, p.iy + 1);
      const Color c10 = at(p.ix + 1, p.iy), c11 = at(p.ix + 1, p.iy + 1);
      Color result = 0;
      for (int ch = 0; ch < 4; ++ch) {
        const float sum = WeightedSum(p, static_cast<float>(ChannelOf(c00, ch)), static_cast<float>(ChannelOf(c01, ch)),
                                      static_cast<float>(ChannelOf(c10, ch)), static_cast<float>(ChannelOf(c11, ch)));
        // The rounded value stays within 0..255, so the shift cannot spill into the next channel.
        result |= RoundChannel(sum) << (8 * ch);
      }
      to[static_cast<std::size_t>(v) * d + u] = result;
    }
  }
  Image result;
  result.width = d;
  result.height = d;
  result.depth = 32;
  result.pixels = std::move(to);
  // Assigned last, so a false return leaves out untouched and out may be the source itself.
  out = std::move(result);
  return true;
}

}  // namespace colvaro
