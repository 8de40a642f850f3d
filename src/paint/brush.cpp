// The prepared brush, the dab image, the rotated dab and the brush preview.
#include "paint/brush.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "paint/brush_images.h"
#include "paint/brush_reference.h"
#include "paint/dab_shapes.h"
#include "paint/rotate.h"
#include "platform/drawing.h"
#include "platform/random.h"
#include "platform/resize.h"

namespace colvaro {

namespace {

// The product is taken in 64 bits, so two large sides cannot overflow an int before the byte limit
// is checked.
bool SideAllowed(int w, int h) {
  return w >= 1 && h >= 1 && w <= kMaxImageSide && h <= kMaxImageSide &&
         std::uint64_t(w) * std::uint64_t(h) * sizeof(Color) <= kMaxImageBytes;
}

// The same from the alphas as bytes: t = a - drop, or 0 below, is a
// saturating subtraction.
void RecolourFromBytesScalar(Color* pixels, const std::uint8_t* shape, std::size_t n, Color rgb, std::uint8_t drop) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t a = shape[i];
    // The comparison guards the unsigned subtraction, which would wrap to a huge value for a below
    // drop. The colour's top byte must already be 0, because the alpha is merged in with an OR.
    pixels[i] = rgb | ((a > drop ? a - drop : 0u) << 24);
  }
}

#if defined(__x86_64__) || defined(__i386__)
// Thirty-two pixels a step.
__attribute__((target("avx2"))) void RecolourFromBytesAvx2(Color* pixels, const std::uint8_t* shape, std::size_t n,
                                                           Color rgb, std::uint8_t drop) {
  const __m256i drops = _mm256_set1_epi8(static_cast<char>(drop));
  const __m256i colour = _mm256_set1_epi32(static_cast<int>(rgb));
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i t = _mm256_subs_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(shape + i)), drops);
    const __m128i low = _mm256_castsi256_si128(t), high = _mm256_extracti128_si256(t, 1);
    // The widening step below reads just the low eight bytes of a part, so the upper halves are
    // shifted down first. The four parts stay in source order and fill pixels i to i + 31.
    const __m128i parts[4] = {low, _mm_srli_si128(low, 8), high, _mm_srli_si128(high, 8)};
    for (int j = 0; j < 4; ++j) {
      const __m256i alpha = _mm256_slli_epi32(_mm256_cvtepu8_epi32(parts[j]), 24);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i + 8 * j), _mm256_or_si256(alpha, colour));
    }
  }
  // The last 0 to 31 pixels go through the scalar form, so nothing is read or written past n.
  RecolourFromBytesScalar(pixels + i, shape + i, n - i, rgb, drop);
}
#endif

void RecolourFromBytes(Color* pixels, const std::uint8_t* shape, std::size_t n, Color colour,
                       std::uint32_t brushAlpha) {
  const Color rgb = colour & 0xFFFFFFu;
  // Opacity is subtracted from the shape rather than multiplied into it. A brush alpha of 155
  // gives a drop of 100: a shape alpha of 180 becomes 80, and one of 90 becomes 0. The min keeps a
  // larger brush alpha from wrapping; it counts as 255.
  const auto drop = static_cast<std::uint8_t>(255u - std::min(brushAlpha, 255u));
#if defined(__x86_64__) || defined(__i386__)
  // The processor is asked once, on the first call, and the answer is kept for later ones.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    RecolourFromBytesAvx2(pixels, shape, n, rgb, drop);
    return;
  }
#endif
  RecolourFromBytesScalar(pixels, shape, n, rgb, drop);
}

// Compares alphas and leaves colours out, because the prepared brush takes its colour from the
// mix. The size test comes first, so the loop can index both arrays with the same i.
bool SameSource(const PreparedShape& shape, const Image& source) {
  if (!shape.valid || shape.sourceWidth != source.width || shape.sourceHeight != source.height ||
      shape.sourceDepth != source.depth || shape.sourceAlpha.size() != source.pixels.size()) {
    return false;
  }
  for (std::size_t i = 0; i < source.pixels.size(); ++i) {
    if (shape.sourceAlpha[i] != Alpha(source.pixels[i])) return false;
  }
  return true;
}

bool RebuildShape(PreparedShape& shape, const Image& source, int w, int h) {
  // Cleared before the scaling, so that a failure leaves a cache SameSource rejects instead of an
  // old shape that looks usable.
  shape.valid = false;
  Image scaled;
  if (!ResizeImageData(source, scaled, w, h)) return false;
  shape.sourceWidth = source.width;
  shape.sourceHeight = source.height;
  shape.sourceDepth = source.depth;
  shape.sourceAlpha.resize(source.pixels.size());
  // The source's own alphas are stored beside the scaled ones: they are the key SameSource checks
  // on the next call.
  for (std::size_t i = 0; i < source.pixels.size(); ++i) shape.sourceAlpha[i] = Alpha(source.pixels[i]);
  shape.width = w;
  shape.height = h;
  shape.alpha.resize(scaled.pixels.size());
  for (std::size_t i = 0; i < scaled.pixels.size(); ++i)
    shape.alpha[i] = static_cast<std::uint8_t>(Alpha(scaled.pixels[i]));
  shape.valid = true;
  return true;
}

// `image` made w x h, 32-bit, reusing its pixel buffer; its content is left to the caller.
void Reshape(Image& image, int w, int h) {
  image.width = w;
  image.height = h;
  image.depth = 32;
  image.pixels.resize(static_cast<std::size_t>(w) * h);
}

ImageNumber StoreRotated(Image&& rotated) {
  // The numbered image is made first and its content then replaced by the move; 0 is passed on
  // when no image could be made.
  const ImageNumber n = CreateImageAnyNumber(rotated.width, rotated.height, 32);
  if (n == 0) return 0;
  *GetImage(n) = std::move(rotated);
  return n;
}

}  // namespace

int DrawStampSize(const StrokeSettings& s) {
  const int m = SmallestStampSize(s);
  // The draw is made before fixedSize is looked at, so a fixed-size stamp uses up a random number
  // too. With a size of 40 and a minimum of 50 %, m is 20 and the draw is Random(20).
  const int r = Random(static_cast<int>(s.brushSize) - m);
  return s.fixedSize ? s.brushSize : m + r;
}

int BrushSide(int size, int percent) {
  const float q = static_cast<float>(size) * static_cast<float>(percent) / 100.0f;
  return Round(q, kRoundNearest);
}

int SmallestStampSize(const StrokeSettings& s) {
  // Rounded up where BrushSide rounds to nearest: 41 at 30 % is 12.3, which gives 13 here and 12
  // there.
  const float q = static_cast<float>(s.brushSize) * static_cast<float>(s.sizeMinPercent) / 100.0f;
  return Round(q, kRoundUp);
}

void BrushAlphaFromLuminance(Image& image) {
  if (image.depth != 24) return;
  for (Color& c : image.pixels) {
    // The weights add up to 1000 and the 500 rounds to nearest, so the result stays within 0..255.
    // Pure red gives (76245 + 500) / 1000 = 76, hence an alpha of 179.
    const std::uint32_t luminance = (299 * Red(c) + 587 * Green(c) + 114 * Blue(c) + 500) / 1000;
    c = (c & 0xFFFFFFu) | ((255u - luminance) << 24);
  }
  // Marks the alpha as real, which also makes a second call leave the image alone.
  image.depth = 32;
}

// --- PrepareBrush ---------------------------------------------------------------

void SetBrushSource(BrushEngine& engine, const Image* picture) {
  // The cached shape is not touched here. PrepareBrush compares the alphas itself, so handing over
  // an equal picture again costs no new scaling.
  if (picture == nullptr) {
    engine.source = Image();
  } else {
    engine.source = *picture;
  }
}

void PrepareBrush(BrushEngine& engine, const StrokeSettings& s) {
  ++engine.preparedCount;
  const Image& source = engine.source;
  const int w = BrushSide(s.brushSize, s.brushWidthPercent);
  const int h = BrushSide(s.brushSize, s.brushHeightPercent);
  // The cached path below needs a picture and sides within the limits; other cases are left to
  // PrepareBrushReference, as is a failed scaling.
  if (!HasPicture(source) || !SideAllowed(w, h)) {
    PrepareBrushReference(engine, s);
    return;
  }
  PreparedShape& shape = engine.shape;
  // Scaling is repeated only when the source's alpha or the sides differ. A change of colour or
  // opacity costs just the recolouring pass.
  if (!SameSource(shape, source) || shape.width != w || shape.height != h) {
    if (!RebuildShape(shape, source, w, h)) {
      PrepareBrushReference(engine, s);
      return;
    }
  }
  // Reshape leaves old pixels in the buffer, which is fine because the recolouring overwrites all
  // w * h of them.
  Reshape(engine.prepared, w, h);
  RecolourFromBytes(engine.prepared.pixels.data(), shape.alpha.data(), shape.alpha.size(), engine.mixedColor,
                    s.brushAlpha);
}

// --- ResizeBrush ------------------------------------------------------------------

void ResizeBrush(BrushEngine& engine, const StrokeSettings& s) { ResizeBrushTo(engine, s, DrawStampSize(s)); }

void ResizeBrushTo(BrushEngine& engine, const StrokeSettings& s, int d) {
  const Image& prepared = engine.prepared;
  Image& dab = engine.dab;
  // Without a prepared brush the dab is emptied, so no stamp from an earlier brush is left in it.
  if (!HasPicture(prepared)) {
    dab = Image();
    return;
  }
  const int w = BrushSide(d, s.brushWidthPercent), h = BrushSide(d, s.brushHeightPercent);
  if (w == prepared.width && h == prepared.height) {
    // Resizing to the present size changes nothing: the dab is a copy.
    dab.width = prepared.width;
    dab.height = prepared.height;
    dab.depth = prepared.depth;
    // assign copies into the vector the dab already owns, so repeated stamps of one size need no
    // new allocation.
    dab.pixels.assign(prepared.pixels.begin(), prepared.pixels.end());
    return;
  }
  // Another size: the scaled brush, into the dab's own buffer.
  if (!ScaleDab(prepared, w, h, dab)) dab = Image();
}

// --- RotateBrush ---------------------------------------------------------------------

ImageNumber RotateBrush(ImageNumber image, float angle) {
  const Image* source = GetImage(image);
  Image rotated;
  // The turned picture is finished before an image number is asked for, so a failed turn uses up
  // none.
  if (source == nullptr || !RotateImage(*source, angle, rotated)) return 0;
  return StoreRotated(std::move(rotated));
}

// --- DrawBrushPreview ------------------------------------------------------------------

const Image* DrawBrushPreview(const Image& source, int side) {
  if (HasPicture(source)) {  // without a picture the last preview stays
    // Two copies are needed because the preview image is painted over with grey below; the scratch
    // copy keeps the brush to blend on top.
    PutImage(img::kBrushPreview, source);
    PutImage(img::kPreviewScratch, source);
  }
  // Resized even when no new picture came in, since the asked side may differ from the last one.
  if (IsImage(img::kBrushPreview)) ResizeImage(img::kBrushPreview, side, side);
  if (IsImage(img::kPreviewScratch)) ResizeImage(img::kPreviewScratch, side, side);
  Image* preview = GetImage(img::kBrushPreview);
  if (preview == nullptr) return nullptr;
  Drawing drawing(*preview);
  // The order matters: alpha and grey are laid down first as an opaque ground, and the brush is
  // blended over them last.
  drawing.SetMode(kModeAlphaChannel);
  drawing.Box(0, 0, preview->width, preview->height, RGBA(0, 0, 0, 255));
  drawing.SetMode(kModeDefault);
  drawing.Box(0, 0, preview->width, preview->height, RGB(125, 125, 125));
  if (const Image* scratch = GetImage(img::kPreviewScratch)) {
    drawing.SetMode(kModeAlphaBlend);
    drawing.DrawImage(*scratch, 0, 0);
  }
  return preview;
}

}  // namespace colvaro
