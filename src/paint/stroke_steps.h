// The steps that the paint dab and the eraser share.
#pragma once

#include "platform/image.h"

namespace colvaro {

// The turn of this stamp: Random(360) when randomRotation is 1 (drawn here),
// brushRotation when randomRotation is 0 and brushRotation is above 0.
// False when the stamp is the dab image itself.
bool ChooseStampAngle(float& angle);

// Half the canvas margin: what turns a scroll-area position into a document one.
int HalfCanvasMargin();

// The straightforward recomposition of the references: the whole canvas
// composed pixel by pixel by the formula, shown whole; the incremental
// composite is told to start afresh at its next redraw.
void RecomposeWholeCanvas();

}  // namespace colvaro
