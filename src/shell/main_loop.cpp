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
#include "ui/file_jobs.h"
#include "ui/readouts.h"
#include "ui/recent_menu.h"
#include "ui/recovery_notice.h"
#include "ui/stroke_input.h"
#include "ui/timelapse_export.h"
#include "ui/tools/tool_controller.h"

namespace colvaro {

namespace {

// The tick count as the 32-bit signed value the refresh rule compares.
std::int32_t Ticks() { return static_cast<std::int32_t>(ElapsedMilliseconds()); }

// The earlier of two waits in milliseconds (-1: none).
int Earlier(int a, int b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return a < b ? a : b;
}

// The readouts refresh at most every 17 ms: one that waits for its time (after
// an event) is due this many milliseconds from now.
int MillisecondsToReadouts(bool waiting, std::int32_t last) {
  if (!waiting) return -1;
  return StatusRefreshDue(Ticks(), last) ? 0 : MillisecondsUntil(static_cast<std::uint32_t>(last) + 17u, Ticks());
}

}  // namespace

bool StatusRefreshDue(std::int32_t now, std::int32_t last) {
  // The ticks wrap every 49.7 days: the time since the last refresh is their
  // difference taken modulo 2^32, whatever the uptime.
  const std::uint32_t since = static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(last);
  return last == 0 || since > 16u;
}

int MillisecondsToNextDue(const LoopDue& due) {
  return Earlier(Earlier(Earlier(due.frame, due.recovery), Earlier(due.exportPoll, due.savePoll)), due.readouts);
}

void RunMainLoop() {
  GlobalState& g = G();
  bool readoutsWaiting = true;  // the first round shows them
  bool idleRound = false;       // the last round's wait ended with nothing to do
  do {
    // What is due, and when: the loop sleeps in the toolkit until the first of
    // those or input comes (a worker that ends wakes it), and never polls.
    const bool jobs = ExportPending() || SavePending() || TimelapsePending();
    if (jobs) {
      PollExport();
      PollTimelapse();
      if (PollSave()) RefreshRecentMenu();  // the saved file heads the list now
    }
    TickRecoveryCopy(ElapsedMilliseconds());
    if (tools::TransformApplying()) tools::PollTransformApply();
    LoopDue due;
    due.frame = MillisecondsToCanvasFrame();
    due.recovery = MillisecondsToRecoveryTick(ElapsedMilliseconds());
    due.exportPoll = Earlier(MillisecondsToExportPoll(), MillisecondsToTimelapsePoll());
    due.savePoll = MillisecondsToSavePoll();
    due.readouts = StrokeRunning() ? -1 : MillisecondsToReadouts(readoutsWaiting, g.lastStatusTick);
    int wait = Earlier(MillisecondsToNextDue(due), tools::MillisecondsToTransformPoll());
    // Something due that the round did not take (a frame the canvas holds back)
    // gets a millisecond, so that the loop never spins.
    if (wait == 0 && idleRound) wait = 1;
    const Event e = wait < 0 ? Tk().WaitEvent() : wait == 0 ? Tk().PollEvent() : Tk().WaitEventFor(wait);
    idleRound = e.kind == EventKind::kNone;
    if (e.kind == EventKind::kNone) ShowCanvasWhenDue();  // the frame's time has come
    g.event = static_cast<std::int32_t>(e.kind);
    // During a stroke the readouts follow the canvas's frames (in the same
    // repaint).
    if (!StrokeRunning() && readoutsWaiting && StatusRefreshDue(Ticks(), g.lastStatusTick)) {
      g.lastStatusTick = Ticks();
      UpdateReadouts();
      readoutsWaiting = false;
      idleRound = false;
    }
    if (g.event != 0) {
      HandleEvent(e);
      ShowCanvasWhenDue();
      readoutsWaiting = true;  // they show what the event changed, within 17 ms
    }
  } while (g.quitRequested != 1);
}

}  // namespace colvaro
