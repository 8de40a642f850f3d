// The protocol every dialog window of the program follows: the dialog runs its
// own event loop inside the command that opened it, and the main window's
// events are dropped meanwhile.
#pragma once

#include <functional>

#include "platform/toolkit.h"

namespace colvaro {

// What a dialog's own control handler says after one of its control events.
enum class DialogStep { kGoOn, kDone };

// Sets canvasGuard to 2. Call before the dialog window is opened.
void BeginDialog();

// Runs the loop of the open dialog window `dialog`: waits for the next event of
// any window, makes the dialog active again, and
//  - a close request (of any window) closes the dialog and ends the loop;
//  - a control event of 1108 ("Ok") or 1109 ("Annuler") closes it and ends the loop
//    (an "Ok" only when `acceptOk`, if given, says yes: it may keep the dialog up);
//  - any other control event of the dialog goes to `onControl` (may be empty),
//    which may end the loop too;
//  - everything else is dropped.
// Afterwards dialogOpen is 0, canvasGuard 1, and the main window is active
// again and takes new gadgets. True when "Ok" ended the loop.
bool RunDialogLoop(WindowNumber dialog, const std::function<DialogStep(const Event&)>& onControl = {},
                   const std::function<bool()>& acceptOk = {});

}  // namespace colvaro
