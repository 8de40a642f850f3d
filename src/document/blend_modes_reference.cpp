// The blend modes done the straightforward way: each pixel from its formula.
#include "document/blend_modes_reference.h"

#include <algorithm>

#include "document/blend_modes.h"
#include "document/blend_modes_internal.h"
#include "document/compose_row.h"
#include "document/compose_row_reference.h"

namespace colvaro {

namespace {

using U = std::uint32_t;

}  // namespace

// An out-of-range mode becomes Normal. Saturation, Color, Hue and Luminosity mix the three
// channels, so they go to the whole-colour kernels shared with the fast rows; the rest go channel
// by channel.
Color BlendColorReference(int mode, Color s, Color d) {
  mode = ValidBlendMode(mode);
  if (mode == kBlendSaturation) return blend::SaturationMode(s, d);
  if (mode == kBlendColor) return blend::ColorMode(s, d);
  if (mode == kBlendHue) return blend::HueMode(s, d);
  if (mode == kBlendLuminosity) return blend::LuminosityMode(s, d);
  return RGB(BlendChannel(mode, Red(s), Red(d)), BlendChannel(mode, Green(s), Green(d)),
             BlendChannel(mode, Blue(s), Blue(d)));
}

Color ComposePixelModeReference(Color layer, Color canvas, std::uint32_t k, int mode) {
  // Operators weigh both alphas themselves, so they branch off before any blended colour is made,
  // with k already folded into the layer's alpha.
  if (IsCompositeOperator(mode)) return CompositeOperatorPixel(mode, layer, EffectiveAlpha(k, Alpha(layer)), canvas);
  // The blended colour comes back with alpha bits 0, so the layer's own alpha is put back.
  const Color blended = BlendColorReference(mode, layer, canvas) | (layer & 0xFF000000u);
  return ComposePixelReference(blended, canvas, k);
}

void ComposeRowModeReference(const Color* layer, const Color* under, Color* out, int n, std::uint32_t k, int mode) {
  for (int i = 0; i < n; ++i) out[i] = ComposePixelModeReference(layer[i], under[i], k, mode);
}

Color ExportSourceReference(Color layer, Color picture, int mode) {
  const U ad = Alpha(picture);
  const Color b = BlendColorReference(mode, layer, picture);
  // With ad 128, s 200 and bl 100 this is (25400 + 12800) / 255, floored to 149; ad 0 gives s and
  // ad 255 gives bl exactly.
  const auto mix = [ad](U s, U bl) { return (s * (255 - ad) + bl * ad) / 255; };
  return RGB(mix(Red(layer), Red(b)), mix(Green(layer), Green(b)), mix(Blue(layer), Blue(b))) | (layer & 0xFF000000u);
}

Color LayPixelReference(Color layer, std::uint32_t a, Color picture, int mode) {
  mode = ValidBlendMode(mode);
  if (IsCompositeOperator(mode)) return CompositeOperatorPixel(mode, layer, a, picture);
  return BlendPixel(ExportSourceReference(layer, picture, mode), a, picture);
}

void BlendLayerOverPictureReference(Image& picture, const Image& layer, int mode, int k) {
  k = std::clamp(k, 0, 255);
  // Needed for the operators: at alpha 0 Source In, for one, would still turn the picture
  // transparent.
  if (k == 0) return;
  const Rect area = Intersect(picture.Bounds(), layer.Bounds());
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      Color& p = picture.Row(y)[x];
      const Color l = layer.At(x, y);
      p = LayPixelReference(l, EffectiveAlpha(static_cast<U>(k), Alpha(l)), p, mode);
    }
  }
}

}  // namespace colvaro
