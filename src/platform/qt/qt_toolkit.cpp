// The toolkit object: the input filter it installs, the desktop facilities,
// and the toolkit's calls handed to the part that does each.
#include "platform/qt/qt_toolkit.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QScreen>
#include <algorithm>

#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_widgets.h"

namespace colvaro::qt {

namespace {

// Set on the application object, so it sees events for the objects of the application's thread
// before the objects themselves do. It only passes them on to QtToolkit::TranslateInput and keeps
// nothing of its own.
class InputFilter : public QObject {
 public:
  // Keeps a reference, not a copy: the toolkit owns the filter through inputFilter_, and the
  // destructor takes the filter off the application before it goes.
  explicit InputFilter(QtToolkit& toolkit) : toolkit_(toolkit) {}

 protected:
  // The toolkit looks at the event and the target still gets it. The false result matters: true
  // would stop delivery, so buttons would no longer react and Qt could not make a mouse event out
  // of a tablet event.
  bool eventFilter(QObject* target, QEvent* event) override {
    toolkit_.TranslateInput(target, event);
    return false;
  }

 private:
  QtToolkit& toolkit_;
};

// Starts false and is set in MarkProcessEnding alone; nothing sets it back, so a toolkit destroyed
// after the mark takes the short way out of its destructor.
bool processEnding = false;

}  // namespace

void MarkProcessEnding() { processEnding = true; }
bool ProcessEnding() { return processEnding; }

// The parts are already built when this body runs, by their initialisers in the class. The
// application object has to exist before the toolkit: without one the toolkit is still made, but
// liveCursor stays false and no input filter is set, and nothing here sets one later.
QtToolkit::QtToolkit() {
  // The cast gives nullptr both without an application and with a plain QCoreApplication, and then
  // the platform name is not asked for. The offscreen platform has no real pointer to read, so it
  // counts as not live even with a GUI application.
  state_.liveCursor = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
                      QGuiApplication::platformName() != QLatin1String("offscreen");
  // A plain QCoreApplication is enough here, unlike for liveCursor above.
  if (QCoreApplication* app = QCoreApplication::instance()) {
    inputFilter_ = std::make_unique<InputFilter>(*this);
    // Qt does not take over a filter object, so inputFilter_ has to hold it for as long as it is
    // set.
    app->installEventFilter(inputFilter_.get());
  }
}

// Two ways out: with the application gone or the process ending, the widgets are let go undeleted;
// otherwise they are taken down in order while Qt still works.
QtToolkit::~QtToolkit() {
  QCoreApplication* app = QCoreApplication::instance();
  // The owning pointers are emptied with release(), which deletes nothing. The members are still
  // destroyed after the return below, and a pointer left filled would delete its widget then.
  if (!app || ProcessEnding()) {
    // The application is gone and took the window system with it: the
    // widgets cannot be taken down any more.
    for (auto& [n, w] : state_.windows) static_cast<void>(w.top.release());
    for (auto& [n, m] : state_.popups) static_cast<void>(m.release());
    static_cast<void>(inputFilter_.release());
    // These two windows are not among the records in state_, so the loops above do not reach them.
    help_.Abandon();
    reference_.Abandon();
    return;
  }
  // Taken off first, so that the events sent while the windows go down are not translated into
  // program events. The pointer is empty when there was no application at construction.
  if (inputFilter_) app->removeEventFilter(inputFilter_.get());
  // Owned windows before their owners, the latest first.
  std::vector<std::pair<std::uint64_t, WindowNumber>> order;
  // The numbers are copied out because the map is sorted by window number, not by opening order,
  // and because the loop below erases from it.
  for (const auto& [n, w] : state_.windows) order.emplace_back(w.order, n);
  // Sorting through reverse iterators leaves the largest order in front: windows opened as 1, 2
  // and 3 are taken down as 3, 2, 1. A child opened after its owner therefore goes before it, and
  // the owner does not delete a widget that a record still holds.
  std::sort(order.rbegin(), order.rend());
  for (const auto& [o, n] : order) {
    // Looked up afresh by number each time, so a record that has gone in the meantime is skipped.
    auto it = state_.windows.find(n);
    if (it == state_.windows.end()) continue;
    // Cleared before the widget is destroyed, so that a close during the teardown cannot call the
    // handler.
    if (it->second.top) it->second.top->onCloseRequest = nullptr;
    // The widget goes while its record is still in the map. Code that runs during the destruction
    // can still find the record, with `top` already null.
    it->second.top.reset();
    state_.windows.erase(it);
  }
  state_.popups.clear();
  // Objects given to deleteLater() wait for an event loop that may not run again. This deletes
  // them now, while state_ and the parts still exist, since members are destroyed only after this
  // body.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Nothing needs setting up: Qt delivers keys once there is a GUI application, so the answer is
// just whether there is one. A plain QCoreApplication gives false.
bool QtToolkit::InitKeyboard() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// The full width of the primary screen, with no task bar or dock taken off and other screens not
// counted. Qt gives it in device-independent pixels: a screen 3840 pixels wide at a ratio of 2
// gives 1920. Without a screen it is 0.
int QtToolkit::DesktopWidth() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->size().width() : 0;
}

// As DesktopWidth, in the same units, and 0 without a screen.
int QtToolkit::DesktopHeight() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->size().height() : 0;
}

// An empty path gives false before help_ is asked, so a help window already open is left as it is.
bool QtToolkit::ShowHelpWindow(const std::string& path) { return !path.empty() && help_.Show(ToQ(path)); }

// The first place is taken beside the main window, which is window 0 or, when that is closed, the
// one opened first. With no window open the widget passed is nullptr, which the reference window
// accepts.
bool QtToolkit::ShowReferenceWindow(const Image& picture, const Rect& place, const std::string& title) {
  // The callback holds `this` and puts the window's events into the program's queue. It stays
  // valid because reference_ is declared after events_ and so is destroyed before it.
  return reference_.Show(picture, place, ToQ(title), state_.WindowWidget(state_.MainWindowNumber()),
                         [this](const Event& e) { events_.Push(e); });
}

void QtToolkit::CloseReferenceWindow() { reference_.Close(); }

bool QtToolkit::ReferenceWindowPlace(Rect& place) { return reference_.Place(place); }

// From here on most calls are handed over unchanged: windows, tool bars and status bars to
// windows_, menus to menus_, the making and placing of gadgets to gadgets_, their values to
// access_, and waiting to events_. A change in behaviour belongs in the part, unless it joins two
// parts as DisableMenuItem does.
bool QtToolkit::OpenWindow(WindowNumber n, int x, int y, int w, int h, const std::string& title, unsigned flags,
                           WindowNumber parent) {
  return windows_.OpenWindow(n, x, y, w, h, title, flags, parent);
}

bool QtToolkit::SetWindowTitle(WindowNumber n, const std::string& title) { return windows_.SetWindowTitle(n, title); }

std::string QtToolkit::WindowTitle(WindowNumber n) { return windows_.WindowTitle(n); }

void QtToolkit::CloseWindow(WindowNumber n) { windows_.CloseWindow(n); }

bool QtToolkit::IsWindow(WindowNumber n) { return windows_.IsWindow(n); }

int QtToolkit::WindowInnerWidth(WindowNumber n) { return windows_.WindowInnerWidth(n); }

int QtToolkit::WindowInnerHeight(WindowNumber n) { return windows_.WindowInnerHeight(n); }

int QtToolkit::MenuBarHeight(WindowNumber n) { return windows_.MenuBarHeight(n); }

WindowNumber QtToolkit::ActiveWindow() { return windows_.ActiveWindow(); }

void QtToolkit::SetActiveWindow(WindowNumber n) { windows_.SetActiveWindow(n); }

void QtToolkit::DisableWindow(WindowNumber n, bool disabled) { windows_.DisableWindow(n, disabled); }

int QtToolkit::WindowMouseX(WindowNumber n) { return windows_.WindowMouseX(n); }

int QtToolkit::WindowMouseY(WindowNumber n) { return windows_.WindowMouseY(n); }

// Answered by events_ although it stands among the window calls, because the Ctrl state belongs to
// the current event and not to a window.
int QtToolkit::EventControlKey() { return events_.EventControlKey(); }

Color QtToolkit::WindowPixel(WindowNumber n, int x, int y) { return windows_.WindowPixel(n, x, y); }

void QtToolkit::UseGadgetList(WindowNumber n) { windows_.UseGadgetList(n); }

bool QtToolkit::CreateMenuBar(WindowNumber n) { return menus_.CreateMenuBar(n); }

void QtToolkit::MenuTitle(const std::string& text) { menus_.MenuTitle(text); }

void QtToolkit::MenuItem(MenuItemNumber n, const std::string& text) { menus_.MenuItem(n, text); }

void QtToolkit::MenuSeparator() { menus_.MenuSeparator(); }

void QtToolkit::OpenSubMenu(const std::string& text) { menus_.OpenSubMenu(text); }

void QtToolkit::CloseSubMenu() { menus_.CloseSubMenu(); }

void QtToolkit::SetMenuItemChecked(MenuItemNumber n, bool checked) { menus_.SetMenuItemChecked(n, checked); }

// A command may have both menu entries and a tool bar button under one number. The two belong to
// different parts, so both are told here to keep them in step.
void QtToolkit::DisableMenuItem(MenuItemNumber n, bool disabled) {
  menus_.DisableMenuItem(n, disabled);
  // A command without a button gives nullptr and is done after the menu part. QAction takes the
  // opposite sense, hence the negation: disabled true becomes enabled false.
  if (QAction* button = windows_.ToolBarAction(n)) button->setEnabled(!disabled);
}

void QtToolkit::SetMenuItemText(MenuItemNumber n, const std::string& text) { menus_.SetMenuItemText(n, text); }

bool QtToolkit::CreatePopupMenu(int n) { return menus_.CreatePopupMenu(n); }

void QtToolkit::DisplayPopupMenu(int n, int screenX, int screenY) { menus_.DisplayPopupMenu(n, screenX, screenY); }

void QtToolkit::AddKeyboardShortcut(WindowNumber n, const std::string& keys, MenuItemNumber command) {
  menus_.AddKeyboardShortcut(n, keys, command);
}

bool QtToolkit::CreateToolBar(WindowNumber n) { return windows_.CreateToolBar(n); }

void QtToolkit::ToolBarButton(MenuItemNumber n, ToolbarIcon icon, const std::string& tooltip) {
  windows_.ToolBarButton(n, icon, tooltip);
}

void QtToolkit::ToolBarSeparator() { windows_.ToolBarSeparator(); }

bool QtToolkit::CreateStatusBar(WindowNumber n) { return windows_.CreateStatusBar(n); }

void QtToolkit::AddStatusBarField(int width) { windows_.AddStatusBarField(width); }

void QtToolkit::StatusBarText(int field, const std::string& text, StatusAppearance a) {
  windows_.StatusBarText(field, text, a);
}

std::string QtToolkit::StatusBarFieldText(int field) { return windows_.StatusBarFieldText(field); }

bool QtToolkit::ContainerGadget(ControlNumber n, int x, int y, int w, int h, unsigned flags) {
  return gadgets_.ContainerGadget(n, x, y, w, h, flags);
}

bool QtToolkit::PanelGadget(ControlNumber n, int x, int y, int w, int h) { return gadgets_.PanelGadget(n, x, y, w, h); }

void QtToolkit::AddPanelTab(ControlNumber panel, const std::string& text) { gadgets_.AddPanelTab(panel, text); }

bool QtToolkit::ScrollAreaGadget(ControlNumber n, int x, int y, int w, int h, int innerW, int innerH, int step,
                                 unsigned flags) {
  return gadgets_.ScrollAreaGadget(n, x, y, w, h, innerW, innerH, step, flags);
}

bool QtToolkit::SplitterGadget(ControlNumber n, int x, int y, int w, int h, ControlNumber first, ControlNumber second,
                               unsigned flags) {
  return gadgets_.SplitterGadget(n, x, y, w, h, first, second, flags);
}

bool QtToolkit::TrackBarGadget(ControlNumber n, int x, int y, int w, int h, int minimum, int maximum) {
  return gadgets_.TrackBarGadget(n, x, y, w, h, minimum, maximum);
}

bool QtToolkit::CheckBoxGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text) {
  return gadgets_.CheckBoxGadget(n, x, y, w, h, text);
}

bool QtToolkit::OptionGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text) {
  return gadgets_.OptionGadget(n, x, y, w, h, text);
}

bool QtToolkit::StringGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text, unsigned flags) {
  return gadgets_.StringGadget(n, x, y, w, h, text, flags);
}

bool QtToolkit::EditFieldGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text, int maxLength) {
  return gadgets_.EditFieldGadget(n, x, y, w, h, text, maxLength);
}

bool QtToolkit::SpinGadget(ControlNumber n, int x, int y, int w, int h, int minimum, int maximum, unsigned flags) {
  return gadgets_.SpinGadget(n, x, y, w, h, minimum, maximum, flags);
}

bool QtToolkit::ComboBoxGadget(ControlNumber n, int x, int y, int w, int h) {
  return gadgets_.ComboBoxGadget(n, x, y, w, h);
}

void QtToolkit::AddComboItem(ControlNumber n, const std::string& text) { gadgets_.AddComboItem(n, text); }

bool QtToolkit::TextGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text, unsigned flags) {
  return gadgets_.TextGadget(n, x, y, w, h, text, flags);
}

bool QtToolkit::FrameGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text) {
  return gadgets_.FrameGadget(n, x, y, w, h, text);
}

bool QtToolkit::ButtonGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text) {
  return gadgets_.ButtonGadget(n, x, y, w, h, text);
}

bool QtToolkit::ImageGadget(ControlNumber n, int x, int y, int w, int h, const Image* image, unsigned flags) {
  return gadgets_.ImageGadget(n, x, y, w, h, image, flags);
}

bool QtToolkit::ButtonImageGadget(ControlNumber n, int x, int y, int w, int h, const Image* image) {
  return gadgets_.ButtonImageGadget(n, x, y, w, h, image);
}

void QtToolkit::SetGadgetImage(ControlNumber n, const Image* image) { gadgets_.SetGadgetImage(n, image); }

bool QtToolkit::CanvasGadget(ControlNumber n, int x, int y, int w, int h, Image* surface, unsigned flags) {
  return gadgets_.CanvasGadget(n, x, y, w, h, surface, flags);
}

void QtToolkit::CanvasChanged(ControlNumber n, const Rect& changed) { gadgets_.CanvasChanged(n, changed); }

void QtToolkit::SetCanvasOverlay(ControlNumber n, const CanvasOverlay& overlay) {
  gadgets_.SetCanvasOverlay(n, overlay);
}

void QtToolkit::SetCanvasZoom(ControlNumber n, int zoomNum, int zoomDen, bool grid) {
  gadgets_.SetCanvasZoom(n, zoomNum, zoomDen, grid);
}

void QtToolkit::SetCanvasTurn(ControlNumber n, const Affine& canvasToSurface, bool turned) {
  gadgets_.SetCanvasTurn(n, canvasToSurface, turned);
}

void QtToolkit::ResizeGadget(ControlNumber n, int x, int y, int w, int h) { gadgets_.ResizeGadget(n, x, y, w, h); }

void QtToolkit::OpenGadgetList(ControlNumber n, int tab) { gadgets_.OpenGadgetList(n, tab); }

void QtToolkit::CloseGadgetList() { gadgets_.CloseGadgetList(); }

bool QtToolkit::IsGadget(ControlNumber n) { return gadgets_.IsGadget(n); }

void QtToolkit::FreeGadget(ControlNumber n) { gadgets_.FreeGadget(n); }

// From here to GadgetPixelRatio the calls go to access_, which works on the same state_ as
// gadgets_, so a number means the same gadget in both.
int QtToolkit::GetGadgetState(ControlNumber n) { return access_.GetGadgetState(n); }

void QtToolkit::SetGadgetState(ControlNumber n, int state) { access_.SetGadgetState(n, state); }

std::string QtToolkit::GetGadgetText(ControlNumber n) { return access_.GetGadgetText(n); }

void QtToolkit::SetGadgetText(ControlNumber n, const std::string& text) { access_.SetGadgetText(n, text); }

int QtToolkit::GetGadgetAttribute(ControlNumber n, Attribute a) { return access_.GetGadgetAttribute(n, a); }

void QtToolkit::SetGadgetAttribute(ControlNumber n, Attribute a, int value) { access_.SetGadgetAttribute(n, a, value); }

void QtToolkit::SetGadgetBackColor(ControlNumber n, Color c) { access_.SetGadgetBackColor(n, c); }

void QtToolkit::GadgetToolTip(ControlNumber n, const std::string& text) { access_.GadgetToolTip(n, text); }

void QtToolkit::SetActiveGadget(ControlNumber n) { access_.SetActiveGadget(n); }

ControlNumber QtToolkit::ActiveGadget() { return access_.ActiveGadget(); }

int QtToolkit::GadgetX(ControlNumber n) { return access_.GadgetX(n); }

int QtToolkit::GadgetY(ControlNumber n) { return access_.GadgetY(n); }

int QtToolkit::GadgetWidth(ControlNumber n) { return access_.GadgetWidth(n); }

int QtToolkit::GadgetHeight(ControlNumber n) { return access_.GadgetHeight(n); }

int QtToolkit::GadgetInnerWindowX(ControlNumber n) { return access_.GadgetInnerWindowX(n); }

int QtToolkit::GadgetInnerWindowY(ControlNumber n) { return access_.GadgetInnerWindowY(n); }

double QtToolkit::GadgetPixelRatio(ControlNumber n) { return access_.GadgetPixelRatio(n); }

int QtToolkit::WindowScreenX(WindowNumber n) { return windows_.WindowScreenX(n); }

int QtToolkit::WindowScreenY(WindowNumber n) { return windows_.WindowScreenY(n); }

// The calls from here to WakeUp go to the same events_ that the input filter feeds through
// TranslateInput and the reference window feeds through Push.
Event QtToolkit::WaitEvent() { return events_.WaitEvent(); }

Event QtToolkit::PollEvent() { return events_.PollEvent(); }

Event QtToolkit::WaitEventFor(int milliseconds) { return events_.WaitEventFor(milliseconds); }

bool QtToolkit::EventPending() { return events_.EventPending(); }

void QtToolkit::WaitForInput(int milliseconds) { events_.WaitForInput(milliseconds); }

void QtToolkit::WakeUp() { events_.WakeUp(); }

// Window lookups for the tests go straight to state_, which holds the records; the tool bar, menu
// and gadget ones below go through their parts.
QWidget* QtToolkit::WindowWidget(WindowNumber n) const { return state_.WindowWidget(n); }

QWidget* QtToolkit::ClientWidget(WindowNumber n) const { return state_.ClientWidget(n); }

QWidget* QtToolkit::GadgetWidget(ControlNumber n) const { return gadgets_.GadgetWidget(n); }

QToolBar* QtToolkit::ToolBarOf(WindowNumber n) const { return windows_.ToolBarOf(n); }

QMenuBar* QtToolkit::MenuBarOf(WindowNumber n) const { return menus_.MenuBarOf(n); }

QMenu* QtToolkit::PopupMenu(int n) const { return menus_.PopupMenu(n); }

std::vector<QAction*> QtToolkit::MenuActions(MenuItemNumber n) const { return menus_.MenuActions(n); }

QAction* QtToolkit::ToolBarAction(MenuItemNumber n) const { return windows_.ToolBarAction(n); }

const QImage* QtToolkit::CanvasMirror(ControlNumber n) const { return gadgets_.CanvasMirror(n); }

CanvasWidget* QtToolkit::Canvas(ControlNumber n) const { return gadgets_.Canvas(n); }

WindowNumber QtToolkit::WindowOfHandle(const QWindow* handle) const { return state_.WindowOfHandle(handle); }

// Public because InputFilter is a class of its own. It runs for each event that passes the filter,
// paint and timer events included, so work added here slows the whole program.
void QtToolkit::TranslateInput(QObject* target, QEvent* event) { events_.TranslateInput(target, event); }

ModalAnswer QtToolkit::RunModal(const ModalRequest& request) { return modal_.RunModal(request); }

// The clipboard belongs to the application, not to a window, so this and the next call use free
// functions and touch none of the toolkit's records.
bool QtToolkit::SetClipboardImage(const Image& image) { return CopyImageToClipboard(image); }

ClipboardPicture QtToolkit::ClipboardImage(Image& out) { return ImageFromClipboard(out); }

}  // namespace colvaro::qt
