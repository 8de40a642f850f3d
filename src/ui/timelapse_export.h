// File > Export > Time-lapse... (355): the dialog of its settings (kept in
// colvaro.ini), the chooser, and the export on its worker, followed in the
// status bar until it is written, fails or is cancelled (356, or Esc).
#pragma once

namespace colvaro {

void ShowTimelapseDialog();
bool TimelapseExportRunning();
void CancelTimelapseExport();

// For the main loop, as the other exports: whether there is anything to
// show, showing it, and the milliseconds until the next look (-1: none).
bool TimelapsePending();
void PollTimelapse();
int MillisecondsToTimelapsePoll();

}  // namespace colvaro
