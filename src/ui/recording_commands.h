// The recording's commands: Parameters > Record the painting (kept in
// colvaro.ini), and the checks of its replay: the exactness check on the
// open document, and a replay up to any operation into a new document.
#pragma once

#include "platform/toolkit.h"

namespace colvaro {

constexpr MenuItemNumber kCommandRecordPainting = 350;
constexpr MenuItemNumber kCommandCheckRecording = 351;
constexpr MenuItemNumber kCommandReplayToOperation = 352;

// Runs one of them; false for any other number.
bool RunRecordingCommand(MenuItemNumber command);
bool RecordingChecked();

// The run's recording follows the settings in force (at start-up and when they change).
void ApplyRecordingSettings();
// Says once in the status bar that the current document's recording was cut to its limit.
void ShowRecordingNotice();

}  // namespace colvaro
