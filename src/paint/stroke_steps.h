// The steps that the paint dab and the eraser share.
#pragma once

#include "paint/stroke.h"
#include "platform/image.h"

namespace colvaro {

class Rotator;

// The turn of this stamp: Random(360) when randomRotation is 1 (drawn here),
// brushRotation when randomRotation is 0 and brushRotation is above 0.
// False when the stamp is the dab image itself.
bool ChooseStampAngle(const StrokeSettings& settings, float& angle);

// Tells the target's observer, if any, that `r` of its layer is about to change.
void BeforeChange(const DabTarget& target, const Rect& r);
// The same for a turned stamp of `rotator` at (left, top) of `layer`, told as
// the parts of the history's tiles it can reach rather than its whole square:
// the corners a round brush leaves alone are not kept.
void BeforeTurnedStamp(const DabTarget& target, const Image& layer, const Rotator& rotator, int left, int top);

// The straightforward recomposition of the references: the whole canvas
// composed pixel by pixel by the formula; the incremental composite is told
// to start afresh at its next redraw. Returns the canvas's bounds (what to show).
Rect RecomposeWholeCanvas();

}  // namespace colvaro
