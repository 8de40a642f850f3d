// Windows: opening, closing, sizes, activation, the pointer, the toolbar and
// the status bar.
#pragma once

#include <string>

#include "platform/qt/qt_toolkit_state.h"

class QAction;
class QToolBar;

namespace colvaro::qt {

class EventQueue;

// Works on windows by the program's numbers. The records live in the shared ToolkitState, and what
// the user does comes back as events in the EventQueue, not as return values.
class Windows {
 public:
  // Both references are kept, not owned. The callbacks attached to windows and toolbar buttons
  // capture this object, so it and both references must outlive them.
  Windows(ToolkitState& state, EventQueue& events) : s_(state), events_(events) {}

  // Handles events before it returns, so other callbacks may run during the call.
  bool OpenWindow(WindowNumber n, int x, int y, int w, int h, const std::string& title, unsigned flags,
                  WindowNumber parent);
  bool SetWindowTitle(WindowNumber n, const std::string& title);
  std::string WindowTitle(WindowNumber n);
  void CloseWindow(WindowNumber n);
  bool IsWindow(WindowNumber n);
  void Reactivate(WindowNumber n);
  // The size queries return 0 for a window that is not open.
  int WindowInnerWidth(WindowNumber n);
  int WindowInnerHeight(WindowNumber n);
  int MenuBarHeight(WindowNumber n);
  WindowNumber ActiveWindow();
  void SetActiveWindow(WindowNumber n);
  void DisableWindow(WindowNumber n, bool disabled);
  // Returns -1 when the pointer is unknown or outside the client area on this axis.
  int WindowMouseX(WindowNumber n);
  int WindowMouseY(WindowNumber n);
  Color WindowPixel(WindowNumber n, int x, int y);
  int WindowScreenX(WindowNumber n);
  int WindowScreenY(WindowNumber n);
  void UseGadgetList(WindowNumber n);
  bool CreateToolBar(WindowNumber n);
  void ToolBarButton(MenuItemNumber n, ToolbarIcon icon, const std::string& tooltip);
  void ToolBarSeparator();
  QAction* ToolBarAction(MenuItemNumber n) const;
  QToolBar* ToolBarOf(WindowNumber n) const;
  bool CreateStatusBar(WindowNumber n);
  void AddStatusBarField(int width);
  void StatusBarText(int field, const std::string& text, StatusAppearance a);
  std::string StatusBarFieldText(int field);

 private:
  using Window = ToolkitState::Window;

  bool ActiveWindowWidgetIsOurs() const;
  // Needed after either bar is created and at each resize, as no Qt layout manages them.
  void LayoutBars(Window& w);

  ToolkitState& s_;
  EventQueue& events_;
};

}  // namespace colvaro::qt
