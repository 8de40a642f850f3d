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
constexpr int kBlendModeCount = 18;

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

// Whether the mode works channel by channel (every mode but Saturation, Color,
// Hue and Luminosity).
bool IsSeparableBlendMode(int mode);

// B(S, D) of one channel, for the modes that work channel by channel; s, d in 0..255.
std::uint32_t BlendChannel(int mode, std::uint32_t s, std::uint32_t d);

// One layer row over the canvas row under it at opacity k in a mode (the
// formula written out is ComposeRowModeReference of blend_modes_reference.h);
// Normal is ComposeRow. `out` may be `under`.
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
