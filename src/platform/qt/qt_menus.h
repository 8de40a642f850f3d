// Menus: the menu bar, pop-up menus and keyboard shortcuts.
#pragma once

#include <string>
#include <vector>

#include "platform/qt/qt_toolkit_state.h"

// Builds menus step by step through a stack of open menus in the shared state. MenuTitle or
// CreatePopupMenu starts the stack, items and separators go to the menu on top, and OpenSubMenu
// and CloseSubMenu move up and down; CreateMenuBar must come before MenuTitle. Choosing an item or
// pressing a shortcut queues a menu event with its number.
class QAction;
class QMenu;
class QMenuBar;

namespace colvaro::qt {

class EventQueue;
class Windows;

class Menus {
 public:
  Menus(ToolkitState& state, EventQueue& events, Windows& windows) : s_(state), events_(events), windows_(windows) {}

  bool CreateMenuBar(WindowNumber n);
  void MenuTitle(const std::string& text);
  void MenuItem(MenuItemNumber n, const std::string& text);
  void MenuSeparator();
  void OpenSubMenu(const std::string& text);
  void CloseSubMenu();
  // Reaches the bar items with this number; pop-up items are not recorded for it.
  void SetMenuItemChecked(MenuItemNumber n, bool checked);
  void DisableMenuItem(MenuItemNumber n, bool disabled);
  void SetMenuItemText(MenuItemNumber n, const std::string& text);
  std::vector<QAction*> MenuActions(MenuItemNumber n) const;
  QMenuBar* MenuBarOf(WindowNumber n) const;
  bool CreatePopupMenu(int n);
  void DisplayPopupMenu(int n, int screenX, int screenY);
  QMenu* PopupMenu(int n) const;
  void AddKeyboardShortcut(WindowNumber n, const std::string& keys, MenuItemNumber command);

 private:
  using Window = ToolkitState::Window;
  using MenuEntry = ToolkitState::MenuEntry;

  ToolkitState& s_;
  EventQueue& events_;
  Windows& windows_;
};

}  // namespace colvaro::qt
