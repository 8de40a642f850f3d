// The toolkit's records: finding a window or a gadget by its number or its widget.
#include "platform/qt/qt_toolkit_state.h"

#include <QWindow>

#include "platform/qt/qt_widgets.h"

namespace colvaro::qt {

// A record whose top widget is gone counts as not found, so callers can use top without a check of
// their own.
ToolkitState::Window* ToolkitState::FindWindow(WindowNumber n) {
  auto it = windows.find(n);
  return it == windows.end() || !it->second.top ? nullptr : &it->second;
}

const ToolkitState::Window* ToolkitState::FindWindow(WindowNumber n) const {
  auto it = windows.find(n);
  return it == windows.end() || !it->second.top ? nullptr : &it->second;
}

WindowNumber ToolkitState::WindowOfWidget(const QWidget* w) const {
  if (!w) return -1;
  // window() climbs to the top-level ancestor, so a gadget at any depth finds its window. A widget
  // in a separate dialog ends at the dialog and gives -1.
  const QWidget* top = w->window();
  for (const auto& [n, win] : windows) {
    if (win.top.get() == top) return n;
  }
  return -1;
}

WindowNumber ToolkitState::WindowOfHandle(const QWindow* handle) const {
  if (!handle) return -1;
  for (const auto& [n, win] : windows) {
    // windowHandle() is null until Qt has made the native window; handle is not null here, so such
    // a window does not match.
    if (win.top && win.top->windowHandle() == handle) return n;
  }
  return -1;
}

// Number 0 wins if it has a record. Otherwise the lowest order does: window 7 with order 3 beats
// window 4 with order 5. Without windows the result is -1.
WindowNumber ToolkitState::MainWindowNumber() const {
  if (windows.count(0)) return 0;
  WindowNumber best = -1;
  std::uint64_t order = ~std::uint64_t{0};
  for (const auto& [n, win] : windows) {
    if (win.order < order) {
      order = win.order;
      best = n;
    }
  }
  return best;
}

QWidget* ToolkitState::WindowWidget(WindowNumber n) const {
  const Window* w = FindWindow(n);
  return w ? w->top.get() : nullptr;
}

QWidget* ToolkitState::ClientWidget(WindowNumber n) const {
  const Window* w = FindWindow(n);
  return w ? w->client : nullptr;
}

const ToolkitState::Gadget* ToolkitState::FindGadget(ControlNumber n) const {
  auto it = gadgets.find(n);
  return it == gadgets.end() || !it->second.widget ? nullptr : &it->second;
}

}  // namespace colvaro::qt
