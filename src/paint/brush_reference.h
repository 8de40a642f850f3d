// The brush's operations done the straightforward way, step by step as
// defined (brush.h); the fast ones give the same images.
#pragma once

#include "platform/image.h"

namespace colvaro {

void PrepareBrushReference();
void ResizeBrushReference();
void ResizeBrushReferenceTo(int d);
ImageNumber RotateBrushReference(ImageNumber image, float angle);

}  // namespace colvaro
