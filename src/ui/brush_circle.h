// Tools > Brush > Brush Circle: the brush paints with the computed round tip
// (paint/round_tip.h) instead of the brush library's picture, until a picture
// brush is chosen again (Brush Custom, a thumbnail, the brush steps, a preset).
#pragma once

#include "platform/image.h"

namespace colvaro {

bool BrushCircleInUse();
// The round tip from now on (true) or the library's picture (false); the
// caller prepares the brush anew.
void UseBrushCircle(bool on);
// The round tip's picture, computed once.
const Image& BrushCirclePicture();

}  // namespace colvaro
