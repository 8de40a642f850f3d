// A stroke, from the press to the release, is one undo step.
#pragma once

#include <cstdint>

namespace colvaro {

void BeginStrokeStep();
// Before a dab or an erase at the pointer (x, y): the layer pixels it may change.
void BeforeStrokeDab(std::int32_t x, std::int32_t y);
void EndStrokeStep();

}  // namespace colvaro
