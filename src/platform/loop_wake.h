// Waking the main loop from any thread: a worker that finishes (a save, an
// export, the recovery copy) ends the loop's wait, so that the loop never
// has to look for it on a clock. The toolkit installs how it is woken; the
// code that only needs to wake it includes nothing of the toolkit.
#pragma once

namespace colvaro {

using LoopWaker = void (*)();

// Safe from any thread; nothing happens before a waker is installed.
void WakeMainLoop();
// Installed by the toolkit (nullptr: none).
void SetMainLoopWaker(LoopWaker waker);

}  // namespace colvaro
