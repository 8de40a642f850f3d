// Layer blend modes: how a layer's colour meets the picture under it.
//
// A mode gives, for the layer colour S and the colour D under it, a blended
// colour B(S, D); the layer is then laid over the picture as in Normal with B
// in place of S (on the opaque canvas each channel becomes
// floor((B * a + D * (255 - a)) / 255) with the layer pixel's effective alpha a).
// Normal is B = S, so it is ComposeRow itself. The formulas of the modes sit
// above their kernels in blend_modes.cpp (those of the modes that work on the
// whole colour in blend_modes_internal.h) and in the help page.
//
// A mode is the layer's `blendMode`: its place in the blend-mode pop-up menu,
// Normal 0. That number is what the .cvd file writes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/image.h"

namespace colvaro {

constexpr int kBlendNormal = 0;
constexpr int kBlendMultiply = 1;
constexpr int kBlendColorBurn = 2;
constexpr int kBlendScreen = 3;
constexpr int kBlendAdd = 4;
constexpr int kBlendLinearLight = 5;
constexpr int kBlendVividLight = 6;
constexpr int kBlendOverlay = 7;
constexpr int kBlendNegatif = 8;  // difference: |S - D|
constexpr int kBlendSaturation = 9;
constexpr int kBlendColor = 10;
// The modes added after the first eleven, in the menu's order.
constexpr int kBlendDarken = 11;
constexpr int kBlendLighten = 12;
constexpr int kBlendColorDodge = 13;
constexpr int kBlendHardLight = 14;
constexpr int kBlendSoftLight = 15;
constexpr int kBlendHue = 16;
constexpr int kBlendLuminosity = 17;
// The compositing operators: not a blended colour laid over the picture but
// the layer pixel and the picture pixel under it weighed by their alphas
// (CompositeOperatorPixel). They follow the blend modes in the menu.
constexpr int kBlendSrcIn = 18;
constexpr int kBlendSrcOut = 19;
constexpr int kBlendSrcAtop = 20;
constexpr int kBlendDstOver = 21;
constexpr int kBlendDstIn = 22;
constexpr int kBlendDstOut = 23;
constexpr int kBlendDstAtop = 24;
constexpr int kBlendXor = 25;
constexpr int kBlendClear = 26;
constexpr int kBlendSrc = 27;
constexpr int kBlendDst = 28;
constexpr int kBlendModeCount = 29;

// A stored mode outside 0 .. kBlendModeCount - 1 counts as Normal.
constexpr int ValidBlendMode(int mode) { return mode >= 0 && mode < kBlendModeCount ? mode : kBlendNormal; }

// The pop-up menu's text of the mode ("Normal", "Multiply", ...).
const char* BlendModeName(int mode);

// The OpenRaster stack.xml `composite-op` of the mode: the svg: name where the
// draft has one, else the name the other Linux painting programs write.
const char* BlendModeCompositeOp(int mode);
// The mode of a `composite-op` value; an unknown or empty one is Normal.
int BlendModeFromCompositeOp(const std::string& op);
// Whether the value names one of the modes (an empty one does not).
bool IsBlendModeCompositeOp(const std::string& op);

// Whether the mode is one of the compositing operators (kBlendSrcIn and after).
constexpr bool IsCompositeOperator(int mode) { return mode >= kBlendSrcIn && mode < kBlendModeCount; }

// Whether the mode changes the picture where the layer is transparent (Source
// In, Source Out, Destination In, Destination Atop, Clear, Source: there the
// picture becomes transparent), so that no empty part of the layer may be
// passed over.
constexpr bool ChangesWhereLayerIsEmpty(int mode) {
  return mode == kBlendSrcIn || mode == kBlendSrcOut || mode == kBlendDstIn || mode == kBlendDstAtop ||
         mode == kBlendClear || mode == kBlendSrc;
}

// A compositing operator's pixel: the layer colour S at effective alpha a
// (0..255) with the picture pixel D of alpha b. The operator gives the layer a
// weight a * Fa and the picture b * Fb (Fa, Fb in levels, from a and b:
// Source In Fa = b, Fb = 0; Source Out 255 - b, 0; Source Atop b, 255 - a;
// Destination Over 255 - b, 255; Destination In 0, a; Destination Out 0,
// 255 - a; Destination Atop 255 - b, a; Xor 255 - b, 255 - a; Clear 0, 0;
// Source 255, 0; Destination 0, 255). With wa = a * Fa and wb = b * Fb the
// result's alpha is floor((wa + wb + 127) / 255) and each colour channel
// floor((wa * S + wb * D + floor((wa + wb) / 2)) / (wa + wb)), the weighted mean
// rounded; a result of alpha 0 is 0. A mode that is no operator gives D.
Color CompositeOperatorPixel(int mode, Color s, std::uint32_t a, Color d);

// Whether the mode works channel by channel (every blend mode but Saturation,
// Color, Hue and Luminosity; no compositing operator).
bool IsSeparableBlendMode(int mode);

// B(S, D) of one channel, for the modes that work channel by channel; s, d in 0..255.
std::uint32_t BlendChannel(int mode, std::uint32_t s, std::uint32_t d);

// One layer row over the canvas row under it at opacity k in a mode (the
// formula written out is ComposeRowModeReference of blend_modes_reference.h);
// Normal is ComposeRow. A compositing operator is CompositeOperatorPixel at
// each pixel, whatever the alpha under it. `out` may be `under`.
void ComposeRowMode(const Color* layer, const Color* under, Color* out, int n, std::uint32_t k, int mode);

// One layer row over a picture row that carries alpha, as BlendLayerOverPicture
// lays each pixel (BlendPixel of ExportSourceReference at the effective alpha).
// Over an opaque pixel that is what ComposeRowMode gives, which runs where the
// row under is opaque. `out` may be `under`.
void ComposeRowModeOverPicture(const Color* layer, const Color* under, Color* out, int n, std::uint32_t k, int mode);

// Blends `layer` over the 32-bit `picture` (same size) in the mode with the
// layer's opacity k as a constant alpha (each layer alpha A taken as
// floor(k * A / 255)), as the flattened exports do; Normal is BlendAlphaImage.
// Each layer colour S is first taken to S' = floor((S * (255 - Ad) + B(S, D) * Ad) / 255)
// per channel, Ad the picture pixel's alpha (ExportSourceReference of
// blend_modes_reference.h).
void BlendLayerOverPicture(Image& picture, const Image& layer, int mode, int k = 255);

}  // namespace colvaro
