// Perceptual colour ramps (OKLab / OKLCh) for the roughboard.
#pragma once

#include "raster.h"

namespace colvaro::tools {

// OKLCh: lightness 0..1, chroma (about 0..0.37 for sRGB), hue in degrees.
// Returns false when the colour lies outside the sRGB gamut.
bool OklchToSrgb(float lightness, float chroma, float hue_degrees, Color& out);
// The largest chroma that stays inside sRGB at this lightness and hue.
float MaxChroma(float lightness, float hue_degrees);
// The colour at this lightness and hue with `fraction` of the largest chroma.
Color OklchClamped(float lightness, float chroma_fraction, float hue_degrees);

}  // namespace colvaro::tools
