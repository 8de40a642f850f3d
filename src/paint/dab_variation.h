// What changes from one dab to the next besides its size and turn: the pen's
// pressure, and the random scatter, opacity and colour of the tool panel.
// Each random function draws from the program's generator; the caller calls
// it only when its switch is on, so that with every switch off the draws, and
// so every dab, stay as they are without them.
#pragma once

#include "platform/image.h"

namespace colvaro {

// Pressure p (0..1; the mouse is 1) on the stamp size d: between
// sizeMinPercent and 100 % of d, round(d * (m + (100 - m) * p) / 100) with m
// clamped to 0..100, halves to even, at least 1. d itself at p >= 1.
int PressedSize(int d, int sizeMinPercent, float p);
// Pressure p on the stamp alpha k: round(k * p), halves to even; k at p >= 1.
int PressedAlpha(int k, float p);

// The scatter of a dab of size d: an offset of up to scatterPercent % of d,
// in the direction Random(359) degrees, at Random(1000) thousandths of that
// distance (two draws, in this order).
void DrawScatter(int d, int scatterPercent, double& dx, double& dy);
// The random opacity: between half and all of alpha, alpha / 2 +
// Random(alpha - alpha / 2) (one draw).
int DrawOpacity(int alpha);
// The random colour: the hue turned by Random(2 * hueDegrees) - hueDegrees
// degrees, then the value moved by Random(2 * valuePercent) - valuePercent %
// of full scale (two draws, in this order; an amount of 0 draws nothing).
Color DrawColour(Color c, int hueDegrees, int valuePercent);

// The pen's pressure p through the pressure curve p^(gammaPercent / 100):
// above 100 a light touch counts for less, below it for more; p itself at
// 100 (the straight line), at p <= 0 and at p >= 1.
float CurvedPressure(float p, int gammaPercent);

// The colour c (its alpha bits ignored) with its hue turned by hueDegrees and
// its value (HSV) moved by valuePercent of full scale, clamped; alpha 0.
Color VaryColour(Color c, int hueDegrees, int valuePercent);

// Every pixel of the image takes the colour c, its alpha kept.
void PaintImageColour(Image& image, Color c);

}  // namespace colvaro
