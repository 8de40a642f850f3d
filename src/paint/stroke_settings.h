// What a stroke and its dabs read of the painter's settings: all of it
// arrives here, taken once when the stroke begins.
#pragma once

#include <cstdint>

#include "platform/image.h"

namespace colvaro {

// The tool a stroke paints with (the values of the session's tool).
enum class Tool : std::uint8_t { kCircleEraser = 0, kBrush = 1, kBrushEraser = 2 };

// The random colour's amounts (degrees of hue, % of value) and their most.
inline constexpr int kDefaultRandomHue = 10;
inline constexpr int kDefaultRandomValue = 10;
inline constexpr int kMaxRandomHue = 180;
inline constexpr int kMaxRandomValue = 100;
// The pressure curve's exponent in hundredths: 100 is the straight line.
inline constexpr int kDefaultPressureGamma = 100;
inline constexpr int kMinPressureGamma = 25;
inline constexpr int kMaxPressureGamma = 400;

// What a dab reads of the painter's settings.
struct StrokeSettings {
  Tool tool = Tool::kBrush;
  std::uint8_t brushAlpha = 255;    // the stamp's constant alpha (brush)
  std::int8_t randomRotation = 0;   // 1: each stamp turned by a random angle
  std::uint16_t brushRotation = 0;  // the turn when not random (0: upright)
  bool mixEnabled = false;          // the colour mix
  float mixFactor = 0.0f;           // weight of the brush colour in the mix
  Color colorFG = 0;                // the brush colour the mix starts from
  std::uint8_t eraserStrength = 0;  // brush eraser: the stamp alpha; circle: 255 - keep
  std::uint16_t eraserSize = 0;     // circle eraser radius
  // The brush's size: brushSize; its sides brushWidthPercent and
  // brushHeightPercent of it; each stamp that size when fixedSize, else a
  // random one from SmallestStampSize (sizeMinPercent of it) up.
  std::int8_t brushWidthPercent = 100;
  std::int8_t brushHeightPercent = 100;
  bool fixedSize = false;
  std::int16_t viscosity = 0;  // the mix samples one dab in viscosity + 1
  // Where the dabs go: every `space` % of the dab size (brushSize; the circle
  // eraser's diameter) along the (smoothed) path; space 0, one dab per move.
  std::uint16_t brushSize = 0;
  std::int16_t space = 0;
  std::int32_t smoothing = 0;  // 0..100
  // The pen's pressure on the brush: the size between sizeMinPercent and 100 %,
  // the stamp alpha times the pressure.
  // Each pressure first goes through the curve p^(pressureGamma / 100).
  std::int8_t sizeMinPercent = 0;
  bool pressureSize = false;
  bool pressureOpacity = false;
  std::int16_t pressureGamma = kDefaultPressureGamma;
  // The tool panel's random switches (each draws only when on): the centre
  // moved by up to brushScatter % of the dab size, the alpha between half and
  // all of brushAlpha, the colour's hue turned by up to randomHue degrees and
  // its value moved by up to randomValue % either way.
  bool randomScatter = false;
  std::uint16_t brushScatter = 0;
  bool randomOpacity = false;
  bool randomColor = false;
  std::uint8_t randomHue = kDefaultRandomHue;
  std::uint8_t randomValue = kDefaultRandomValue;
  // Symmetry: each stamp laid again mirrored across these axes through the
  // layer's centre (mirror_stamp.h: mirror::kVertical, kHorizontal).
  std::uint8_t mirrorAxes = 0;
};

// The smallest random stamp size: ceil(brushSize * sizeMinPercent / 100).
int SmallestStampSize(const StrokeSettings& settings);

}  // namespace colvaro
