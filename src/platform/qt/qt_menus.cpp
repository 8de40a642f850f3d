// The menu bar, pop-up menus and keyboard shortcuts: each delivers its command number.
#include "platform/qt/qt_menus.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>

#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_events.h"
#include "platform/qt/qt_widgets.h"
#include "platform/qt/qt_windows.h"

namespace colvaro::qt {

namespace {

// A menu of the bar closed with Esc leaves the bar in Qt's keyboard mode, which
// would take the next key (the next Esc only ends that mode). Once the last
// menu has closed, the bar leaves that mode itself, so that the next key goes
// to the window as after any other close.
void LeaveKeyboardModeWhenClosed(QMenu* menu, QMenuBar* bar) {
  QObject::connect(menu, &QMenu::aboutToHide, bar, [bar] {
    QTimer::singleShot(0, bar, [bar] {
      if (QApplication::activePopupWidget() != nullptr || bar->activeAction() == nullptr || !bar->hasFocus()) return;
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(bar, &esc);
    });
  });
}

}  // namespace

bool Menus::CreateMenuBar(WindowNumber n) {
  Window* w = s_.FindWindow(n);
  if (!w) return false;
  s_.menuBar = w->top->menuBar();
  s_.menuBar->setNativeMenuBar(false);
  s_.menuBar->show();
  s_.menuStack.clear();
  s_.inPopup = false;
  return true;
}

void Menus::MenuTitle(const std::string& text) {
  if (!s_.menuBar) return;
  s_.inPopup = false;
  s_.menuStack.assign(1, s_.menuBar->addMenu(ToQCaption(text)));
  LeaveKeyboardModeWhenClosed(s_.menuStack.back(), s_.menuBar);
}

// "caption\tShortcut": Qt shows the part after the tab right-aligned as the
// shortcut hint; nothing is bound to it.
void Menus::MenuItem(MenuItemNumber n, const std::string& text) {
  if (s_.menuStack.empty()) return;
  QAction* action = s_.menuStack.back()->addAction(ToQCaption(text));
  const WindowNumber window = s_.inPopup ? s_.MainWindowNumber() : s_.WindowOfWidget(s_.menuBar);
  QObject::connect(action, &QAction::triggered, action, [this, n, window] {
    Event e;
    e.kind = EventKind::kMenu;
    e.window = window;
    e.source = n;
    events_.Push(e);
  });
  if (!s_.inPopup) s_.menuActions.emplace(n, MenuEntry{action, window});
}

void Menus::MenuSeparator() {
  if (!s_.menuStack.empty()) s_.menuStack.back()->addSeparator();
}

void Menus::OpenSubMenu(const std::string& text) {
  if (s_.menuStack.empty()) return;
  s_.menuStack.push_back(s_.menuStack.back()->addMenu(ToQCaption(text)));
}

void Menus::CloseSubMenu() {
  if (s_.menuStack.size() > 1) s_.menuStack.pop_back();
}

void Menus::SetMenuItemChecked(MenuItemNumber n, bool checked) {
  auto [begin, end] = s_.menuActions.equal_range(n);
  for (auto it = begin; it != end; ++it) {
    QAction* a = it->second.action;
    if (!a) continue;
    a->setCheckable(true);
    a->setChecked(checked);
  }
}

void Menus::DisableMenuItem(MenuItemNumber n, bool disabled) {
  auto [begin, end] = s_.menuActions.equal_range(n);
  for (auto it = begin; it != end; ++it) {
    if (QAction* a = it->second.action) a->setEnabled(!disabled);
  }
}

void Menus::SetMenuItemText(MenuItemNumber n, const std::string& text) {
  auto [begin, end] = s_.menuActions.equal_range(n);
  for (auto it = begin; it != end; ++it) {
    QAction* a = it->second.action;
    if (!a) continue;
    a->setText(ToQ(text));
    a->setVisible(!text.empty());
  }
}

std::vector<QAction*> Menus::MenuActions(MenuItemNumber n) const {
  std::vector<QAction*> out;
  auto [begin, end] = s_.menuActions.equal_range(n);
  for (auto it = begin; it != end; ++it) {
    if (it->second.action) out.push_back(it->second.action.data());
  }
  return out;
}

QMenuBar* Menus::MenuBarOf(WindowNumber n) const {
  const Window* w = s_.FindWindow(n);
  return w ? qobject_cast<QMenuBar*>(w->top->menuWidget()) : nullptr;
}

bool Menus::CreatePopupMenu(int n) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  auto menu = std::make_unique<QMenu>();
  s_.menuStack.assign(1, menu.get());
  s_.inPopup = true;
  s_.popups[n] = std::move(menu);
  return true;
}

// Blocks until the menu closes, as the home platform's pop-up menus do; the
// entry chosen arrives as a command event.
void Menus::DisplayPopupMenu(int n, int screenX, int screenY) {
  auto it = s_.popups.find(n);
  if (it == s_.popups.end()) return;
  const WindowNumber active = windows_.ActiveWindow();
  it->second->exec(QPoint(screenX, screenY));
  windows_.Reactivate(active >= 0 ? active : s_.MainWindowNumber());
}

QMenu* Menus::PopupMenu(int n) const {
  auto it = s_.popups.find(n);
  return it == s_.popups.end() ? nullptr : it->second.get();
}

// Window-wide: active whatever control of the window has the focus, dead while
// another window (a dialog) is active. A key given twice keeps the last command.
void Menus::AddKeyboardShortcut(WindowNumber n, const std::string& keys, MenuItemNumber command) {
  Window* w = s_.FindWindow(n);
  if (!w) return;
  const QKeySequence sequence = QKeySequence::fromString(ToQ(keys), QKeySequence::PortableText);
  if (sequence.isEmpty()) return;
  const std::string key = FromQ(sequence.toString(QKeySequence::PortableText));
  if (auto old = w->shortcuts.find(key); old != w->shortcuts.end()) {
    old->second->deleteLater();
    old->second->setEnabled(false);
    w->shortcuts.erase(old);
  }
  auto* shortcut = new QShortcut(sequence, w->top.get());
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, shortcut, [this, n, command] {
    Event e;
    e.kind = EventKind::kMenu;
    e.window = n;
    e.source = command;
    events_.Push(e);
  });
  w->shortcuts[key] = shortcut;
}

}  // namespace colvaro::qt
