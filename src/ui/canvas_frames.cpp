#include "ui/canvas_frames.h"

#include <cstdint>

#include "app/numbers.h"
#include "document/canvas.h"
#include "document/canvas_show.h"
#include "platform/clock.h"
#include "platform/toolkit.h"
#include "ui/layer_thumbnails.h"
#include "ui/readouts.h"
#include "ui/stroke_input.h"
#include "ui/tools/tool_controller.h"

namespace colvaro {

namespace {

struct Frames {
  FrameClock clock = nullptr;
  std::uint32_t lastShow = 0;
  bool shownOnce = false;
  bool fieldWaiting = false;  // the pointer's field is behind the pointer
  std::uint64_t shows = 0;
};

Frames& F() {
  static Frames frames;
  return frames;
}

std::uint32_t Now() { return F().clock != nullptr ? F().clock() : ElapsedMilliseconds(); }

void Shown() {
  ++F().shows;
  F().lastShow = Now();
  F().shownOnce = true;
}

// The canvas control repaints the surface's changed rectangles.
class ProgramScreen : public CanvasScreen {
 public:
  void Show(const Rect& changed) override {
    Tk().CanvasChanged(ctl::kCanvas, changed);
    FollowLayerChange(changed);  // the row's thumbnail, with the same frame
    Shown();
  }
};

// The time since the last show, taken modulo 2^32 as the ticks wrap.
std::uint32_t SinceLastShow() { return Now() - F().lastShow; }

// Before the first show lastShow means nothing, so a frame is due. Unsigned subtraction survives
// the wrap: from 4294967290 to 4 is 10 ms.
bool FrameDue() { return !F().shownOnce || SinceLastShow() >= static_cast<std::uint32_t>(kCanvasFrameMilliseconds); }

bool Waiting() { return F().fieldWaiting || CanvasChangesWaiting() || tools::ToolOverlayWaiting(); }

}  // namespace

void InstallCanvasScreen() {
  static ProgramScreen screen;
  SetCanvasScreen(&screen);
}

void ShowCanvas() {
  bool shown = false;
  if (F().fieldWaiting) {
    F().fieldWaiting = false;
    UpdateCoordinateField();
    Shown();
    shown = true;
  }
  if (CanvasChangesWaiting()) {
    RefreshCanvas();
    shown = true;
  }
  if (tools::ToolOverlayWaiting()) {
    tools::ShowWaitingToolOverlay();
    Shown();
    shown = true;
  }
  // While a stroke runs the readouts change with its frames, shown with them.
  if (shown && StrokeRunning()) UpdateReadouts();
}

// During a stroke the field waits for the frame, which the stroke's step or
// the loop shows when due.
void FollowPointerField() {
  if (StrokeRunning()) {
    F().fieldWaiting = true;
    return;
  }
  F().fieldWaiting = false;
  UpdateCoordinateField();
}

int MillisecondsToCanvasFrame() {
  if (!Waiting()) return -1;
  if (FrameDue()) return 0;
  return kCanvasFrameMilliseconds - static_cast<int>(SinceLastShow());
}

void SetFrameClock(FrameClock clock) {
  F().clock = clock;
  // The old stamp came from another clock, so it must not be compared with the new one.
  F().shownOnce = false;
}

std::uint64_t CanvasShows() { return F().shows; }

void ShowCanvasWhenDue() {
  if (FrameDue()) ShowCanvas();  // nothing waiting shows nothing
}

}  // namespace colvaro
