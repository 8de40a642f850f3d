#include "shell/main_loop.h"

#include <cstdint>

#include "app/global_state.h"
#include "io/export_job.h"
#include "io/recovery.h"
#include "io/save_job.h"
#include "platform/clock.h"
#include "platform/toolkit.h"
#include "shell/startup.h"
#include "ui/canvas_frames.h"
#include "ui/dispatch.h"
#include "ui/readouts.h"
#include "ui/recent_menu.h"
#include "ui/recovery_notice.h"
#include "ui/stroke_input.h"

namespace colvaro {

namespace {

// The tick count as the 32-bit signed value the refresh rule compares.
std::int32_t Ticks() { return static_cast<std::int32_t>(ElapsedMilliseconds()); }

// The loop's pauses give the processor back while the painter is idle; input
// ends them the moment it comes (a blind sleep would hold back a fast mouse,
// whose moves the window system then merges: half of a 1000 Hz mouse's moves
// were lost so).
void Pause() { Tk().WaitForInput(2); }

// Idle with unsaved changes, the loop looks for input this often.
constexpr int kIdleTick = 10;

}  // namespace

bool StatusRefreshDue(std::int32_t now, std::int32_t last) {
  // The ticks wrap every 49.7 days: the time since the last refresh is their
  // difference taken modulo 2^32, whatever the uptime.
  const std::uint32_t since = static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(last);
  return last == 0 || since > 16u;
}

void RunMainLoop() {
  GlobalState& g = G();
  do {
    // While an export runs (or its status text shows) the loop must come round
    // without input to follow it.
    // So must the recovery copy's clock while there are unsaved changes.
    // So must a save being written.
    const bool exporting = ExportPending() || SavePending();
    const bool keepingTime = RecoveryWaiting();
    // So must a stroke's frame still to be shown.
    const int frame = MillisecondsToCanvasFrame();
    // The recovery clock and the frame wait for input no longer than their
    // tick, and input that comes meanwhile is taken at once.
    const int wait = frame >= 0 && (!keepingTime || frame < kIdleTick) ? frame : kIdleTick;
    const Event e = exporting                   ? Tk().PollEvent()
                    : keepingTime || frame >= 0 ? Tk().WaitEventFor(wait)
                                                : Tk().WaitEvent();
    if (exporting) {
      PollExport();
      if (PollSave()) RefreshRecentMenu();  // the saved file heads the list now
    }
    TickRecoveryCopy(ElapsedMilliseconds());
    if (e.kind == EventKind::kNone) ShowCanvasWhenDue();  // the frame's time has come
    g.event = static_cast<std::int32_t>(e.kind);
    // During a stroke the readouts follow the canvas's frames (in the same
    // repaint); an event in hand is handled without a pause.
    if (StrokeRunning()) {
      if (g.event == 0) Pause();
    } else if (StatusRefreshDue(Ticks(), g.lastStatusTick)) {
      g.lastStatusTick = Ticks();
      UpdateReadouts();
    } else if (g.event == 0) {
      Pause();
    }
    if (g.event != 0) {
      HandleEvent(e);
      ShowCanvasWhenDue();
    } else {
      Pause();
    }
  } while (g.quitRequested != 1);
}

}  // namespace colvaro
