// The main loop: events handed on, readouts refreshed.
#pragma once

#include <cstdint>

namespace colvaro {

// The main loop alone: wait, refresh the readouts at most every 17 ms, hand
// events to HandleEvent, until quitRequested.
void RunMainLoop();
// The loop's refresh rule: true when more than 16 ms of tick count lie between
// the last refresh at `last` and `now` (32-bit ticks, which wrap), or when there
// was none yet (`last` 0).
bool StatusRefreshDue(std::int32_t now, std::int32_t last);

}  // namespace colvaro
