// Tick count and pauses.
#pragma once

#include <cstdint>

namespace colvaro {

// Milliseconds since an arbitrary start, wrapping in 32 bits.
std::uint32_t ElapsedMilliseconds();
void Delay(int milliseconds);
// Milliseconds from `now` to `due` on that wrapping clock, 0 when `due` has
// passed (a time up to 24.8 days back counts as passed).
int MillisecondsUntil(std::uint32_t due, std::uint32_t now);

}  // namespace colvaro
