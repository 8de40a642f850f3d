// Windows: opening, closing, sizes, activation, the pointer, the toolbar and
// the status bar.
#include "platform/qt/qt_windows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_events.h"
#include "platform/qt/qt_widgets.h"

namespace colvaro::qt {

namespace {
// Fixed, unlike the status bar's height, which follows its font; LayoutBars uses it.
constexpr int kToolBarHeight = 30;

// With COLVARO_STATUS_LOG naming a file, every text the status bar is given
// is appended to it, a line each: what the painter reads there, for scripts.
void LogStatusText(int field, const std::string& text) {
  struct Close {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  // The environment is read once, at the first call; changing the variable later has no effect. A
  // file that cannot be opened leaves the pointer null, and logging stays off for the run.
  static const std::unique_ptr<std::FILE, Close> log = [] {
    const char* name = std::getenv("COLVARO_STATUS_LOG");
    return std::unique_ptr<std::FILE, Close>(name && *name ? std::fopen(name, "a") : nullptr);
  }();
  if (!log || text.empty()) return;
  std::fprintf(log.get(), "%d %s\n", field, text.c_str());
  // Flushed line by line, so a script reading the file while the program runs sees each text at
  // once.
  std::fflush(log.get());
}

// The screen area free of panels and task bars: that of the given window's screen, else of the
// primary one, else a fixed size when Qt knows no screen.
QRect AvailableScreen(const QWidget* near) {
  QScreen* screen = near && near->screen() ? near->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
}

// The offscreen platform has no stacking order (and says so at every call).
void Raise(QWidget* top) {
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) top->raise();
}

// Until the window system shows the window (a window manager may first give
// a maximised window its final size), briefly: the program reads the sizes
// right after opening.
void WaitUntilShown(QWidget* top) {
  QElapsedTimer clock;
  clock.start();
  // Gives up after about 500 ms, as a window may stay unexposed. User input is held back
  // meanwhile, so no click or key is handled while the window is half open.
  while (top->windowHandle() && !top->windowHandle()->isExposed() && clock.elapsed() < 500) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!top->windowHandle()->isExposed()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // One more round after exposure takes in events, such as a resize, that came with it.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

Qt::WindowFlags QtFlags(unsigned flags, bool owned) {
  Qt::WindowFlags f = owned ? Qt::Dialog : Qt::Window;
  // Without this hint Qt adds its default title bar and buttons; with it the window gets just
  // those chosen below.
  f |= Qt::CustomizeWindowHint;
  if (flags & kWindowTitleBar) f |= Qt::WindowTitleHint;
  // The system menu and close button sit in the title bar, so this flag brings the title bar
  // along.
  if (flags & kWindowSystemMenu) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint;
  if (flags & kWindowMinimizeGadget) f |= Qt::WindowMinimizeButtonHint;
  if (flags & kWindowMaximizeGadget) f |= Qt::WindowMaximizeButtonHint;
  return f;
}
}  // namespace

bool Windows::OpenWindow(WindowNumber n, int x, int y, int w, int h, const std::string& title, unsigned flags,
                         WindowNumber parent) {
  // Widgets need a QApplication; with none, or only a core application, opening fails before
  // anything is changed.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  // Reusing a number closes the old window and those it owns first. The owner is looked up
  // afterwards, so a parent closed by this step counts as none.
  if (s_.FindWindow(n)) CloseWindow(n);
  const Window* owner = parent >= 0 ? s_.FindWindow(parent) : nullptr;

  Window win;
  // The owner becomes the Qt parent as well, so deleting the owner's widget would delete this one
  // too. CloseWindow therefore closes owned windows first.
  win.top = std::make_unique<TopWindow>(owner ? owner->top.get() : nullptr, QtFlags(flags, owner != nullptr));
  win.top->setWindowTitle(ToQ(title));
  win.top->setAttribute(Qt::WA_DeleteOnClose, false);
  win.client = new ClientArea(win.top.get());
  win.top->setCentralWidget(win.client);
  win.parent = owner ? parent : -1;
  win.order = ++s_.windowOrder;
  TopWindow* top = win.top.get();
  // The callbacks capture the window's number, not a pointer to its entry. The request is only
  // queued here; the window stays until the program calls CloseWindow.
  top->onCloseRequest = [this, n] {
    Event e;
    e.kind = EventKind::kCloseWindow;
    e.window = n;
    events_.Push(e);
  };
  s_.windows[n] = std::move(win);
  Window& self = s_.windows[n];
  self.client->onResize = [this, n] {
    // Looked up at each call, since a resize can still arrive after the entry has left the map.
    Window* w2 = s_.FindWindow(n);
    if (!w2) return;
    LayoutBars(*w2);
    // After the window is up, each new size is news for the program (one
    // waiting is enough: it lays the window out for the size it then has).
    const bool waiting =
        !s_.queue.empty() && s_.queue.back().event.kind == EventKind::kSizeWindow && s_.queue.back().event.window == n;
    // The bars follow every resize, but the program hears of none before OpenWindow has finished.
    if (!w2->shown || waiting) return;
    Event e;
    e.kind = EventKind::kSizeWindow;
    e.window = n;
    events_.Push(e);
  };

  const QRect screen = AvailableScreen(owner ? owner->top.get() : nullptr);
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (flags & kWindowScreenCentered) {
    // Shrunk to the screen before centring, and w and h themselves change because setFixedSize
    // uses them below.
    w = std::min(w, screen.width());
    h = std::min(h, screen.height());
  }
  // Later cases win: centring on the owner replaces centring on the screen, and maximising
  // replaces both. On a 1920 x 1080 area at 0, 0, a 400 x 300 window centred on the screen lands
  // at 760, 390.
  QRect geometry(x, y, w, h);
  if (flags & kWindowScreenCentered) geometry.moveCenter(screen.center());
  if ((flags & kWindowWindowCentered) && owner) {
    geometry.moveCenter(owner->top->geometry().center());
  }
  if (flags & kWindowMaximize) geometry = screen;  // without a window manager nobody else does it
  top->setGeometry(geometry);
  // A window without a size gadget is pinned to its size. A maximised one is left out, as a fixed
  // size would keep it from filling the screen.
  if (!(flags & kWindowSizeGadget) && !(flags & kWindowMaximize)) top->setFixedSize(w, h);
  if (flags & kWindowMaximize) {
    top->showMaximized();
  } else {
    top->show();
  }
  WaitUntilShown(top);
  Raise(top);
  top->activateWindow();
  // activateWindow() only asks the window system; this sets Qt's own record at once, so
  // ActiveWindow() can answer for the new window straight away.
  QApplication::setActiveWindow(top);
  // Set only after the wait, so sizes settled during opening queue no kSizeWindow event.
  self.shown = true;

  // The new window becomes the current one for gadgets. Wherever listWindow changes, lists is
  // emptied with it, so no nesting carries over from another window.
  s_.listWindow = n;
  s_.lists.clear();
  return true;
}

bool Windows::SetWindowTitle(WindowNumber n, const std::string& title) {
  Window* w = s_.FindWindow(n);
  if (!w) return false;
  w->top->setWindowTitle(ToQ(title));
  return true;
}

std::string Windows::WindowTitle(WindowNumber n) {
  const Window* w = s_.FindWindow(n);
  return w ? FromQ(w->top->windowTitle()) : std::string();
}

void Windows::CloseWindow(WindowNumber n) {
  auto it = s_.windows.find(n);
  if (it == s_.windows.end()) return;
  // Windows it owns go first.
  std::vector<WindowNumber> owned;
  // The numbers are collected first because each recursive call erases from the map this loop
  // walks.
  for (const auto& [m, win] : s_.windows) {
    if (win.parent == n && m != n) owned.push_back(m);
  }
  for (WindowNumber m : owned) CloseWindow(m);
  // Looked up again, since the calls above changed the map.
  it = s_.windows.find(n);
  if (it == s_.windows.end()) return;

  // Must be read before the window is hidden, which takes the activation away.
  const bool wasActive = it->second.top && QApplication::activeWindow() == it->second.top.get();
  WindowNumber owner = it->second.parent;
  for (auto g = s_.gadgets.begin(); g != s_.gadgets.end();) {
    g = g->second.window == n ? s_.gadgets.erase(g) : std::next(g);
  }
  for (auto a = s_.menuActions.begin(); a != s_.menuActions.end();) {
    // Entries whose action has already been destroyed are dropped on the way, whichever window
    // they belonged to.
    a = a->second.action.isNull() || a->second.window == n ? s_.menuActions.erase(a) : std::next(a);
  }
  // The menu bar goes with its window, so the shared pointer and the stack of open menus must not
  // outlive it.
  if (it->second.top && s_.menuBar && s_.menuBar->window() == it->second.top.get()) {
    s_.menuBar = nullptr;
    s_.menuStack.clear();
  }
  // Taken out of the map before it is hidden, so events raised by hiding no longer find the window
  // under its number.
  std::unique_ptr<TopWindow> top = std::move(it->second.top);
  s_.windows.erase(it);
  if (s_.listWindow == n) {
    // Asked after the erase, so the closed window cannot be the answer.
    s_.listWindow = s_.MainWindowNumber();
    s_.lists.clear();
  }
  if (s_.toolBarWindow == n) s_.toolBarWindow = -1;
  if (s_.statusWindow == n) s_.statusWindow = -1;
  if (top) {
    top->onCloseRequest = nullptr;
    top->hide();
    // The deletion waits for the event loop, because the call may come from a handler of this very
    // window. release() ends the unique_ptr's ownership, so the widget is not deleted twice.
    top.release()->deleteLater();
  }
  // Without a window manager nobody activates another window: hand the
  // activation back to the owner (or the main window).
  if (wasActive || !ActiveWindowWidgetIsOurs()) {
    Reactivate(s_.FindWindow(owner) ? owner : s_.MainWindowNumber());
  }
}

bool Windows::IsWindow(WindowNumber n) { return s_.FindWindow(n) != nullptr; }

bool Windows::ActiveWindowWidgetIsOurs() const { return s_.WindowOfWidget(QApplication::activeWindow()) >= 0; }

void Windows::Reactivate(WindowNumber n) {
  Window* w = s_.FindWindow(n);
  if (!w) return;
  // Let the window system's news of the hidden window arrive first, so that
  // it cannot undo the activation afterwards.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // The events just handled may have closed the window, so the earlier pointer cannot be used.
  w = s_.FindWindow(n);
  if (!w) return;
  Raise(w->top.get());
  w->top->activateWindow();
  QApplication::setActiveWindow(w->top.get());
}

static void ActivateLayout(QWidget* top) {
  // Qt puts layout work off until the event loop runs. Forcing it here makes the sizes read next
  // include a menu bar added just before.
  if (top && top->layout()) top->layout()->activate();
}

int Windows::WindowInnerWidth(WindowNumber n) {
  Window* w = s_.FindWindow(n);
  if (!w) return 0;
  // The toolbar and status bar lie inside the client area, so neither inner size is reduced by
  // them.
  ActivateLayout(w->top.get());
  return w->client->width();
}

int Windows::WindowInnerHeight(WindowNumber n) {
  Window* w = s_.FindWindow(n);
  if (!w) return 0;
  ActivateLayout(w->top.get());
  return w->client->height();
}

int Windows::MenuBarHeight(WindowNumber n) {
  Window* w = s_.FindWindow(n);
  if (!w) return 0;
  // menuWidget() gives null when there is no menu bar, whereas menuBar() would create one.
  QWidget* bar = w->top->menuWidget();
  if (!bar) return 0;
  ActivateLayout(w->top.get());
  return bar->height();
}

WindowNumber Windows::ActiveWindow() { return s_.WindowOfWidget(QApplication::activeWindow()); }

void Windows::SetActiveWindow(WindowNumber n) {
  Window* w = s_.FindWindow(n);
  if (!w) return;
  // Already active: it is not even raised, so its place among the other windows stays.
  if (QApplication::activeWindow() == w->top.get()) return;
  Raise(w->top.get());
  w->top->activateWindow();
  QApplication::setActiveWindow(w->top.get());
}

void Windows::DisableWindow(WindowNumber n, bool disabled) {
  if (Window* w = s_.FindWindow(n)) w->top->setEnabled(!disabled);
}

int Windows::WindowMouseX(WindowNumber n) {
  Window* w = s_.FindWindow(n);
  // Uses the position stored in eventPointer, not where the pointer is now. -1 means unknown or
  // outside.
  if (!w || !s_.eventPointer.known) return -1;
  const QPointF p = w->client->mapFromGlobal(s_.eventPointer.global);
  // Floor keeps -0.5 outside as -1; a cast would make it 0, the first column. Each axis is tested
  // alone, so X can be valid while Y is -1.
  const int x = static_cast<int>(std::floor(p.x()));
  return x >= 0 && x < w->client->width() ? x : -1;
}

int Windows::WindowMouseY(WindowNumber n) {
  Window* w = s_.FindWindow(n);
  if (!w || !s_.eventPointer.known) return -1;
  const QPointF p = w->client->mapFromGlobal(s_.eventPointer.global);
  const int y = static_cast<int>(std::floor(p.y()));
  return y >= 0 && y < w->client->height() ? y : -1;
}

Color Windows::WindowPixel(WindowNumber n, int x, int y) {
  Window* w = s_.FindWindow(n);
  if (!w || x < 0 || y < 0 || x >= w->client->width() || y >= w->client->height()) return 0;
  // grab() renders the client area and its children afresh, so other windows lying over it do not
  // show. On a scaled display the result can be larger than one pixel; its top-left one is taken.
  const QImage shot = w->client->grab(QRect(x, y, 1, 1)).toImage();
  if (shot.isNull()) return 0;
  const QRgb c = shot.pixel(0, 0);
  return RGB(static_cast<std::uint32_t>(qRed(c)), static_cast<std::uint32_t>(qGreen(c)),
             static_cast<std::uint32_t>(qBlue(c)));
}

int Windows::WindowScreenX(WindowNumber n) {
  const Window* w = s_.FindWindow(n);
  // The origin of the client area, which lies inside the title bar, the frame and the menu bar.
  return w ? w->client->mapToGlobal(QPoint(0, 0)).x() : 0;
}

int Windows::WindowScreenY(WindowNumber n) {
  const Window* w = s_.FindWindow(n);
  return w ? w->client->mapToGlobal(QPoint(0, 0)).y() : 0;
}

void Windows::UseGadgetList(WindowNumber n) {
  if (!s_.FindWindow(n)) return;
  s_.listWindow = n;
  s_.lists.clear();
}

// The toolbar runs along the top of the client area, the status bar along its bottom.
void Windows::LayoutBars(Window& w) {
  const int width = w.client->width();
  if (w.toolBar) w.toolBar->setGeometry(0, 0, width, kToolBarHeight);
  if (w.statusBar) {
    const int h = w.statusBar->sizeHint().height();
    w.statusBar->setGeometry(0, w.client->height() - h, width, h);
  }
}

bool Windows::CreateToolBar(WindowNumber n) {
  Window* w = s_.FindWindow(n);
  if (!w) return false;
  // An old toolbar goes only once control is back in the event loop, so a handler of one of its
  // buttons can finish.
  if (w->toolBar) w->toolBar->deleteLater();
  w->toolBar = new QToolBar(w->client);
  w->toolBar->setMovable(false);
  w->toolBar->setFloatable(false);
  w->toolBar->setIconSize(QSize(16, 16));
  w->toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  w->toolBar->show();
  // ToolBarButton and ToolBarSeparator take no window: they add to the toolbar created last.
  s_.toolBarWindow = n;
  LayoutBars(*w);
  return true;
}

void Windows::ToolBarButton(MenuItemNumber n, ToolbarIcon icon, const std::string& tooltip) {
  Window* w = s_.FindWindow(s_.toolBarWindow);
  if (!w || !w->toolBar) return;
  // Stays in force for an icon value that none of the cases names.
  QStyle::StandardPixmap pixmap = QStyle::SP_FileIcon;
  switch (icon) {
    case ToolbarIcon::kNew:
      pixmap = QStyle::SP_FileIcon;
      break;
    case ToolbarIcon::kOpen:
      pixmap = QStyle::SP_DialogOpenButton;
      break;
    case ToolbarIcon::kSave:
      pixmap = QStyle::SP_DialogSaveButton;
      break;
    case ToolbarIcon::kDelete:
      pixmap = QStyle::SP_TrashIcon;
      break;
    case ToolbarIcon::kUndo:
      pixmap = QStyle::SP_ArrowBack;
      break;
    case ToolbarIcon::kRedo:
      pixmap = QStyle::SP_ArrowForward;
      break;
  }
  QAction* action = w->toolBar->addAction(w->toolBar->style()->standardIcon(pixmap), QString());
  action->setToolTip(ToQ(tooltip));
  // The item number kept here is what ToolBarAction searches by.
  action->setData(n);
  // Copied now, because toolBarWindow moves on when another window gets a toolbar, while this
  // button must keep reporting its own.
  const WindowNumber window = s_.toolBarWindow;
  // A click queues the event kind of a menu choice, with the item's number as source. With the
  // action as context, the connection ends when the action is destroyed.
  QObject::connect(action, &QAction::triggered, action, [this, n, window] {
    Event e;
    e.kind = EventKind::kMenu;
    e.window = window;
    e.source = n;
    events_.Push(e);
  });
}

void Windows::ToolBarSeparator() {
  Window* w = s_.FindWindow(s_.toolBarWindow);
  if (w && w->toolBar) w->toolBar->addSeparator();
}

QAction* Windows::ToolBarAction(MenuItemNumber n) const {
  for (const auto& [num, win] : s_.windows) {
    if (!win.toolBar) continue;
    for (QAction* a : win.toolBar->actions()) {
      // An action without data would read as 0 and pass for item 0, hence the test for valid data.
      // With the number in several toolbars, the first found is returned.
      if (!a->isSeparator() && a->data().isValid() && a->data().toInt() == n) return a;
    }
  }
  return nullptr;
}

QToolBar* Windows::ToolBarOf(WindowNumber n) const {
  const Window* w = s_.FindWindow(n);
  return w ? w->toolBar : nullptr;
}

bool Windows::CreateStatusBar(WindowNumber n) {
  Window* w = s_.FindWindow(n);
  if (!w) return false;
  if (w->statusBar) w->statusBar->deleteLater();
  // Starts without fields. A replaced bar's fields are lost, and AddStatusBarField must run again
  // before StatusBarText shows anything.
  w->statusBar = new StatusBarWidget(w->client);
  w->statusBar->show();
  s_.statusWindow = n;
  LayoutBars(*w);
  return true;
}

void Windows::AddStatusBarField(int width) {
  Window* w = s_.FindWindow(s_.statusWindow);
  if (w && w->statusBar) w->statusBar->AddField(width);
}

void Windows::StatusBarText(int field, const std::string& text, StatusAppearance a) {
  Window* w = s_.FindWindow(s_.statusWindow);
  if (w && w->statusBar) w->statusBar->SetField(field, ToQ(text), a);
  // Logged even when there is no status bar or no such field, so the log holds what was sent and
  // not necessarily what is shown.
  LogStatusText(field, text);
}

std::string Windows::StatusBarFieldText(int field) {
  Window* w = s_.FindWindow(s_.statusWindow);
  // No bar, no such field and an empty field all read as an empty string.
  return w && w->statusBar ? FromQ(w->statusBar->FieldText(field)) : std::string();
}

}  // namespace colvaro::qt
