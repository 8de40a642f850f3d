/*
 * Composes a layer stack in whole pictures, pixel by pixel, with no caching or threads.
 * ComposeStackOntoReference walks one stack from the bottom and changes the picture in place,
 * while PictureOf calls back into it for a group's contents, so nested groups become recursion.
 * ComposeLayersReference starts the walk at parent 0 on a filled picture, and the last two
 * functions run it on the current document. Layers are only read.
 */
#include "document/canvas_reference.h"

#include <algorithm>

#include "document/adjustments_reference.h"
#include "document/blend_modes_reference.h"
#include "document/compose_row.h"
#include "document/layer_tree.h"
#include "document/workspace.h"

namespace colvaro {

namespace {

using U = std::uint32_t;

bool Shows(const Layer& layer) { return layer.visible == 1 && layer.opacity > 0; }

// The picture's pixel, transparent outside it.
Color PixelOf(const Image& image, int x, int y) {
  // A layer may be smaller than the picture. Only the right and bottom edges are tested, so x and
  // y must not be negative.
  return x < image.width && y < image.height && !image.pixels.empty() ? image.At(x, y) : 0u;
}

// a must be at most 255: the shift drops higher bits, so 256 would give alpha 0.
Color WithAlpha(Color p, U a) { return (p & 0xFFFFFFu) | (a << 24); }

// The entry's mask value at (x, y): 255 without an enabled mask.
U MaskAt(const std::vector<Layer>& layers, std::size_t index, int x, int y) {
  const std::size_t mask = MaskIndex(layers, index);
  // MaskIndex gives layers.size() for an entry without a mask.
  if (mask == layers.size() || layers[index].maskEnabled == 0) return 255;
  return MaskValue(PixelOf(layers[mask].pixels, x, y));
}

Image Transparent(int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  image.depth = 32;
  image.pixels.assign(static_cast<std::size_t>(width) * height, 0u);
  return image;
}

// The entry's picture composed onto the picture so far, before its mask and clipping.
Image PictureOf(const std::vector<Layer>& layers, std::size_t index, const Image& so_far) {
  // so_far gives every kind its size, but only an adjustment reads its pixels.
  const Layer& e = layers[index];
  Image picture = Transparent(so_far.width, so_far.height);
  switch (e.kind) {
    case LayerKind::kPaint:
      for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) picture.Row(y)[x] = PixelOf(e.pixels, x, y);
      break;
    case LayerKind::kGroup:  // isolated, or a pass-through group's alpha as a base
      ComposeStackOntoReference(layers, e.id, picture);
      break;
    case LayerKind::kAdjustment:
      ApplyAdjustmentReference(e.adjustment, so_far, picture);
      break;
    case LayerKind::kMask:
      break;
  }
  return picture;
}

}  // namespace

Color MixPixel(Color r, Color r2, U t) {
  // Two opaque pixels with channels 100 and 200 at t = 51 weigh 52020 and 13005, giving 7803000 /
  // 65025 = 120 and alpha 65025 / 255 = 255.
  const U w2 = Alpha(r2) * t, w = Alpha(r) * (255 - t);
  const U den = w2 + w;
  // Nothing to weigh, and a division by zero below: r keeps its colour at alpha 0.
  if (den == 0) return r & 0xFFFFFFu;
  const auto mix = [&](U c, U c2) { return (c2 * w2 + c * w) / den; };
  return RGBA(mix(Red(r), Red(r2)), mix(Green(r), Green(r2)), mix(Blue(r), Blue(r2)), den / 255);
}

void ComposeStackOntoReference(const std::vector<Layer>& layers, LayerId parent, Image& picture) {
  const std::vector<std::size_t> entries = StackEntries(layers, parent);
  Image base;  // the picture of the entry clipping entries clip to (its mask applied)
  // Starts false, so clipping entries at the bottom of a stack, with no base under them, are
  // skipped.
  bool baseShows = false;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const std::size_t i = entries[k];
    const Layer& e = layers[i];
    if (e.clip == 0) {
      baseShows = Shows(e);
      base = Image{};
    }
    if (!baseShows || !Shows(e)) continue;
    const bool passThrough = e.kind == LayerKind::kGroup && e.passThrough == 1;
    // Looking at the next entry is enough, as clipping entries follow their base directly. It also
    // ensures that base is filled before an entry that clips reads it.
    const bool isBase = e.clip == 0 && k + 1 < entries.size() && layers[entries[k + 1]].clip == 1;
    if (passThrough) {
      Image inside = picture;
      ComposeStackOntoReference(layers, e.id, inside);
      Image alone;
      // The contents are composed a second time, onto transparent, because the alpha in inside
      // includes the picture already there.
      if (isBase) alone = PictureOf(layers, i, picture);
      for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
          U m = MaskAt(layers, i, x, y);
          if (isBase) alone.Row(y)[x] = WithAlpha(alone.At(x, y), ScaleAlpha(Alpha(alone.At(x, y)), m));
          if (e.clip == 1) m = ScaleAlpha(m, Alpha(base.At(x, y)));
          Color& r = picture.Row(y)[x];
          r = MixPixel(r, inside.At(x, y), EffectiveAlpha(e.opacity, m));
        }
      }
      if (isBase) base = std::move(alone);
      continue;
    }
    Image p = PictureOf(layers, i, picture);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        Color& s = p.Row(y)[x];
        // Alpha 200 under mask value 128 becomes (25600 + 127) / 255 = 100.
        U a = ScaleAlpha(Alpha(s), MaskAt(layers, i, x, y));
        s = WithAlpha(s, a);
        // A base is laid in the separate loop below, once its masked alpha is stored.
        if (isBase) continue;
        if (e.clip == 1) a = ScaleAlpha(a, Alpha(base.At(x, y)));
        Color& r = picture.Row(y)[x];
        r = LayPixelReference(s, EffectiveAlpha(e.opacity, a), r, e.blendMode);
      }
    }
    if (isBase) {
      for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
          Color& r = picture.Row(y)[x];
          const Color s = p.At(x, y);
          r = LayPixelReference(s, EffectiveAlpha(e.opacity, Alpha(s)), r, e.blendMode);
        }
      }
      // The kept picture has its mask applied but not its opacity, so a base at half opacity does
      // not weaken the alpha others clip to.
      base = std::move(p);
    }
  }
}

Image ComposeLayersReference(const std::vector<Layer>& layers, int width, int height, Color backdrop) {
  Image picture = Transparent(width, height);
  std::fill(picture.pixels.begin(), picture.pixels.end(), backdrop);
  // Parent 0 is the document's own stack.
  ComposeStackOntoReference(layers, 0, picture);
  return picture;
}

void ComposeReference(Image& canvas) {
  const Document& doc = CurrentDocument();
  if (!MakeImage(canvas, doc.width, doc.height, 32)) {
    // On failure the canvas is left empty, so callers can meet an image without pixels.
    canvas = Image{};
    return;
  }
  // Only the pixels are replaced; size and depth stay as MakeImage set them.
  canvas.pixels = ComposeLayersReference(doc.layers, doc.width, doc.height, 0u).pixels;
}

void ComposeOverWhiteReference(Image& canvas) {
  const Document& doc = CurrentDocument();
  if (!MakeImage(canvas, doc.width, doc.height, 24)) {
    canvas = Image{};
    return;
  }
  const Image picture = ComposeLayersReference(doc.layers, doc.width, doc.height, 0xFFFFFFFFu);
  // Alpha is forced to 255, since some blend modes can leave the result translucent even over
  // white.
  for (std::size_t i = 0; i < canvas.pixels.size(); ++i) canvas.pixels[i] = picture.pixels[i] | 0xFF000000u;
}

}  // namespace colvaro
