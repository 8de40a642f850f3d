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

// Tells the surface's observer, if any, that `r` of its pixels is about to change.
void BeforeChange(const PaintSurface& surface, const Rect& r);
// The same for a turned stamp of `rotator` at (left, top) of the surface, told
// as the parts of the observer's tiles it can reach rather than its whole
// square: the corners a round brush leaves alone are not kept.
void BeforeTurnedStamp(const PaintSurface& surface, const Rotator& rotator, int left, int top);

// The surface's pixels, or nullptr when it has none (an empty image).
Image* SurfacePixels(const PaintSurface& surface);

}  // namespace colvaro
