// The blend modes' formulas, and the fast rows that give the same bits.
//
// Every formula works on whole numbers 0..255: s is the layer's channel, d the
// channel under it, floor(x / y) the division rounded down. The modes that go
// channel by channel are tabled once (256 x 256 results each) from the
// formula itself; the fast rows look B up, leave fully transparent layer
// pixels alone, and hand the blended colours to the Normal row kernel.
#include "document/blend_modes.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "document/blend_modes_internal.h"
#include "document/compose_row.h"
#include "platform/blend_alpha.h"

namespace colvaro {

namespace {

using U = std::uint32_t;

// Multiply: B = floor(s * d / 255).
U Multiply(U s, U d) { return s * d / 255; }

// Color Burn: B = 255 when d = 255; else 0 when s = 0;
// else 255 - min(255, floor((255 - d) * 255 / s)).
U ColorBurn(U s, U d) {
  if (d == 255) return 255;
  if (s == 0) return 0;
  return 255 - std::min<U>(255, (255 - d) * 255 / s);
}

// Color Dodge (the bright half of Vivid Light): B = 0 when d = 0; else 255
// when s = 255; else min(255, floor(d * 255 / (255 - s))).
U ColorDodge(U s, U d) {
  if (d == 0) return 0;
  if (s == 255) return 255;
  return std::min<U>(255, d * 255 / (255 - s));
}

// Screen: B = 255 - floor((255 - s) * (255 - d) / 255).
U Screen(U s, U d) { return 255 - (255 - s) * (255 - d) / 255; }

// Add: B = min(255, s + d).
U Add(U s, U d) { return std::min<U>(255, s + d); }

// Linear Light: B = d + 2 * s - 255, kept within 0..255.
U LinearLight(U s, U d) { return static_cast<U>(std::clamp(static_cast<int>(d + 2 * s) - 255, 0, 255)); }

// Vivid Light: s < 128: Color Burn with 2 * s; s >= 128: Color Dodge with 2 * s - 255.
U VividLight(U s, U d) { return s < 128 ? ColorBurn(2 * s, d) : ColorDodge(2 * s - 255, d); }

// Overlay: d < 128: floor(2 * s * d / 255); d >= 128: 255 - floor(2 * (255 - s) * (255 - d) / 255).
U Overlay(U s, U d) { return d < 128 ? 2 * s * d / 255 : 255 - 2 * (255 - s) * (255 - d) / 255; }

// Negatif (difference): B = |s - d|.
U Difference(U s, U d) { return s > d ? s - d : d - s; }

// Darken: B = min(s, d). Lighten: B = max(s, d).
U Darken(U s, U d) { return std::min(s, d); }
U Lighten(U s, U d) { return std::max(s, d); }

// Hard Light is Overlay with the layer and the picture under it swapped:
// s < 128: floor(2 * s * d / 255); s >= 128: 255 - floor(2 * (255 - s) * (255 - d) / 255).
U HardLight(U s, U d) { return Overlay(d, s); }

// floor(sqrt(v)).
U FloorSqrt(U v) {
  U r = 0;
  for (U bit = 1u << 15; bit != 0; bit >>= 1) {
    if ((r + bit) * (r + bit) <= v) r += bit;
  }
  return r;
}

// Soft Light, in levels and rounded down once:
// s < 128: B = d - (255 - 2 s) * d * (255 - d) / 255^2;
// s >= 128: B = d + (2 s - 255) * (E - d) / 255, where E = sqrt(255 d) when
// d >= 64 and E = d * (16 d^2 - 3060 d + 260100) / 255^2 when d < 64 (the
// curve ((16 x - 12) x + 4) x of x = d / 255, in levels).
U SoftLight(U s, U d) {
  using W = std::uint64_t;
  constexpr W kSq = 255 * 255;
  if (s < 128) return static_cast<U>((d * kSq - W{255 - 2 * s} * d * (255 - d)) / kSq);
  const W a = 2 * s - 255;
  if (d < 64) {
    const W e = W{d} * (16 * d * d + 260100 - 3060 * d);  // E * 255^2
    return static_cast<U>((W{d} * 255 * kSq + a * (e - d * kSq)) / (255 * kSq));
  }
  // The largest B with 255 B <= 255 d + a (sqrt(255 d) - d): start from the
  // value with sqrt rounded down, then step up while the square test holds.
  const W e = FloorSqrt(255 * d);
  W b = (W{d} * 255 + a * (e - d)) / 255;
  for (;;) {
    // 255 (b + 1) <= 255 d + a sqrt(255 d) - a d, i.e. r <= a sqrt(255 d).
    const auto r = static_cast<std::int64_t>(255 * (b + 1)) - static_cast<std::int64_t>(255 * d) +
                   static_cast<std::int64_t>(a * d);
    if (r > 0 && static_cast<W>(r) * static_cast<W>(r) > a * a * 255 * d) break;
    ++b;
  }
  return static_cast<U>(std::min<W>(b, 255));
}

bool Separable(int mode) {
  return mode != kBlendSaturation && mode != kBlendColor && mode != kBlendHue && mode != kBlendLuminosity &&
         !IsCompositeOperator(mode);
}

// The operators' weights: Fa and Fb of the layer alpha a and the picture alpha b.
struct Factors {
  U fa;
  U fb;
};

Factors FactorsOf(int mode, U a, U b) {
  switch (mode) {
    case kBlendSrcIn:
      return {b, 0};
    case kBlendSrcOut:
      return {255 - b, 0};
    case kBlendSrcAtop:
      return {b, 255 - a};
    case kBlendDstOver:
      return {255 - b, 255};
    case kBlendDstIn:
      return {0, a};
    case kBlendDstOut:
      return {0, 255 - a};
    case kBlendDstAtop:
      return {255 - b, a};
    case kBlendXor:
      return {255 - b, 255 - a};
    case kBlendClear:
      return {0, 0};
    case kBlendSrc:
      return {255, 0};
    default:  // Destination, and any mode that is no operator
      return {0, 255};
  }
}

// B of the modes that work on the whole colour.
inline Color BlendWholeColour(int mode, Color s, Color d) {
  switch (mode) {
    case kBlendSaturation:
      return blend::SaturationMode(s, d);
    case kBlendColor:
      return blend::ColorMode(s, d);
    case kBlendHue:
      return blend::HueMode(s, d);
    default:
      return blend::LuminosityMode(s, d);
  }
}

// B of the separable modes, tabled from BlendChannel: table[mode][s * 256 + d].
using ChannelTable = std::array<std::uint8_t, 65536>;

const ChannelTable& TableOf(int mode) {
  static const std::unique_ptr<ChannelTable[]> tables = [] {
    auto t = std::make_unique<ChannelTable[]>(kBlendModeCount);
    for (int m = 0; m < kBlendModeCount; ++m) {
      if (!Separable(m)) continue;
      for (U s = 0; s < 256; ++s) {
        for (U d = 0; d < 256; ++d) t[m][s * 256 + d] = static_cast<std::uint8_t>(BlendChannel(m, s, d));
      }
    }
    return t;
  }();
  return tables[mode];
}

inline Color BlendColorFast(const ChannelTable* table, int mode, Color s, Color d) {
  if (table == nullptr) return BlendWholeColour(mode, s, d);
  const std::uint8_t* t = table->data();
  return RGB(t[Red(s) << 8 | Red(d)], t[Green(s) << 8 | Green(d)], t[Blue(s) << 8 | Blue(d)]);
}

constexpr int kChunk = 256;

struct NameOfMode {
  const char* name;
  const char* compositeOp;
};
constexpr NameOfMode kModes[kBlendModeCount] = {
    {"Normal", "svg:src-over"},
    {"Multiply", "svg:multiply"},
    {"Color Burn", "svg:color-burn"},
    {"Screen", "svg:screen"},
    {"Add", "svg:plus"},
    {"Linear Light", "krita:linear light"},
    {"Vivid Light", "krita:vivid_light"},
    {"Overlay", "svg:overlay"},
    {"Negatif", "svg:difference"},
    {"Saturation", "svg:saturation"},
    {"Color", "svg:color"},
    {"Darken", "svg:darken"},
    {"Lighten", "svg:lighten"},
    {"Color Dodge", "svg:color-dodge"},
    {"Hard Light", "svg:hard-light"},
    {"Soft Light", "svg:soft-light"},
    {"Hue", "svg:hue"},
    {"Luminosity", "svg:luminosity"},
    {"Source In", "svg:src-in"},
    {"Source Out", "svg:src-out"},
    {"Source Atop", "svg:src-atop"},
    {"Destination Over", "svg:dst-over"},
    {"Destination In", "svg:dst-in"},
    {"Destination Out", "svg:dst-out"},
    {"Destination Atop", "svg:dst-atop"},
    {"Xor", "svg:xor"},
    {"Clear", "svg:clear"},
    {"Source", "svg:src"},
    {"Destination", "svg:dst"},
};

}  // namespace

const char* BlendModeName(int mode) { return kModes[ValidBlendMode(mode)].name; }

const char* BlendModeCompositeOp(int mode) { return kModes[ValidBlendMode(mode)].compositeOp; }

namespace {

// -1 for a value that names no mode.
int ModeOfCompositeOp(const std::string& op) {
  for (int m = 0; m < kBlendModeCount; ++m) {
    if (op == kModes[m].compositeOp) return m;
  }
  // Older saves of this program wrote krita:linear_light; the svg: family spells it svg:linear-light.
  if (op == "krita:linear_light" || op == "svg:linear-light") return kBlendLinearLight;
  if (op == "svg:vivid-light") return kBlendVividLight;
  return -1;
}

}  // namespace

int BlendModeFromCompositeOp(const std::string& op) { return std::max(kBlendNormal, ModeOfCompositeOp(op)); }

bool IsBlendModeCompositeOp(const std::string& op) { return ModeOfCompositeOp(op) >= 0; }

bool IsSeparableBlendMode(int mode) { return Separable(ValidBlendMode(mode)); }

Color CompositeOperatorPixel(int mode, Color s, std::uint32_t a, Color d) {
  const U b = Alpha(d);
  const Factors f = FactorsOf(mode, a, b);
  const U wa = a * f.fa, wb = b * f.fb, w = wa + wb;
  const U alpha = (w + 127) / 255;
  if (alpha == 0) return 0;
  const auto mean = [wa, wb, w](U cs, U cd) { return (wa * cs + wb * cd + w / 2) / w; };
  return RGBA(mean(Red(s), Red(d)), mean(Green(s), Green(d)), mean(Blue(s), Blue(d)), alpha);
}

std::uint32_t BlendChannel(int mode, std::uint32_t s, std::uint32_t d) {
  switch (mode) {
    case kBlendMultiply:
      return Multiply(s, d);
    case kBlendColorBurn:
      return ColorBurn(s, d);
    case kBlendScreen:
      return Screen(s, d);
    case kBlendAdd:
      return Add(s, d);
    case kBlendLinearLight:
      return LinearLight(s, d);
    case kBlendVividLight:
      return VividLight(s, d);
    case kBlendOverlay:
      return Overlay(s, d);
    case kBlendNegatif:
      return Difference(s, d);
    case kBlendDarken:
      return Darken(s, d);
    case kBlendLighten:
      return Lighten(s, d);
    case kBlendColorDodge:
      return ColorDodge(s, d);
    case kBlendHardLight:
      return HardLight(s, d);
    case kBlendSoftLight:
      return SoftLight(s, d);
    default:
      return s;
  }
}

void ComposeRowMode(const Color* layer, const Color* under, Color* out, int n, std::uint32_t k, int mode) {
  mode = ValidBlendMode(mode);
  if (mode == kBlendNormal) {
    ComposeRow(layer, under, out, n, k);
    return;
  }
  if (IsCompositeOperator(mode)) {
    for (int i = 0; i < n; ++i)
      out[i] = CompositeOperatorPixel(mode, layer[i], EffectiveAlpha(k, Alpha(layer[i])), under[i]);
    return;
  }
  const ChannelTable* table = Separable(mode) ? &TableOf(mode) : nullptr;
  Color blended[kChunk];
  for (int start = 0; start < n; start += kChunk) {
    const int m = std::min(kChunk, n - start);
    const Color* s = layer + start;
    const Color* d = under + start;
    for (int i = 0; i < m; ++i) {
      const Color alpha = s[i] & 0xFF000000u;
      blended[i] = alpha == 0 ? s[i] : BlendColorFast(table, mode, s[i], d[i]) | alpha;
    }
    ComposeRow(blended, d, out + start, m, k);
  }
}

void BlendLayerOverPicture(Image& picture, const Image& layer, int mode, int k) {
  mode = ValidBlendMode(mode);
  k = std::clamp(k, 0, 255);
  if (mode == kBlendNormal || k == 0) {
    BlendAlphaImage(picture, layer, 0, 0, k);
    return;
  }
  const Rect area = Intersect(picture.Bounds(), layer.Bounds());
  if (IsCompositeOperator(mode)) {
    for (int y = area.y; y < area.y + area.h; ++y) {
      ComposeRowMode(layer.Row(y) + area.x, picture.Row(y) + area.x, picture.Row(y) + area.x, area.w, static_cast<U>(k),
                     mode);
    }
    return;
  }
  const ChannelTable* table = Separable(mode) ? &TableOf(mode) : nullptr;
  const ConstantAlphaBlend blend(k);
  Color source[kChunk];
  for (int y = area.y; y < area.y + area.h; ++y) {
    Color* to = picture.Row(y);
    const Color* from = layer.Row(y);
    for (int start = 0; start < area.w; start += kChunk) {
      const int m = std::min(kChunk, area.w - start);
      for (int i = 0; i < m; ++i) {
        const Color s = from[start + i];
        const Color p = to[start + i];
        const U ad = Alpha(p);
        const Color alpha = s & 0xFF000000u;
        if (alpha == 0 || ad == 0) {
          source[i] = s;
          continue;
        }
        const Color b = BlendColorFast(table, mode, s, p);
        if (ad == 255) {
          source[i] = b | alpha;
          continue;
        }
        const auto mix = [ad](U sc, U bc) { return (sc * (255 - ad) + bc * ad) / 255; };
        source[i] = RGB(mix(Red(s), Red(b)), mix(Green(s), Green(b)), mix(Blue(s), Blue(b))) | alpha;
      }
      blend.Row(to + start, source, m, false);
    }
  }
}

namespace {

// One pixel of ComposeRowModeOverPicture where the picture is not opaque.
Color OverPicturePixel(const ChannelTable* table, int mode, Color s, Color d, U k) {
  const U a = EffectiveAlpha(k, Alpha(s));
  if (a == 0) return d;
  const U ad = Alpha(d);
  if (ad == 0) return (s & 0xFFFFFFu) | (a << 24);
  if (mode == kBlendNormal) return BlendPixel(s, a, d);
  const Color b = BlendColorFast(table, mode, s, d);
  const auto mix = [ad](U sc, U bc) { return (sc * (255 - ad) + bc * ad) / 255; };
  return BlendPixel(RGB(mix(Red(s), Red(b)), mix(Green(s), Green(b)), mix(Blue(s), Blue(b))), a, d);
}

}  // namespace

void ComposeRowModeOverPicture(const Color* layer, const Color* under, Color* out, int n, std::uint32_t k, int mode) {
  mode = ValidBlendMode(mode);
  if (IsCompositeOperator(mode)) {
    ComposeRowMode(layer, under, out, n, k, mode);
    return;
  }
  const ChannelTable* table = mode != kBlendNormal && Separable(mode) ? &TableOf(mode) : nullptr;
  int i = 0;
  while (i < n) {
    int j = i;
    if (Alpha(under[i]) == 255) {
      while (j < n && Alpha(under[j]) == 255) ++j;
      ComposeRowMode(layer + i, under + i, out + i, j - i, k, mode);
      i = j;
      continue;
    }
    while (j < n && Alpha(under[j]) != 255) ++j;
    for (; i < j; ++i) out[i] = OverPicturePixel(table, mode, layer[i], under[i], k);
  }
}

}  // namespace colvaro
