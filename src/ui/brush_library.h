// The numbered brush files of the brush folder and the steps through them.
#pragma once

#include <string>

namespace colvaro {

void CountBrushes();
std::string BrushFilePath(int n);  // brushDirectory + "\brush" + n + ".png"
// The brush before / after the present one (wrapping round), loaded and prepared.
void SelectPreviousBrush();
void SelectNextBrush();

}  // namespace colvaro
