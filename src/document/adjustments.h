// The colour adjustments of a layer's pixels: Level, Light / contrast,
// Saturation, Color balance, Blur, Negative and Pixelisation. Each changes
// colours only: every pixel keeps its alpha.
#pragma once

#include <cstdint>

#include "platform/image.h"

namespace colvaro {

enum class AdjustmentKind { kLevel, kLightContrast, kSaturation, kColorBalance, kBlur, kNegative, kPixelise };

// The settings of one adjustment; only those of its kind are read.
struct Adjustment {
  AdjustmentKind kind = AdjustmentKind::kNegative;
  // Level: input black and white points (0 <= black < white <= 255) and the
  // gamma in hundredths (10 .. 1000, 100 = none).
  int black = 0;
  int white = 255;
  int gamma = 100;
  // Light / contrast: -100 .. 100 each.
  int brightness = 0;
  int contrast = 0;
  // Saturation: -100 (grey) .. 100 (twice as far from grey).
  int saturation = 0;
  // Color balance: [range][channel], range 0 shadows, 1 midtones, 2
  // highlights; channel 0 red, 1 green, 2 blue; -100 .. 100 each.
  int balance[3][3] = {};
  // Blur: radius in pixels, 0 .. 100.
  int radius = 0;
  // Pixelisation: the side of the blocks, 1 .. 500.
  int block = 1;
  friend bool operator==(const Adjustment&, const Adjustment&) = default;
};

// The limits the dialogs give their controls.
constexpr int kMaxBlurRadius = 100;
constexpr int kMaxPixelBlock = 500;

// `out` becomes `in` adjusted (same size and depth). `in` and `out` must be
// different images. The rows are shared out to the cores; the same bits done
// plainly are ApplyAdjustmentReference of adjustments_reference.h.
void ApplyAdjustment(const Adjustment& adjustment, const Image& in, Image& out);

// The value tables of the channel-by-channel adjustments (Level, Light /
// contrast, Color balance, Negative): table[channel][v] for v in 0..255.
struct ChannelTables {
  std::uint8_t table[3][256];
};
ChannelTables AdjustmentTables(const Adjustment& adjustment);
// One channel value by the adjustment's formula (channel 0 red, 1 green, 2 blue).
std::uint32_t AdjustChannel(const Adjustment& adjustment, int channel, std::uint32_t v);

}  // namespace colvaro
