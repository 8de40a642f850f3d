#include "ui/dialog_loop.h"

#include "app/global_state.h"
#include "app/numbers.h"
#include "app/state_values.h"

namespace colvaro {

void BeginDialog() { G().canvasGuard = guard::kInDialog; }

bool RunDialogLoop(WindowNumber dialog, const std::function<DialogStep(const Event&)>& onControl,
                   const std::function<bool()>& acceptOk) {
  bool done = false;
  bool ok = false;
  while (!done) {
    const Event e = Tk().WaitEvent();
    if (Tk().IsWindow(dialog)) Tk().SetActiveWindow(dialog);
    switch (e.kind) {
      case EventKind::kCloseWindow:
        // Whichever window asked (the dialog's close box, or the main window's
        // while the dialog is up), the dialog closes: it never stays on screen
        // without its loop.
        done = true;
        break;
      case EventKind::kGadget:
        if (e.source == ctl::kDialogOk) {
          done = ok = !acceptOk || acceptOk();
        } else if (e.source == ctl::kDialogCancel) {
          done = true;
        } else if (onControl) {
          done = onControl(e) == DialogStep::kDone;
        }
        break;
      default:
        break;
    }
    // A dialog window that went away by other means ends its loop too.
    if (!Tk().IsWindow(dialog)) done = true;
  }
  if (Tk().IsWindow(dialog)) Tk().CloseWindow(dialog);
  GlobalState& g = G();
  g.dialogOpen = 0;
  g.canvasGuard = guard::kAfterDialog;
  Tk().SetActiveWindow(win::kMain);
  Tk().UseGadgetList(win::kMain);
  return ok;
}

}  // namespace colvaro
