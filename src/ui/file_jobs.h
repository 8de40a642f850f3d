// The saves and exports running on workers, as the painter sees them: their
// progress and outcome in the status bar's free field, a box when one fails.
// The main loop polls; only the main thread talks to the toolkit.
#pragma once

namespace colvaro {

// True from a save's start until its status text has gone.
bool SavePending();
// The progress, then, once a save is written, "Saved: name" for a few
// seconds and the document's new title, or the failure box. True when a save
// finished with its file written (the recent list changed).
bool PollSave();
// Milliseconds until PollSave has something to do (0: now): the next progress
// text while a save runs (a finished save wakes the main loop itself), the
// end of the finished one's text; -1 when nothing waits.
int MillisecondsToSavePoll();
// Waits for every save started and finishes them; at once when none runs.
// Quitting calls it. True when one finished with its file written.
bool WaitForSave();

// The running save's progress, at once (a save was just started).
void ShowSaveProgress();

// The same for the exports: "Exported: name", or the failure box.
bool ExportPending();
void PollExport();
int MillisecondsToExportPoll();
void WaitForExport();
void ShowExportProgress();

}  // namespace colvaro
