// The adjustments done the straightforward way: each pixel from its formula,
// each mean added up and divided plainly, on one thread.
#include "document/adjustments_reference.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "document/adjustments_internal.h"

namespace colvaro {

namespace {

// The Blur's filters (adjustments.cpp), each mean added up and divided plainly, over whole planes.
void BlurReference(const Image& in, Image& out, int radius) {
  // The box radius is a third of the radius rounded up: 3 gives 1, 4 gives 2. Radius 0 gives 0, so
  // no pass runs and the final division returns each colour unchanged.
  const int b = adjust::BoxRadius(radius);
  const int w = in.width, h = in.height;
  const std::size_t count = static_cast<std::size_t>(w) * h;
  std::vector<std::uint16_t> plane(count * 4), next(plane.size());
  for (int y = 0; y < h; ++y) adjust::WeighRow(in.Row(y), w, plane.data() + static_cast<std::size_t>(y) * w * 4);
  // Three passes along the rows, then three down the columns. Each pass rounds to whole numbers,
  // so their order and count affect the resulting bits.
  for (int pass = 0; pass < 6 && b > 0; ++pass) {
    const bool across = pass < 3;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        for (int c = 0; c < 4; ++c) {
          std::uint32_t sum = 0, n = 0;
          for (int d = -b; d <= b; ++d) {
            const int sx = across ? x + d : x, sy = across ? y : y + d;
            // Neighbours outside the image are left out of both sum and count, so edges average
            // fewer pixels. The pixel itself is always inside, which keeps n at least 1.
            if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
            sum += plane[4 * (static_cast<std::size_t>(sy) * w + sx) + c];
            ++n;
          }
          // Adding n / 2 rounds halves up: sum 7 over 2 pixels gives 4.
          next[4 * (static_cast<std::size_t>(y) * w + x) + c] = static_cast<std::uint16_t>((sum + n / 2) / n);
        }
      }
    }
    // The next pass reads what this one wrote, and after the last pass the result is in `plane`.
    plane.swap(next);
  }
  // The colours by plain whole-number division.
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint16_t* v = &plane[4 * i];
    const std::uint32_t a = v[3];
    // P holds alpha * c but A holds 257 * alpha, hence the factor 257. An opaque channel of 100
    // has P = 25500 and A = 65535, which gives 100 again. The planes are rounded separately, so
    // the quotient is capped at 255.
    const auto c = [a](std::uint32_t p) { return std::min<std::uint32_t>(255, (2 * 257 * p + a) / (2 * a)); };
    out.pixels[i] = a == 0 ? in.pixels[i] : RGB(c(v[0]), c(v[1]), c(v[2])) | (in.pixels[i] & 0xFF000000u);
  }
}

void PixeliseReference(const Image& in, Image& out, int n) {
  for (int y = 0; y < in.height; ++y) {
    for (int x = 0; x < in.width; ++x) {
      // Blocks are counted from the top left corner: with n = 5, x = 7 belongs to the block
      // starting at 5. Blocks at the right and bottom edges are cut short.
      const int bx = x / n * n, by = y / n * n;
      adjust::Sums s{};
      for (int yy = by; yy < std::min(in.height, by + n); ++yy) {
        for (int xx = bx; xx < std::min(in.width, bx + n); ++xx) {
          const adjust::Sums p = adjust::Weighted(in.At(xx, yy));
          for (int c = 0; c < 4; ++c) s.v[c] += p.v[c];
        }
      }
      out.Row(y)[x] = adjust::FromSums(s, in.At(x, y));
    }
  }
}

}  // namespace

void ApplyAdjustmentReference(const Adjustment& a, const Image& in, Image& out) {
  if (!adjust::Prepare(in, out)) return;
  if (adjust::ChannelWise(a.kind)) {
    for (std::size_t i = 0; i < in.pixels.size(); ++i) {
      const Color p = in.pixels[i];
      out.pixels[i] = RGB(AdjustChannel(a, 0, Red(p)), AdjustChannel(a, 1, Green(p)), AdjustChannel(a, 2, Blue(p))) |
                      (p & 0xFF000000u);
    }
    return;
  }
  switch (a.kind) {
    case AdjustmentKind::kSaturation:
      for (std::size_t i = 0; i < in.pixels.size(); ++i) out.pixels[i] = adjust::Saturate(a.saturation, in.pixels[i]);
      break;
    case AdjustmentKind::kBlur:
      BlurReference(in, out, a.radius);
      break;
    case AdjustmentKind::kPixelise:
      // The block side is a divisor, so it must be at least 1.
      PixeliseReference(in, out, std::clamp(a.block, 1, kMaxPixelBlock));
      break;
    default:
      out.pixels = in.pixels;
      break;
  }
}

}  // namespace colvaro
