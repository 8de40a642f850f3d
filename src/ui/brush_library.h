// The numbered brush files of the brush folder and the steps through them.
#pragma once

#include <string>

namespace colvaro {

void CountBrushes();               // the *.png files of brushDirectory, the folder BrushFilePath loads from
std::string BrushFilePath(int n);  // brushDirectory + "\brush" + n + ".png"
// The brush before / after the present one (wrapping round), loaded and prepared.
void SelectPreviousBrush();
void SelectNextBrush();
// Brush `n` of the brush folder (a brush thumbnail's click, a preset), loaded
// and prepared as the steps do.
void SelectBrush(int n);

}  // namespace colvaro
