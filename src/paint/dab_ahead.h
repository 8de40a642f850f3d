// The sizes of the coming dabs, known before the pointer gets there.
//
// Every dab draws its size first, then its turn and its look from the
// program's seeded generator, in an order set by the settings alone; a copy
// of the generator (RandomAhead) replays those draws without touching the
// program's own, so the next dabs' sizes can be scaled ahead of them.
#pragma once

#include <utility>
#include <vector>

#include "paint/stroke.h"

namespace colvaro {

// The sides (w x h) of the dab images of the next `count` dabs, the nearest
// first, had the brush stayed as it is and each been pressed as hard as
// `pressure`; none with a fixed size (the dab is the prepared brush).
std::vector<std::pair<int, int>> ComingDabSides(const StrokeSettings& settings, float pressure, int count);

// Has the coming dabs' sizes made ahead (dab_shapes.h). Called by a dab once
// all of its own draws are made.
void PrepareComingDabs(const StrokeSettings& settings, float pressure);

}  // namespace colvaro
