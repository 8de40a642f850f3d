// The marching ants' outline, traced from the selection's pixels as bits: the
// half-covered test is the top bit of a coverage, so eight pixels become eight
// bits with one multiplication; whole words of 64 pixels tell which pixels lie
// on an edge at all, and only those (and only within the half-covered pixels'
// bounds) are looked at as the starts of paths. The paths, their order and
// their corners are those of SelectionOutlineReference.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "document/selection.h"

namespace colvaro {

namespace {

// The top bits of eight coverages (the pixels covered at least half), the
// first pixel's in bit 0. The first pixel goes in the low byte.
inline std::uint64_t HalfCoveredBits8(const std::uint8_t* p) {
  std::uint64_t v;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof v);
  } else {
    v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  }
  // Bit 8i + 7 moves to bit 56 + i; no two products meet, so nothing carries.
  return ((v & 0x8080808080808080ull) * 0x0002040810204081ull) >> 56;
}

// The pixels covered at least half, a bit each, with a clear border one pixel
// wide all round: pixel (x, y) is bit x + 1 of row y + 1, so the neighbours of
// every pixel, those past the document too, are read without a bounds check.
class HalfCovered {
 public:
  explicit HalfCovered(const Selection& s)
      : width_(s.Width()),
        height_(s.Height()),
        words_((width_ + 2 + 63) / 64),
        rows_(static_cast<std::size_t>(height_ + 2) * words_, 0) {
    for (int y = 0; y < height_; ++y) {
      const std::uint8_t* cover = s.Row(y);
      std::uint64_t* out = Row(y);
      bool any = false;
      for (int k = 0; 64 * k < width_; ++k) {
        const int x0 = 64 * k;
        const int n = std::min(64, width_ - x0);
        std::uint64_t bits = 0;
        int i = 0;
        for (; i + 8 <= n; i += 8) bits |= HalfCoveredBits8(cover + x0 + i) << i;
        for (; i < n; ++i) bits |= static_cast<std::uint64_t>(cover[x0 + i] >> 7) << i;
        if (bits == 0) continue;
        any = true;
        out[k] |= bits << 1;
        if (bits >> 63 != 0) out[k + 1] |= 1;
        firstWord_ = std::min(firstWord_, k);
        lastWord_ = std::max(lastWord_, (x0 + 64 - std::countl_zero(bits)) >> 6);
      }
      if (any) {
        top_ = std::min(top_, y);
        bottom_ = y + 1;
      }
    }
  }

  bool In(int x, int y) const {
    const int b = x + 1;
    return ((rows_[static_cast<std::size_t>(y + 1) * words_ + (b >> 6)] >> (b & 63)) & 1u) != 0;
  }
  // Row y's words, for y from -1 to the height.
  const std::uint64_t* Row(int y) const { return rows_.data() + static_cast<std::size_t>(y + 1) * words_; }
  int Words() const { return words_; }
  // The rows [Top, Bottom) and the words [FirstWord, LastWord] that hold every set bit.
  int Top() const { return top_; }
  int Bottom() const { return bottom_; }
  int FirstWord() const { return firstWord_; }
  int LastWord() const { return lastWord_; }

 private:
  std::uint64_t* Row(int y) { return rows_.data() + static_cast<std::size_t>(y + 1) * words_; }
  int width_, height_, words_;
  std::vector<std::uint64_t> rows_;
  int top_ = 0x7FFFFFFF, bottom_ = 0, firstWord_ = 0x7FFFFFFF, lastWord_ = -1;
};

// Which edges a path has taken, a bit per pixel and side, within the bounds.
class UsedEdges {
 public:
  explicit UsedEdges(const HalfCovered& in)
      : top_(in.Top()),
        first_(in.FirstWord()),
        words_(in.LastWord() - in.FirstWord() + 1),
        plane_(static_cast<std::size_t>(in.Bottom() - in.Top()) * words_),
        bits_(4 * plane_, 0) {}
  // Marks side d of pixel (x, y) (a pixel within the bounds) and says whether it was marked already.
  bool Mark(int x, int y, int d) {
    const int b = x + 1;
    std::uint64_t& word =
        bits_[d * plane_ + static_cast<std::size_t>(y - top_) * words_ + static_cast<std::size_t>((b >> 6) - first_)];
    const std::uint64_t bit = std::uint64_t{1} << (b & 63);
    const bool was = (word & bit) != 0;
    word |= bit;
    return was;
  }
  bool Marked(int x, int y, int d) const {
    const int b = x + 1;
    return ((bits_[d * plane_ + static_cast<std::size_t>(y - top_) * words_ +
                   static_cast<std::size_t>((b >> 6) - first_)] >>
             (b & 63)) &
            1u) != 0;
  }

 private:
  int top_, first_, words_;
  std::size_t plane_;
  std::vector<std::uint64_t> bits_;
};

// Directions E, S, W, N; an edge is a start corner and a direction, the
// inside on its right.
constexpr int kDx[4] = {1, 0, -1, 0}, kDy[4] = {0, 1, 0, -1};
// From the edge's start corner to the pixel on its right and to the one on its left.
constexpr int kRightX[4] = {0, -1, -1, 0}, kRightY[4] = {0, 0, -1, -1};
constexpr int kLeftX[4] = {0, 0, -1, -1}, kLeftY[4] = {-1, 0, 0, -1};
// The corner an edge of pixel (x, y) on side d starts from.
constexpr int kStartX[4] = {0, 1, 1, 0}, kStartY[4] = {0, 0, 1, 1};

bool Boundary(const HalfCovered& in, int vx, int vy, int d) {
  return in.In(vx + kRightX[d], vy + kRightY[d]) && !in.In(vx + kLeftX[d], vy + kLeftY[d]);
}

// The path from side d of pixel (x, y): left turns first, then straight on,
// then right, until it comes back to an edge it took; a corner where it turns.
OverlayPath Trace(const HalfCovered& in, UsedEdges& used, int x, int y, int d) {
  OverlayPath path;
  path.closed = true;
  int vx = x + kStartX[d], vy = y + kStartY[d], dir = d;
  while (!used.Mark(vx + kRightX[dir], vy + kRightY[dir], dir)) {
    const int nx = vx + kDx[dir], ny = vy + kDy[dir];
    int next = -1;
    for (int turn : {3, 0, 1}) {
      const int nd = (dir + turn) & 3;
      if (Boundary(in, nx, ny, nd)) {
        next = nd;
        break;
      }
    }
    if (next != dir) path.points.push_back({static_cast<double>(nx), static_cast<double>(ny)});
    vx = nx, vy = ny;
    if (next < 0) break;
    dir = next;
  }
  return path;
}

}  // namespace

std::vector<OverlayPath> SelectionOutline(const Selection& s) {
  std::vector<OverlayPath> paths;
  if (s.Width() <= 0 || s.Height() <= 0) return paths;
  const HalfCovered in(s);
  if (in.Bottom() <= in.Top()) return paths;
  UsedEdges used(in);
  const int words = in.Words();
  for (int y = in.Top(); y < in.Bottom(); ++y) {
    const std::uint64_t *up = in.Row(y - 1), *row = in.Row(y), *down = in.Row(y + 1);
    for (int k = in.FirstWord(); k <= in.LastWord(); ++k) {
      const std::uint64_t left = (row[k] << 1) | (k > 0 ? row[k - 1] >> 63 : 0);
      const std::uint64_t right = (row[k] >> 1) | (k + 1 < words ? row[k + 1] << 63 : 0);
      // The pixels in with a neighbour out across or down: those with an edge.
      std::uint64_t edged = row[k] & ~(up[k] & down[k] & left & right);
      while (edged != 0) {
        const int x = 64 * k + std::countr_zero(edged) - 1;
        edged &= edged - 1;
        for (int d = 0; d < 4; ++d) {
          if (used.Marked(x, y, d) || !Boundary(in, x + kStartX[d], y + kStartY[d], d)) continue;
          OverlayPath path = Trace(in, used, x, y, d);
          if (path.points.size() >= 2) paths.push_back(std::move(path));
        }
      }
    }
  }
  return paths;
}

}  // namespace colvaro
