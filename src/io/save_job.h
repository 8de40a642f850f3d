// Saving off the main thread: the document is taken as it is (a snapshot,
// no pixels copied) and written by a worker while the painter goes on. The
// main loop polls it; only the main thread talks to the toolkit.
#pragma once

#include <string>

namespace colvaro {

// Saves the document as it is now at `path`: an OpenRaster archive for a
// name ending in ".ora"; otherwise the description file, written after its
// pixels (the .ora beside it) were. A save started while another runs is
// written after it.
void StartSave(const std::string& path);

// True from StartSave until the last save's status text has gone.
bool SavePending();

// The main loop's poll: the progress in status field 3, then, once a save is
// written, "Saved: name" for a few seconds (the document counts as saved
// when it has not changed since, and takes the file's name), or the failure
// message. True when a save finished with its file written (the recent list
// changed).
bool PollSave();
// Milliseconds until PollSave has something to do (0: now): the next progress
// text while a save runs (a finished save wakes the main loop itself), the
// end of the finished one's text; -1 when nothing waits.
int MillisecondsToSavePoll();

// Waits for every save started and finishes them; at once when none runs.
// Quitting calls it. True when one finished with its file written.
bool WaitForSave();

}  // namespace colvaro
