// What a brush dab draws for itself besides its turn: its size under the pen,
// then where it lands, how opaque it is and its colour.
#pragma once

#include "paint/stroke.h"

namespace colvaro {

struct DabLook {
  DabPoint at;            // the centre, moved by the scatter
  int alpha = 255;        // the stamp's constant alpha
  bool recolour = false;  // the dab takes `colour` (random colour)
  Color colour = 0;
};

// The stamp size d of this dab: the size draw of the brush, then the pen's
// pressure when it scales the size.
int DrawDabSize(const StrokeSettings& s, const DabSpec& spec);

// After the size and the turn: the scatter (two draws), the opacity (one
// draw) and the colour (two draws), each only when its switch is on; then the
// pen's pressure on the alpha. `brushColour` is the colour the dab has.
DabLook DrawDabLook(const StrokeSettings& s, const DabSpec& spec, int d, Color brushColour);

}  // namespace colvaro
