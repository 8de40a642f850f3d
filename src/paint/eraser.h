// The two erasers.
#pragma once

#include <cstdint>

#include "platform/image.h"

namespace colvaro {

void EraseDab(std::int32_t x, std::int32_t y);
Color AlphaMultiplyFilter(int x, int y, Color source, Color target);
Color AlphaSubtractFilter(int x, int y, Color source, Color target);

}  // namespace colvaro
