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

// --- Saturation and Color work on the whole colour --------------------------
// Lum(C) = floor((30 r + 59 g + 11 b + 50) / 100), the colour's lightness.
// SetLum(C, l): add l - Lum(C) to every channel, then bring the colour back
// into 0..255 keeping its lightness l: with n, x its smallest and largest
// channel, when n < 0 every channel c becomes l + floor((c - l) * l / (l - n)),
// then when x > 255 every channel c becomes l + floor((c - l) * (255 - l) / (x - l))
// (x taken before the first step), and each is kept within 0..255.
// Sat(C) = max - min of the channels. SetSat(C, t): with the channels sorted
// min <= mid <= max, when max > min: mid = floor((mid - min) * t / (max - min)),
// max = t, min = 0; otherwise all three 0.
// Saturation: B = SetLum(SetSat(D, Sat(S)), Lum(D)).
// Color: B = SetLum(S, Lum(D)).

struct Rgb {
  int c[3];
};

Rgb ToRgb(Color p) { return {{static_cast<int>(Red(p)), static_cast<int>(Green(p)), static_cast<int>(Blue(p))}}; }

int Lum(const Rgb& p) { return (30 * p.c[0] + 59 * p.c[1] + 11 * p.c[2] + 50) / 100; }

// floor(a / b) for b > 0 and any a.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

Color SetLum(Rgb p, int l) {
  const int delta = l - Lum(p);
  for (int& c : p.c) c += delta;
  const int n = std::min({p.c[0], p.c[1], p.c[2]});
  const int x = std::max({p.c[0], p.c[1], p.c[2]});
  if (n < 0 && l > n) {
    for (int& c : p.c) c = l + FloorDiv((c - l) * l, l - n);
  }
  if (x > 255 && x > l) {
    for (int& c : p.c) c = l + FloorDiv((c - l) * (255 - l), x - l);
  }
  for (int& c : p.c) c = std::clamp(c, 0, 255);
  return RGB(static_cast<U>(p.c[0]), static_cast<U>(p.c[1]), static_cast<U>(p.c[2]));
}

int Sat(const Rgb& p) { return std::max({p.c[0], p.c[1], p.c[2]}) - std::min({p.c[0], p.c[1], p.c[2]}); }

Rgb SetSat(Rgb p, int t) {
  // The channel indices, smallest first, equal values in channel order (an insertion sort).
  int order[3] = {0, 1, 2};
  if (p.c[order[1]] < p.c[order[0]]) std::swap(order[0], order[1]);
  if (p.c[order[2]] < p.c[order[1]]) {
    std::swap(order[1], order[2]);
    if (p.c[order[1]] < p.c[order[0]]) std::swap(order[0], order[1]);
  }
  int& lo = p.c[order[0]];
  int& mid = p.c[order[1]];
  int& hi = p.c[order[2]];
  if (hi > lo) {
    mid = (mid - lo) * t / (hi - lo);
    hi = t;
  } else {
    mid = hi = 0;
  }
  lo = 0;
  return p;
}

Color SaturationMode(Color s, Color d) {
  const Rgb under = ToRgb(d);
  return SetLum(SetSat(under, Sat(ToRgb(s))), Lum(under));
}

Color ColorMode(Color s, Color d) { return SetLum(ToRgb(s), Lum(ToRgb(d))); }

bool Separable(int mode) { return mode != kBlendSaturation && mode != kBlendColor; }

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
  if (table == nullptr) return mode == kBlendSaturation ? SaturationMode(s, d) : ColorMode(s, d);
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
    {"Linear Light", "krita:linear_light"},
    {"Vivid Light", "krita:vivid_light"},
    {"Overlay", "svg:overlay"},
    {"Negatif", "svg:difference"},
    {"Saturation", "svg:saturation"},
    {"Color", "svg:color"},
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
  if (op == "svg:linear-light") return kBlendLinearLight;  // the spelling of the svg: family
  if (op == "svg:vivid-light") return kBlendVividLight;
  return -1;
}

}  // namespace

int BlendModeFromCompositeOp(const std::string& op) { return std::max(kBlendNormal, ModeOfCompositeOp(op)); }

bool IsBlendModeCompositeOp(const std::string& op) { return ModeOfCompositeOp(op) >= 0; }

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
    default:
      return s;
  }
}

Color BlendColorReference(int mode, Color s, Color d) {
  mode = ValidBlendMode(mode);
  if (mode == kBlendSaturation) return SaturationMode(s, d);
  if (mode == kBlendColor) return ColorMode(s, d);
  return RGB(BlendChannel(mode, Red(s), Red(d)), BlendChannel(mode, Green(s), Green(d)),
             BlendChannel(mode, Blue(s), Blue(d)));
}

Color ComposePixelModeReference(Color layer, Color canvas, std::uint32_t k, int mode) {
  const Color blended = BlendColorReference(mode, layer, canvas) | (layer & 0xFF000000u);
  return ComposePixelReference(blended, canvas, k);
}

void ComposeRowModeReference(const Color* layer, const Color* under, Color* out, int n, std::uint32_t k, int mode) {
  for (int i = 0; i < n; ++i) out[i] = ComposePixelModeReference(layer[i], under[i], k, mode);
}

void ComposeRowMode(const Color* layer, const Color* under, Color* out, int n, std::uint32_t k, int mode) {
  mode = ValidBlendMode(mode);
  if (mode == kBlendNormal) {
    ComposeRow(layer, under, out, n, k);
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

Color ExportSourceReference(Color layer, Color picture, int mode) {
  const U ad = Alpha(picture);
  const Color b = BlendColorReference(mode, layer, picture);
  const auto mix = [ad](U s, U bl) { return (s * (255 - ad) + bl * ad) / 255; };
  return RGB(mix(Red(layer), Red(b)), mix(Green(layer), Green(b)), mix(Blue(layer), Blue(b))) | (layer & 0xFF000000u);
}

void BlendLayerOverPictureReference(Image& picture, const Image& layer, int mode, int k) {
  k = std::clamp(k, 0, 255);
  const Rect area = Intersect(picture.Bounds(), layer.Bounds());
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      Color& p = picture.Row(y)[x];
      const Color l = layer.At(x, y);
      p = BlendPixel(ExportSourceReference(l, p, mode), EffectiveAlpha(static_cast<U>(k), Alpha(l)), p);
    }
  }
}

void BlendLayerOverPicture(Image& picture, const Image& layer, int mode, int k) {
  mode = ValidBlendMode(mode);
  k = std::clamp(k, 0, 255);
  if (mode == kBlendNormal || k == 0) {
    BlendAlphaImage(picture, layer, 0, 0, k);
    return;
  }
  const ChannelTable* table = Separable(mode) ? &TableOf(mode) : nullptr;
  const ConstantAlphaBlend blend(k);
  const Rect area = Intersect(picture.Bounds(), layer.Bounds());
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

}  // namespace colvaro
