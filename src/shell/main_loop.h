// The main loop: events handed on, readouts refreshed.
#pragma once

#include <cstdint>

namespace colvaro {

// The main loop alone: sleep in the toolkit until input comes or something is
// due, refresh the readouts at most every 17 ms, hand events to HandleEvent,
// until quitRequested.
void RunMainLoop();

// What the loop may have to do without input, each in milliseconds from now
// (0: now; -1: nothing waits): a stroke's frame, the recovery copy's tick, the
// export's and the save's poll (their progress and their finished texts), the
// readouts' refresh.
struct LoopDue {
  int frame = -1;
  int recovery = -1;
  int exportPoll = -1;
  int savePoll = -1;
  int readouts = -1;
};
// The loop's wait: the earliest of them, -1 (wait for input alone) when none.
int MillisecondsToNextDue(const LoopDue& due);
// The loop's refresh rule: true when more than 16 ms of tick count lie between
// the last refresh at `last` and `now` (32-bit ticks, which wrap), or when there
// was none yet (`last` 0).
bool StatusRefreshDue(std::int32_t now, std::int32_t last);

}  // namespace colvaro
