// Tick count and pauses.
#pragma once

#include <cstdint>

namespace colvaro {

// Milliseconds since an arbitrary start, wrapping in 32 bits.
std::uint32_t ElapsedMilliseconds();
void Delay(int milliseconds);

}  // namespace colvaro
