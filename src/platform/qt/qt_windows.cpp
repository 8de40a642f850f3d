// Windows: opening, closing, sizes, activation, the pointer, the toolbar and
// the status bar.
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
#include <thread>

#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_toolkit_impl.h"
#include "platform/qt/qt_widgets.h"

namespace colvaro::qt {

namespace {
constexpr int kToolBarHeight = 30;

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
  while (top->windowHandle() && !top->windowHandle()->isExposed() && clock.elapsed() < 500) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!top->windowHandle()->isExposed()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

Qt::WindowFlags QtFlags(unsigned flags, bool owned) {
  Qt::WindowFlags f = owned ? Qt::Dialog : Qt::Window;
  f |= Qt::CustomizeWindowHint;
  if (flags & kWindowTitleBar) f |= Qt::WindowTitleHint;
  if (flags & kWindowSystemMenu) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint;
  if (flags & kWindowMinimizeGadget) f |= Qt::WindowMinimizeButtonHint;
  if (flags & kWindowMaximizeGadget) f |= Qt::WindowMaximizeButtonHint;
  return f;
}
}  // namespace

QtToolkit::Window* QtToolkit::FindWindow(WindowNumber n) {
  auto it = windows_.find(n);
  return it == windows_.end() || !it->second.top ? nullptr : &it->second;
}

const QtToolkit::Window* QtToolkit::FindWindow(WindowNumber n) const {
  auto it = windows_.find(n);
  return it == windows_.end() || !it->second.top ? nullptr : &it->second;
}

WindowNumber QtToolkit::WindowOfWidget(const QWidget* w) const {
  if (!w) return -1;
  const QWidget* top = w->window();
  for (const auto& [n, win] : windows_) {
    if (win.top.get() == top) return n;
  }
  return -1;
}

WindowNumber QtToolkit::WindowOfHandle(const QWindow* handle) const {
  if (!handle) return -1;
  for (const auto& [n, win] : windows_) {
    if (win.top && win.top->windowHandle() == handle) return n;
  }
  return -1;
}

WindowNumber QtToolkit::MainWindowNumber() const {
  if (windows_.count(0)) return 0;
  WindowNumber best = -1;
  std::uint64_t order = ~std::uint64_t{0};
  for (const auto& [n, win] : windows_) {
    if (win.order < order) {
      order = win.order;
      best = n;
    }
  }
  return best;
}

bool QtToolkit::OpenWindow(WindowNumber n, int x, int y, int w, int h, const std::string& title, unsigned flags,
                           WindowNumber parent) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  if (FindWindow(n)) CloseWindow(n);
  const Window* owner = parent >= 0 ? FindWindow(parent) : nullptr;

  Window win;
  win.top = std::make_unique<TopWindow>(owner ? owner->top.get() : nullptr, QtFlags(flags, owner != nullptr));
  win.top->setWindowTitle(ToQ(title));
  win.top->setAttribute(Qt::WA_DeleteOnClose, false);
  win.client = new ClientArea(win.top.get());
  win.top->setCentralWidget(win.client);
  win.parent = owner ? parent : -1;
  win.order = ++windowOrder_;
  TopWindow* top = win.top.get();
  top->onCloseRequest = [this, n] {
    Event e;
    e.kind = EventKind::kCloseWindow;
    e.window = n;
    Push(e);
  };
  windows_[n] = std::move(win);
  Window& self = windows_[n];
  self.client->onResize = [this, n] {
    Window* w2 = FindWindow(n);
    if (!w2) return;
    LayoutBars(*w2);
    // After the window is up, each new size is news for the program (one
    // waiting is enough: it lays the window out for the size it then has).
    const bool waiting =
        !queue_.empty() && queue_.back().event.kind == EventKind::kSizeWindow && queue_.back().event.window == n;
    if (!w2->shown || waiting) return;
    Event e;
    e.kind = EventKind::kSizeWindow;
    e.window = n;
    Push(e);
  };

  const QRect screen = AvailableScreen(owner ? owner->top.get() : nullptr);
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (flags & kWindowScreenCentered) {
    w = std::min(w, screen.width());
    h = std::min(h, screen.height());
  }
  QRect geometry(x, y, w, h);
  if (flags & kWindowScreenCentered) geometry.moveCenter(screen.center());
  if ((flags & kWindowWindowCentered) && owner) {
    geometry.moveCenter(owner->top->geometry().center());
  }
  if (flags & kWindowMaximize) geometry = screen;  // without a window manager nobody else does it
  top->setGeometry(geometry);
  if (!(flags & kWindowSizeGadget) && !(flags & kWindowMaximize)) top->setFixedSize(w, h);
  if (flags & kWindowMaximize) {
    top->showMaximized();
  } else {
    top->show();
  }
  WaitUntilShown(top);
  Raise(top);
  top->activateWindow();
  QApplication::setActiveWindow(top);
  self.shown = true;

  listWindow_ = n;
  lists_.clear();
  return true;
}

bool QtToolkit::SetWindowTitle(WindowNumber n, const std::string& title) {
  Window* w = FindWindow(n);
  if (!w) return false;
  w->top->setWindowTitle(ToQ(title));
  return true;
}

std::string QtToolkit::WindowTitle(WindowNumber n) {
  const Window* w = FindWindow(n);
  return w ? FromQ(w->top->windowTitle()) : std::string();
}

void QtToolkit::CloseWindow(WindowNumber n) {
  auto it = windows_.find(n);
  if (it == windows_.end()) return;
  // Windows it owns go first.
  std::vector<WindowNumber> owned;
  for (const auto& [m, win] : windows_) {
    if (win.parent == n && m != n) owned.push_back(m);
  }
  for (WindowNumber m : owned) CloseWindow(m);
  it = windows_.find(n);
  if (it == windows_.end()) return;

  const bool wasActive = it->second.top && QApplication::activeWindow() == it->second.top.get();
  WindowNumber owner = it->second.parent;
  for (auto g = gadgets_.begin(); g != gadgets_.end();) {
    g = g->second.window == n ? gadgets_.erase(g) : std::next(g);
  }
  for (auto a = menuActions_.begin(); a != menuActions_.end();) {
    a = a->second.action.isNull() || a->second.window == n ? menuActions_.erase(a) : std::next(a);
  }
  if (it->second.top && menuBar_ && menuBar_->window() == it->second.top.get()) {
    menuBar_ = nullptr;
    menuStack_.clear();
  }
  std::unique_ptr<TopWindow> top = std::move(it->second.top);
  windows_.erase(it);
  if (listWindow_ == n) {
    listWindow_ = MainWindowNumber();
    lists_.clear();
  }
  if (toolBarWindow_ == n) toolBarWindow_ = -1;
  if (statusWindow_ == n) statusWindow_ = -1;
  if (top) {
    top->onCloseRequest = nullptr;
    top->hide();
    top.release()->deleteLater();
  }
  // Without a window manager nobody activates another window: hand the
  // activation back to the owner (or the main window).
  if (wasActive || !ActiveWindowWidgetIsOurs()) {
    Reactivate(FindWindow(owner) ? owner : MainWindowNumber());
  }
}

bool QtToolkit::IsWindow(WindowNumber n) { return FindWindow(n) != nullptr; }

bool QtToolkit::ActiveWindowWidgetIsOurs() const { return WindowOfWidget(QApplication::activeWindow()) >= 0; }

void QtToolkit::Reactivate(WindowNumber n) {
  Window* w = FindWindow(n);
  if (!w) return;
  // Let the window system's news of the hidden window arrive first, so that
  // it cannot undo the activation afterwards.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  w = FindWindow(n);
  if (!w) return;
  Raise(w->top.get());
  w->top->activateWindow();
  QApplication::setActiveWindow(w->top.get());
}

static void ActivateLayout(QWidget* top) {
  if (top && top->layout()) top->layout()->activate();
}

int QtToolkit::WindowInnerWidth(WindowNumber n) {
  Window* w = FindWindow(n);
  if (!w) return 0;
  ActivateLayout(w->top.get());
  return w->client->width();
}

int QtToolkit::WindowInnerHeight(WindowNumber n) {
  Window* w = FindWindow(n);
  if (!w) return 0;
  ActivateLayout(w->top.get());
  return w->client->height();
}

int QtToolkit::MenuBarHeight(WindowNumber n) {
  Window* w = FindWindow(n);
  if (!w) return 0;
  QWidget* bar = w->top->menuWidget();
  if (!bar) return 0;
  ActivateLayout(w->top.get());
  return bar->height();
}

WindowNumber QtToolkit::ActiveWindow() { return WindowOfWidget(QApplication::activeWindow()); }

void QtToolkit::SetActiveWindow(WindowNumber n) {
  Window* w = FindWindow(n);
  if (!w) return;
  if (QApplication::activeWindow() == w->top.get()) return;
  Raise(w->top.get());
  w->top->activateWindow();
  QApplication::setActiveWindow(w->top.get());
}

void QtToolkit::DisableWindow(WindowNumber n, bool disabled) {
  if (Window* w = FindWindow(n)) w->top->setEnabled(!disabled);
}

int QtToolkit::WindowMouseX(WindowNumber n) {
  Window* w = FindWindow(n);
  if (!w || !eventPointer_.known) return -1;
  const QPointF p = w->client->mapFromGlobal(eventPointer_.global);
  const int x = static_cast<int>(std::floor(p.x()));
  return x >= 0 && x < w->client->width() ? x : -1;
}

int QtToolkit::WindowMouseY(WindowNumber n) {
  Window* w = FindWindow(n);
  if (!w || !eventPointer_.known) return -1;
  const QPointF p = w->client->mapFromGlobal(eventPointer_.global);
  const int y = static_cast<int>(std::floor(p.y()));
  return y >= 0 && y < w->client->height() ? y : -1;
}

Color QtToolkit::WindowPixel(WindowNumber n, int x, int y) {
  Window* w = FindWindow(n);
  if (!w || x < 0 || y < 0 || x >= w->client->width() || y >= w->client->height()) return 0;
  const QImage shot = w->client->grab(QRect(x, y, 1, 1)).toImage();
  if (shot.isNull()) return 0;
  const QRgb c = shot.pixel(0, 0);
  return RGB(static_cast<std::uint32_t>(qRed(c)), static_cast<std::uint32_t>(qGreen(c)),
             static_cast<std::uint32_t>(qBlue(c)));
}

int QtToolkit::WindowScreenX(WindowNumber n) {
  const Window* w = FindWindow(n);
  return w ? w->client->mapToGlobal(QPoint(0, 0)).x() : 0;
}

int QtToolkit::WindowScreenY(WindowNumber n) {
  const Window* w = FindWindow(n);
  return w ? w->client->mapToGlobal(QPoint(0, 0)).y() : 0;
}

void QtToolkit::UseGadgetList(WindowNumber n) {
  if (!FindWindow(n)) return;
  listWindow_ = n;
  lists_.clear();
}

// The toolbar runs along the top of the client area, the status bar along its bottom.
void QtToolkit::LayoutBars(Window& w) {
  const int width = w.client->width();
  if (w.toolBar) w.toolBar->setGeometry(0, 0, width, kToolBarHeight);
  if (w.statusBar) {
    const int h = w.statusBar->sizeHint().height();
    w.statusBar->setGeometry(0, w.client->height() - h, width, h);
  }
}

bool QtToolkit::CreateToolBar(WindowNumber n) {
  Window* w = FindWindow(n);
  if (!w) return false;
  if (w->toolBar) w->toolBar->deleteLater();
  w->toolBar = new QToolBar(w->client);
  w->toolBar->setMovable(false);
  w->toolBar->setFloatable(false);
  w->toolBar->setIconSize(QSize(16, 16));
  w->toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  w->toolBar->show();
  toolBarWindow_ = n;
  LayoutBars(*w);
  return true;
}

void QtToolkit::ToolBarButton(MenuItemNumber n, ToolbarIcon icon, const std::string& tooltip) {
  Window* w = FindWindow(toolBarWindow_);
  if (!w || !w->toolBar) return;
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
  action->setData(n);
  const WindowNumber window = toolBarWindow_;
  QObject::connect(action, &QAction::triggered, action, [this, n, window] {
    Event e;
    e.kind = EventKind::kMenu;
    e.window = window;
    e.source = n;
    Push(e);
  });
}

void QtToolkit::ToolBarSeparator() {
  Window* w = FindWindow(toolBarWindow_);
  if (w && w->toolBar) w->toolBar->addSeparator();
}

QAction* QtToolkit::ToolBarAction(MenuItemNumber n) const {
  for (const auto& [num, win] : windows_) {
    if (!win.toolBar) continue;
    for (QAction* a : win.toolBar->actions()) {
      if (!a->isSeparator() && a->data().isValid() && a->data().toInt() == n) return a;
    }
  }
  return nullptr;
}

QToolBar* QtToolkit::ToolBarOf(WindowNumber n) const {
  const Window* w = FindWindow(n);
  return w ? w->toolBar : nullptr;
}

bool QtToolkit::CreateStatusBar(WindowNumber n) {
  Window* w = FindWindow(n);
  if (!w) return false;
  if (w->statusBar) w->statusBar->deleteLater();
  w->statusBar = new StatusBarWidget(w->client);
  w->statusBar->show();
  statusWindow_ = n;
  LayoutBars(*w);
  return true;
}

void QtToolkit::AddStatusBarField(int width) {
  Window* w = FindWindow(statusWindow_);
  if (w && w->statusBar) w->statusBar->AddField(width);
}

void QtToolkit::StatusBarText(int field, const std::string& text, StatusAppearance a) {
  Window* w = FindWindow(statusWindow_);
  if (w && w->statusBar) w->statusBar->SetField(field, ToQ(text), a);
}

std::string QtToolkit::StatusBarFieldText(int field) {
  Window* w = FindWindow(statusWindow_);
  return w && w->statusBar ? FromQ(w->statusBar->FieldText(field)) : std::string();
}

QWidget* QtToolkit::WindowWidget(WindowNumber n) const {
  const Window* w = FindWindow(n);
  return w ? w->top.get() : nullptr;
}

QWidget* QtToolkit::ClientWidget(WindowNumber n) const {
  const Window* w = FindWindow(n);
  return w ? w->client : nullptr;
}

}  // namespace colvaro::qt
