/*
 * Works out the zoom in force as a fraction, a factor or a step, and writes it as text. A free
 * zoom with both num and den above 0 goes before the table step in G().zoomStep; otherwise that
 * step counts. Nothing here stores a new zoom: ZoomStepFrom only returns an index for its caller
 * to put in force.
 */
#include "ui/view_zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/global_state.h"

namespace colvaro {

int CurrentZoomStep() {
  const int step = G().zoomStep;
  return step >= 0 && step < kZoomStepCount ? step : kZoom100;
}

const ZoomStep& CurrentZoom() { return kZoomSteps[CurrentZoomStep()]; }

double ZoomFactor(const ZoomStep& z) { return static_cast<double>(z.num) / z.den; }

int ZoomStepOfPercent(int percent) {
  for (int i = 0; i < kZoomStepCount; ++i) {
    // atoi drops the decimals, so the fraction is checked too: 12 matches the "12.5" entry as
    // text, but 1 * 100 is not 12 * 8, and -1 comes back.
    if (std::atoi(kZoomSteps[i].percent) == percent && kZoomSteps[i].num * 100 == percent * kZoomSteps[i].den) {
      return i;
    }
  }
  return -1;
}

std::string TenthsText(double value) {
  const long tenths = std::lround(value * 10.0);
  char text[32];
  if (tenths % 10 == 0) {
    std::snprintf(text, sizeof text, "%ld", tenths / 10);
  } else {
    // The sign is written apart from the digits: for -0.5 the tenths are -5, and -5 / 10 is 0,
    // which would lose the minus.
    std::snprintf(text, sizeof text, "%s%ld.%ld", tenths < 0 ? "-" : "", std::labs(tenths) / 10,
                  std::labs(tenths) % 10);
  }
  return text;
}

FreeZoom& ProgramFreeZoom() {
  static FreeZoom free;
  return free;
}

void ViewZoomFraction(int& num, int& den) {
  const FreeZoom& f = ProgramFreeZoom();
  if (f.den > 0 && f.num > 0) {
    num = f.num;
    den = f.den;
    return;
  }
  num = CurrentZoom().num;
  den = CurrentZoom().den;
}

double ViewZoomFactor() {
  int num = 1, den = 1;
  ViewZoomFraction(num, den);
  return static_cast<double>(num) / den;
}

int ZoomStepFrom(int steps) {
  const FreeZoom& f = ProgramFreeZoom();
  if (f.den <= 0 || f.num <= 0 || steps == 0) return std::clamp(CurrentZoomStep() + steps, 0, kZoomStepCount - 1);
  // Compared as fractions: num / den against each step's.
  auto above = [&](const ZoomStep& z) { return std::int64_t{z.num} * f.den > std::int64_t{f.num} * z.den; };
  // Both tests are strict, so a free zoom equal to a table step moves on to its neighbour.
  auto below = [&](const ZoomStep& z) { return std::int64_t{z.num} * f.den < std::int64_t{f.num} * z.den; };
  int step = -1;
  if (steps > 0) {
    for (int i = 0; i < kZoomStepCount && step < 0; ++i) {
      if (above(kZoomSteps[i])) step = i;
    }
    if (step < 0) step = kZoomStepCount - 1;
    // The search has already used up one step. From 5/4, steps = 1 gives 3/2 and steps = 2 gives
    // 2/1.
    step += steps - 1;
  } else {
    for (int i = kZoomStepCount - 1; i >= 0 && step < 0; --i) {
      if (below(kZoomSteps[i])) step = i;
    }
    if (step < 0) step = 0;
    step += steps + 1;
  }
  return std::clamp(step, 0, kZoomStepCount - 1);
}

std::string ZoomText() {
  const FreeZoom& f = ProgramFreeZoom();
  if (f.den <= 0 || f.num <= 0) return std::string("Zoom : ") + CurrentZoom().percent + "%";
  // One decimal, as the steps' 33.3 and 66.7.
  return "Zoom : " + TenthsText(1000.0 * f.num / f.den) + "%";
}

}  // namespace colvaro
