// The kept scaled shapes of the prepared brush.
#include "paint/dab_shapes.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/resize.h"

namespace colvaro {

namespace {

constexpr std::size_t kBudgetBytes = std::size_t{32} << 20;  // all kept alphas together

struct Shapes {
  int width = 0, height = 0;
  std::vector<Color> alpha;  // the brush's alphas in the top byte, the rest 0
  std::map<std::pair<int, int>, std::vector<std::uint8_t>> scaled;
  std::size_t bytes = 0;
};

Shapes& Kept() {
  static Shapes shapes;
  return shapes;
}

}  // namespace

void ForgetDabShapes() { Kept() = Shapes{}; }

void PrepareDabSizesAhead(bool) {}

bool ScaleDab(const Image& prepared, int w, int h, Image& out) {
  const std::size_t n = prepared.pixels.size();
  if (prepared.depth != 32 || n == 0 || n != static_cast<std::size_t>(prepared.width) * prepared.height) {
    return ResizeImageData(prepared, out, w, h);
  }
  // One colour? The same shape as the kept one? One pass over the brush.
  Shapes& kept = Kept();
  const Color colour = prepared.pixels[0] & 0xFFFFFFu;
  const bool sameSize = kept.width == prepared.width && kept.height == prepared.height && kept.alpha.size() == n;
  Color differs = 0, reshaped = sameSize ? 0u : 1u;
  const Color* pixels = prepared.pixels.data();
  if (sameSize) {
    const Color* alpha = kept.alpha.data();
    for (std::size_t i = 0; i < n; ++i) {
      differs |= (pixels[i] ^ colour) & 0xFFFFFFu;
      reshaped |= (pixels[i] & 0xFF000000u) ^ alpha[i];
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) differs |= (pixels[i] ^ colour) & 0xFFFFFFu;
  }
  if (differs != 0) return ResizeImageData(prepared, out, w, h);
  if (reshaped != 0) {
    kept = Shapes{};
    kept.width = prepared.width;
    kept.height = prepared.height;
    kept.alpha.resize(n);
    for (std::size_t i = 0; i < n; ++i) kept.alpha[i] = pixels[i] & 0xFF000000u;
  }
  const auto found = kept.scaled.find({w, h});
  if (found == kept.scaled.end()) {
    Image scaled;
    if (!ResizeImageData(prepared, scaled, w, h)) return false;
    bool oneColour = scaled.depth == 32;
    for (const Color c : scaled.pixels) oneColour = oneColour && (c & 0xFFFFFFu) == colour;
    if (oneColour) {
      std::vector<std::uint8_t> alpha(scaled.pixels.size());
      for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = static_cast<std::uint8_t>(scaled.pixels[i] >> 24);
      if (kept.bytes + alpha.size() > kBudgetBytes) {
        kept.scaled.clear();
        kept.bytes = 0;
      }
      kept.bytes += alpha.size();
      kept.scaled.emplace(std::pair{w, h}, std::move(alpha));
    }
    out = std::move(scaled);
    return true;
  }
  const std::vector<std::uint8_t>& alpha = found->second;
  out.width = w;
  out.height = h;
  out.depth = 32;
  out.pixels.resize(alpha.size());
  for (std::size_t i = 0; i < alpha.size(); ++i) out.pixels[i] = colour | (Color{alpha[i]} << 24);
  return true;
}

}  // namespace colvaro
