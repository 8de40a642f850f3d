// The numbered image store and the rectangle helpers.
#include "platform/image.h"

#include <algorithm>
#include <limits>
#include <map>
#include <new>
#include <utility>

#include "platform/resize.h"

namespace colvaro {

namespace {

// CreateImageAnyNumber searches from here up, so numbers a caller picks below this never meet one
// it hands out.
constexpr ImageNumber kFirstAnyNumber = 1000000;

// Images live in a node-based map: an Image* handed out stays valid until its
// number is freed, and replacing the image under a number reuses the same node.
std::map<ImageNumber, Image>& Store() {
  static std::map<ImageNumber, Image> store;
  return store;
}

bool SizeAllowed(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) return false;
  // At the side limit, 16384 x 16384 x 4 bytes is exactly 2^30, which still passes.
  const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * sizeof(Color);
  return bytes <= kMaxImageBytes;
}

PixelsLeavingHook& LeavingHook() {
  static PixelsLeavingHook hook = nullptr;
  return hook;
}

void Store(ImageNumber n, Image&& image) {
  Image& slot = Store()[n];
  // The hook must see the old pixels before the assignment drops them; a number new to the map has
  // an empty slot here, which PixelsLeaving skips.
  PixelsLeaving(slot);
  slot = std::move(image);
}

}  // namespace

Rect Intersect(const Rect& a, const Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  // The far edges are summed in 64 bits, as x + w can pass the int range. {0, 0, 10, 10} with {5,
  // 5, 10, 10} gives {5, 5, 5, 5}; rectangles that only touch give an empty one.
  const long long x1 = std::min<long long>(static_cast<long long>(a.x) + a.w, static_cast<long long>(b.x) + b.w);
  const long long y1 = std::min<long long>(static_cast<long long>(a.y) + a.h, static_cast<long long>(b.y) + b.h);
  if (a.Empty() || b.Empty() || x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

Rect Unite(const Rect& a, const Rect& b) {
  if (a.Empty()) return b.Empty() ? Rect{} : b;
  if (b.Empty()) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const long long x1 = std::max<long long>(static_cast<long long>(a.x) + a.w, static_cast<long long>(b.x) + b.w);
  const long long y1 = std::max<long long>(static_cast<long long>(a.y) + a.h, static_cast<long long>(b.y) + b.h);
  constexpr long long kMax = std::numeric_limits<int>::max();
  // Two rectangles at opposite ends of the int range can span more than an int holds, so the sides
  // are capped.
  return {x0, y0, static_cast<int>(std::min(x1 - x0, kMax)), static_cast<int>(std::min(y1 - y0, kMax))};
}

// Each colour is weighted by its share of the final alpha. Red 255 with a = 128 over red 0 with
// alpha 128: ws = 32640, wd = 16256, den = 48896, so red is 170 and alpha 191.
Color BlendPixel(Color source, std::uint32_t a, Color target) {
  a = std::min<std::uint32_t>(a, 255);
  if (a == 0) return target;
  const std::uint32_t ad = Alpha(target);
  if (ad == 0) return (source & 0xFFFFFFu) | (a << 24);
  const std::uint32_t wd = ad * (255 - a);
  const std::uint32_t ws = a * 255;
  const std::uint32_t den = ws + wd;
  const std::uint32_t r = (Red(source) * ws + Red(target) * wd) / den;
  const std::uint32_t g = (Green(source) * ws + Green(target) * wd) / den;
  const std::uint32_t b = (Blue(source) * ws + Blue(target) * wd) / den;
  return RGBA(r, g, b, den / 255);
}

Color BlendPixelOpaque(Color source, std::uint32_t a, Color target) {
  a = std::min<std::uint32_t>(a, 255);
  const std::uint32_t r = (Red(source) * a + Red(target) * (255 - a)) / 255;
  const std::uint32_t g = (Green(source) * a + Green(target) * (255 - a)) / 255;
  const std::uint32_t b = (Blue(source) * a + Blue(target) * (255 - a)) / 255;
  // The target's own alpha byte is kept, so a 24-bit pixel stays at 255. A channel of 200 at a =
  // 100 over 50 gives 27750 / 255 = 108.
  return RGB(r, g, b) | (target & 0xFF000000u);
}

bool MakeImage(Image& out, int width, int height, int depth) {
  if ((depth != 24 && depth != 32) || !SizeAllowed(width, height)) return false;
  Image image;
  image.width = width;
  image.height = height;
  image.depth = depth;
  // Black; the alpha byte is 255 both for the opaque black of a 32-bit image and
  // for the colour-only 24-bit image, which keeps it at 255.
  try {
    image.pixels.assign(static_cast<std::size_t>(width) * height, RGBA(0, 0, 0, 255));
  } catch (const std::bad_alloc&) {
    return false;  // a size within the limits that the machine cannot hold: refused like an absurd one
  }
  out = std::move(image);
  return true;
}

bool CreateImage(ImageNumber n, int width, int height, int depth) {
  Image image;
  // Made before the store is touched, so a refused size leaves the image already under n in place.
  if (!MakeImage(image, width, height, depth)) return false;
  Store(n, std::move(image));
  return true;
}

ImageNumber CreateImageAnyNumber(int width, int height, int depth) {
  Image image;
  if (!MakeImage(image, width, height, depth)) return 0;
  ImageNumber n = kFirstAnyNumber;
  auto& store = Store();
  // The map is sorted, so the walk follows consecutive numbers and stops at the first gap: with
  // 1000000, 1000001 and 1000003 taken, n ends at 1000002.
  for (auto it = store.lower_bound(n); it != store.end() && it->first == n; ++it) {
    if (n == std::numeric_limits<ImageNumber>::max()) return 0;
    ++n;
  }
  Store(n, std::move(image));
  return n;
}

bool IsImage(ImageNumber n) { return Store().contains(n); }

void SetPixelsLeavingHook(PixelsLeavingHook hook) { LeavingHook() = hook; }

void PixelsLeaving(Image& leaving) {
  if (LeavingHook() != nullptr && !leaving.pixels.empty()) LeavingHook()(leaving);
}

void FreeImage(ImageNumber n) {
  auto& store = Store();
  const auto it = store.find(n);
  if (it == store.end()) return;
  PixelsLeaving(it->second);
  store.erase(it);
}

void FreeAllImages() {
  // The hook runs inside the walk over the map, so it must not free images itself.
  for (auto& [n, image] : Store()) PixelsLeaving(image);
  Store().clear();
}

bool CopyImage(ImageNumber source, ImageNumber target) {
  const Image* from = GetImage(source);
  if (from == nullptr) return false;
  if (source == target) return true;
  try {
    // If the copy cannot be allocated it throws before Store runs, and the target keeps its old
    // image.
    Image copy = *from;
    Store(target, std::move(copy));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

Image* GetImage(ImageNumber n) {
  auto& store = Store();
  const auto it = store.find(n);
  return it == store.end() ? nullptr : &it->second;
}

bool PutImage(ImageNumber n, Image image) {
  // Row and At index without checks, so the pixel count must match the sides exactly.
  if ((image.depth != 24 && image.depth != 32) || !SizeAllowed(image.width, image.height) ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
    return false;
  }
  if (image.depth == 24) {
    for (Color& c : image.pixels) c |= 0xFF000000u;
  }
  Store(n, std::move(image));
  return true;
}

int ImageWidth(ImageNumber n) {
  const Image* image = GetImage(n);
  return image ? image->width : 0;
}

int ImageHeight(ImageNumber n) {
  const Image* image = GetImage(n);
  return image ? image->height : 0;
}

int ImageDepth(ImageNumber n) {
  const Image* image = GetImage(n);
  return image ? image->depth : 0;
}

bool ResizeImage(ImageNumber n, int width, int height) {
  Image* image = GetImage(n);
  if (image == nullptr) return false;
  Image resized;
  if (!ResizeImageData(*image, resized, width, height)) {
    FreeImage(n);
    return false;
  }
  // The hook may move the old pixels out, so it runs only once the resize has read them. The
  // assignment reuses the map node, so pointers from GetImage still hold.
  PixelsLeaving(*image);
  *image = std::move(resized);
  return true;
}

}  // namespace colvaro
