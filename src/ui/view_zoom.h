// The zoom steps of the canvas view.
#pragma once

#include <cstdint>
#include <string>

namespace colvaro {

struct ZoomStep {
  int num;  // screen pixels per document pixel: num / den
  int den;
  const char* percent;  // as the status bar shows it
};

inline constexpr ZoomStep kZoomSteps[] = {
    {1, 8, "12.5"}, {1, 4, "25"},  {1, 3, "33.3"}, {1, 2, "50"},  {2, 3, "66.7"}, {1, 1, "100"},   {3, 2, "150"},
    {2, 1, "200"},  {3, 1, "300"}, {4, 1, "400"},  {6, 1, "600"}, {8, 1, "800"},  {12, 1, "1200"}, {16, 1, "1600"},
};
inline constexpr int kZoomStepCount = static_cast<int>(sizeof(kZoomSteps) / sizeof(kZoomSteps[0]));
inline constexpr int kZoom100 = 5;
inline constexpr int kGridFromStep = 11;  // 800 %
inline constexpr int kGridFromZoom = 8;   // the same as a zoom

// The step in force (G().zoomStep within the table; 100 % otherwise).
int CurrentZoomStep();
const ZoomStep& CurrentZoom();
double ZoomFactor(const ZoomStep& z);
// The step of a whole percentage of the table (-1: none).
int ZoomStepOfPercent(int percent);
// A zoom between the steps (Fit in window, Fit width): device pixels per
// document pixel as num / den; den 0: none, the step is in force.
struct FreeZoom {
  int num = 0;
  int den = 0;
};
FreeZoom& ProgramFreeZoom();
// The zoom in force as num / den, and as a number.
void ViewZoomFraction(int& num, int& den);
double ViewZoomFactor();
// The step `steps` steps up (or down) from the zoom in force: from a free
// zoom, one up is the first step above it, one down the first below.
int ZoomStepFrom(int steps);
// A number to one decimal, the decimal left out when it is 0: 33.3, 100, -7.5.
std::string TenthsText(double value);
// "Zoom : N%" of the status bar.
std::string ZoomText();

}  // namespace colvaro
