#include "document/selection_outline_reference.h"

#include <cstddef>
#include <cstdint>

namespace colvaro {

// Every pixel looked at in turn, each of its four sides tried as the start of
// a path, every edge checked through the coverage itself.
std::vector<OverlayPath> SelectionOutlineReference(const Selection& s) {
  const int w = s.Width(), h = s.Height();
  std::vector<OverlayPath> paths;
  auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && s.At(x, y) >= 128; };
  // Directions E, S, W, N; an edge is a start corner and a direction, the
  // inside on its right.
  static constexpr int kDx[4] = {1, 0, -1, 0}, kDy[4] = {0, 1, 0, -1};
  // The pixel on the right of the edge from corner (vx, vy) going d, and the one on its left.
  auto rightPixel = [](int vx, int vy, int d, int& px, int& py) {
    static constexpr int ox[4] = {0, -1, -1, 0}, oy[4] = {0, 0, -1, -1};
    px = vx + ox[d], py = vy + oy[d];
  };
  auto leftPixel = [](int vx, int vy, int d, int& px, int& py) {
    static constexpr int ox[4] = {0, 0, -1, -1}, oy[4] = {-1, 0, 0, -1};
    px = vx + ox[d], py = vy + oy[d];
  };
  auto boundary = [&](int vx, int vy, int d) {
    int rx, ry, lx, ly;
    rightPixel(vx, vy, d, rx, ry);
    leftPixel(vx, vy, d, lx, ly);
    return in(rx, ry) && !in(lx, ly);
  };
  // Each edge told once: by its right pixel and which of the pixel's sides it is.
  std::vector<std::uint8_t> used(static_cast<std::size_t>(w) * h, 0);
  auto markUsed = [&](int vx, int vy, int d) {
    int px, py;
    rightPixel(vx, vy, d, px, py);
    std::uint8_t& bits = used[static_cast<std::size_t>(py) * w + px];
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << d);
    const bool was = (bits & bit) != 0;
    bits |= bit;
    return was;
  };
  // The corner an edge of pixel (x, y) on side d starts from.
  static constexpr int kStartX[4] = {0, 1, 1, 0}, kStartY[4] = {0, 0, 1, 1};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!in(x, y)) continue;
      for (int d = 0; d < 4; ++d) {
        const int vx0 = x + kStartX[d], vy0 = y + kStartY[d];
        if ((used[static_cast<std::size_t>(y) * w + x] & (1u << d)) != 0 || !boundary(vx0, vy0, d)) continue;
        OverlayPath path;
        path.closed = true;
        int vx = vx0, vy = vy0, dir = d;
        while (!markUsed(vx, vy, dir)) {
          const int nx = vx + kDx[dir], ny = vy + kDy[dir];
          int next = -1;
          for (int turn : {3, 0, 1}) {  // left, straight on, right
            const int nd = (dir + turn) % 4;
            if (boundary(nx, ny, nd)) {
              next = nd;
              break;
            }
          }
          if (next != dir) path.points.push_back({static_cast<double>(nx), static_cast<double>(ny)});
          vx = nx, vy = ny;
          if (next < 0) break;
          dir = next;
        }
        if (path.points.size() >= 2) paths.push_back(std::move(path));
      }
    }
  }
  return paths;
}

}  // namespace colvaro
