// The brush and the brush library.
#pragma once

#include <string>

#include "platform/image.h"

namespace colvaro {

void CountBrushes();
std::string BrushFilePath(int n);  // brushDirectory + "\brush" + n + ".png"
void SelectPreviousBrush();
void SelectNextBrush();
void PrepareBrush();   // image 7 from image 1: sized, coloured, faded
void ResizeBrush();    // image 5 at the next stamp's size
ImageNumber RotateBrush(ImageNumber image, float angle);  // 0 on failure
void UpdateBrushPreview();

}  // namespace colvaro
