// The window's side of the recovery copy: the main loop's tick, and telling
// the painter when copies cannot be written, so that no one paints on
// believing the work protected.
#pragma once

#include <cstdint>

#include "io/recovery.h"

namespace colvaro {

// TickRecovery, then ShowRecoveryResult of what it returned.
void TickRecoveryCopy(std::uint32_t nowMilliseconds);

// The first failure of a run of failures shows once: in the status bar's
// free field and in a box with the file and the reason; the failures after it
// are quiet (the copy is tried again each interval). During a stroke the box
// waits for its end (TickRecoveryCopy shows it then). A copy written ends the
// run (and clears the status text it left), so the next failure shows again.
void ShowRecoveryResult(const RecoveryCopyResult& result);

}  // namespace colvaro
