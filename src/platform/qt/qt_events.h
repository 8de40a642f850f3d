// The event queue: raw messages translated once at the top-level window, the
// widgets' own events, and the loop that turns Qt until the queue holds something.
#pragma once

#include <atomic>

#include "platform/qt/qt_tablet.h"
#include "platform/qt/qt_toolkit_state.h"

class QEvent;
class QObject;

namespace colvaro::qt {

class EventQueue {
 public:
  explicit EventQueue(ToolkitState& state) : s_(state) {}

  void TranslateInput(QObject* target, QEvent* event);
  void Push(const Event& e, int control = -1);
  Event WaitEvent();
  bool EventPending();
  Event PollEvent();
  Event WaitEventFor(int milliseconds);
  void WaitForInput(int milliseconds);
  // Any thread: the wait in progress, or the next, ends with no event.
  void WakeUp();
  int EventControlKey();

 private:
  using Window = ToolkitState::Window;
  using Pointer = ToolkitState::Pointer;
  using Queued = ToolkitState::Queued;

  Event Take();
  void Pump(bool wait);

  // Takes a wake-up that came (true), if one did.
  bool TakeWakeUp();

  ToolkitState& s_;
  Pens pens_{s_};
  std::atomic<bool> woken_{false};
};

}  // namespace colvaro::qt
