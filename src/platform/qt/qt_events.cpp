// The event queue: raw messages translated once at the top-level window, the
// widgets' own events, and a hand-written loop that turns Qt until the queue
// holds something.
#include "platform/qt/qt_events.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMetaObject>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_widgets.h"

namespace colvaro::qt {

namespace {

EventKind ButtonKind(Qt::MouseButton button, bool down) {
  switch (button) {
    case Qt::LeftButton:
      return down ? EventKind::kLeftButtonDown : EventKind::kLeftButtonUp;
    case Qt::RightButton:
      return down ? EventKind::kRightButtonDown : EventKind::kRightButtonUp;
    case Qt::MiddleButton:
      return down ? EventKind::kMiddleButtonDown : EventKind::kMiddleButtonUp;
    default:
      return EventKind::kNone;
  }
}

}  // namespace

// Every Qt event passes here before it reaches its receiver. A mouse or key
// event is seen once at its window (QWindow) and again at every widget it
// propagates to: only the first sighting counts.
void EventQueue::TranslateInput(QObject* target, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool mouse = type == QEvent::MouseMove || type == QEvent::MouseButtonPress ||
                     type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
  const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
  if (!target->isWindowType()) return;
  if (pens_.TranslateTablet(target, event)) return;
  auto* handle = static_cast<QWindow*>(target);
  if (mouse) {
    const auto* me = static_cast<QMouseEvent*>(event);
    pens_.MatchPen(me->globalPosition());
    s_.pointer = {true, s_.pen.valid ? s_.pen.global : me->globalPosition()};
    const WindowNumber n = s_.WindowOfHandle(handle);
    // A pop-up menu owns the pointer while it is open; the second press of a
    // double click was already reported as a press.
    if (n < 0 || QApplication::activePopupWidget() || type == QEvent::MouseButtonDblClick) return;
    // The menu bar is not part of the client area: pointing and clicking
    // there is no message for the program (unless a button held elsewhere
    // drags across it).
    const Window* w = s_.FindWindow(n);
    QWidget* bar = w ? w->top->menuWidget() : nullptr;
    if (bar && bar->isVisible() && type != QEvent::MouseButtonRelease &&
        bar->rect().contains(bar->mapFromGlobal(me->globalPosition()).toPoint())) {
      const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? me->buttons() & ~me->button() : me->buttons();
      if (held == Qt::NoButton) return;
    }
    Event e;
    e.window = n;
    e.kind =
        type == QEvent::MouseMove ? EventKind::kMouseMove : ButtonKind(me->button(), type == QEvent::MouseButtonPress);
    if (e.kind == EventKind::kNone) return;
    Push(e, me->modifiers().testFlag(Qt::ControlModifier) ? 1 : 0);
    return;
  }
  if (type == QEvent::Leave) {
    // Off every window of the program (unless a held button keeps reporting).
    if (s_.WindowOfHandle(handle) >= 0 && QGuiApplication::mouseButtons() == Qt::NoButton) s_.pointer.known = false;
    return;
  }
  if (key) {
    const WindowNumber n = s_.WindowOfHandle(handle);
    if (n < 0 || QApplication::activePopupWidget()) return;
    const auto* ke = static_cast<QKeyEvent*>(event);
    // Key repeat gives repeated presses only, as on the program's home platform.
    if (type == QEvent::KeyRelease && ke->isAutoRepeat()) return;
    Event e;
    e.window = n;
    e.kind = type == QEvent::KeyPress ? EventKind::kKeyDown : EventKind::kKeyUp;
    e.key = VirtualKey(ke->key(), ke->modifiers());
    Push(e);
  }
}

// While a modal box of the program runs, nothing reaches the queue.
// Each event remembers where the pointer was when it came, for WindowMouseX/Y
// while it is handled.
void EventQueue::Push(const Event& e, int control) {
  if (s_.modalDepth > 0) return;
  Pointer at = s_.pointer;
  if (!at.known && s_.liveCursor) at = {true, QPointF(QCursor::pos())};
  Event queued = e;
  pens_.AttachPointer(queued, at);
  s_.queue.push_back({queued, at, control});
}

Event EventQueue::Take() {
  Queued q = s_.queue.front();
  s_.queue.pop_front();
  s_.eventPointer = q.pointer;
  s_.eventControl = q.control;
  return q.event;
}

void EventQueue::Pump(bool wait) {
  QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
  // No exec() runs, so the widgets freed with deleteLater go here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Event EventQueue::WaitEvent() {
  for (;;) {
    if (!s_.queue.empty()) return Take();
    if (s_.windows.empty()) {
      // Nothing could ever arrive: do not block.
      Pump(false);
      return s_.queue.empty() ? Event{} : Take();
    }
    if (TakeWakeUp()) return Event{};
    Pump(true);
  }
}

void EventQueue::WakeUp() {
  // One posted call ends the wait however many wake-ups come before it runs;
  // it does nothing itself: its arrival ends processEvents' wait.
  if (woken_.exchange(true)) return;
  if (QCoreApplication* app = QCoreApplication::instance()) {
    QMetaObject::invokeMethod(
        app, [] {}, Qt::QueuedConnection);
  }
}

bool EventQueue::TakeWakeUp() { return woken_.exchange(false); }

bool EventQueue::EventPending() {
  if (s_.queue.empty()) Pump(false);
  return !s_.queue.empty();
}

Event EventQueue::PollEvent() {
  if (s_.queue.empty()) Pump(false);
  return s_.queue.empty() ? Event{} : Take();
}

Event EventQueue::WaitEventFor(int milliseconds) {
  WaitForInput(milliseconds);
  return s_.queue.empty() ? Event{} : Take();
}

void EventQueue::WaitForInput(int milliseconds) {
  if (s_.queue.empty()) Pump(false);
  if (s_.queue.empty() && !s_.windows.empty() && milliseconds > 0) {
    // The timer's own event ends the wait when no input comes first.
    const QDeadlineTimer deadline(milliseconds);
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(milliseconds);
    while (s_.queue.empty() && !deadline.hasExpired() && !TakeWakeUp()) Pump(true);
  }
}

int EventQueue::EventControlKey() { return s_.eventControl; }

}  // namespace colvaro::qt
