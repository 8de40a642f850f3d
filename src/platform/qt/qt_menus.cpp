// The menu bar, pop-up menus and keyboard shortcuts: each delivers its command number.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>

#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_toolkit_impl.h"
#include "platform/qt/qt_widgets.h"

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

bool QtToolkit::CreateMenuBar(WindowNumber n) {
  Window* w = FindWindow(n);
  if (!w) return false;
  menuBar_ = w->top->menuBar();
  menuBar_->setNativeMenuBar(false);
  menuBar_->show();
  menuStack_.clear();
  inPopup_ = false;
  return true;
}

void QtToolkit::MenuTitle(const std::string& text) {
  if (!menuBar_) return;
  inPopup_ = false;
  menuStack_.assign(1, menuBar_->addMenu(ToQCaption(text)));
  LeaveKeyboardModeWhenClosed(menuStack_.back(), menuBar_);
}

// "caption\tShortcut": Qt shows the part after the tab right-aligned as the
// shortcut hint; nothing is bound to it.
void QtToolkit::MenuItem(MenuItemNumber n, const std::string& text) {
  if (menuStack_.empty()) return;
  QAction* action = menuStack_.back()->addAction(ToQCaption(text));
  const WindowNumber window = inPopup_ ? MainWindowNumber() : WindowOfWidget(menuBar_);
  QObject::connect(action, &QAction::triggered, action, [this, n, window] {
    Event e;
    e.kind = EventKind::kMenu;
    e.window = window;
    e.source = n;
    Push(e);
  });
  if (!inPopup_) menuActions_.emplace(n, MenuEntry{action, window});
}

void QtToolkit::MenuSeparator() {
  if (!menuStack_.empty()) menuStack_.back()->addSeparator();
}

void QtToolkit::OpenSubMenu(const std::string& text) {
  if (menuStack_.empty()) return;
  menuStack_.push_back(menuStack_.back()->addMenu(ToQCaption(text)));
}

void QtToolkit::CloseSubMenu() {
  if (menuStack_.size() > 1) menuStack_.pop_back();
}

void QtToolkit::SetMenuItemChecked(MenuItemNumber n, bool checked) {
  auto [begin, end] = menuActions_.equal_range(n);
  for (auto it = begin; it != end; ++it) {
    QAction* a = it->second.action;
    if (!a) continue;
    a->setCheckable(true);
    a->setChecked(checked);
  }
}

void QtToolkit::DisableMenuItem(MenuItemNumber n, bool disabled) {
  auto [begin, end] = menuActions_.equal_range(n);
  for (auto it = begin; it != end; ++it) {
    if (QAction* a = it->second.action) a->setEnabled(!disabled);
  }
}

void QtToolkit::SetMenuItemText(MenuItemNumber n, const std::string& text) {
  auto [begin, end] = menuActions_.equal_range(n);
  for (auto it = begin; it != end; ++it) {
    QAction* a = it->second.action;
    if (!a) continue;
    a->setText(ToQ(text));
    a->setVisible(!text.empty());
  }
}

std::vector<QAction*> QtToolkit::MenuActions(MenuItemNumber n) const {
  std::vector<QAction*> out;
  auto [begin, end] = menuActions_.equal_range(n);
  for (auto it = begin; it != end; ++it) {
    if (it->second.action) out.push_back(it->second.action.data());
  }
  return out;
}

QMenuBar* QtToolkit::MenuBarOf(WindowNumber n) const {
  const Window* w = FindWindow(n);
  return w ? qobject_cast<QMenuBar*>(w->top->menuWidget()) : nullptr;
}

bool QtToolkit::CreatePopupMenu(int n) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  auto menu = std::make_unique<QMenu>();
  menuStack_.assign(1, menu.get());
  inPopup_ = true;
  popups_[n] = std::move(menu);
  return true;
}

// Blocks until the menu closes, as the home platform's pop-up menus do; the
// entry chosen arrives as a command event.
void QtToolkit::DisplayPopupMenu(int n, int screenX, int screenY) {
  auto it = popups_.find(n);
  if (it == popups_.end()) return;
  const WindowNumber active = ActiveWindow();
  it->second->exec(QPoint(screenX, screenY));
  Reactivate(active >= 0 ? active : MainWindowNumber());
}

QMenu* QtToolkit::PopupMenu(int n) const {
  auto it = popups_.find(n);
  return it == popups_.end() ? nullptr : it->second.get();
}

// Window-wide: active whatever control of the window has the focus, dead while
// another window (a dialog) is active. A key given twice keeps the last command.
void QtToolkit::AddKeyboardShortcut(WindowNumber n, const std::string& keys, MenuItemNumber command) {
  Window* w = FindWindow(n);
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
    Push(e);
  });
  w->shortcuts[key] = shortcut;
}

}  // namespace colvaro::qt
