// The Qt 6 Widgets toolkit. Windows are QMainWindow subclasses whose central
// widget is the client area; gadgets are plain widgets placed at fixed
// positions in the client area, a container, a panel tab or a scroll area's
// inner surface. Input is translated once, at the top-level window, into the
// raw messages of the event queue; the widgets add their own control events.
#pragma once

#include <QImage>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_events.h"
#include "platform/qt/qt_gadget_access.h"
#include "platform/qt/qt_gadgets.h"
#include "platform/qt/qt_help.h"
#include "platform/qt/qt_menus.h"
#include "platform/qt/qt_modal.h"
#include "platform/qt/qt_reference.h"
#include "platform/qt/qt_toolkit_state.h"
#include "platform/qt/qt_windows.h"
#include "platform/toolkit.h"

// Qt classes named here appear below only as pointers, so their headers are left to the files that
// use the objects.
class QAction;
class QEvent;
class QMenu;
class QMenuBar;
class QObject;
class QTextBrowser;
class QToolBar;
class QWidget;
class QWindow;

namespace colvaro::qt {

// Declared inside the namespace, since it is the toolkit's own widget and not one of Qt's. A
// caller of Canvas() needs its full definition to do anything with the pointer.
class CanvasWidget;

// Set when the process ends (from an exit handler): the toolkit then leaves its
// widgets to the end of the process instead of deleting them.
void MarkProcessEnding();
// False until MarkProcessEnding is called. The destructor of QtToolkit reads it to choose between
// deleting its widgets and letting them go.
bool ProcessEnding();

// The one object behind the Toolkit interface on Qt. It owns the shared records and the parts that
// work on them; its methods mostly choose the part to call. Everything in it touches widgets or
// Qt's event delivery, so it belongs to the GUI thread.
class QtToolkit : public Toolkit {
 public:
  // Make the QApplication first: the input filter is set here and at no later point.
  QtToolkit();
  // Deletes the windows, latest first, while the application exists. With the application gone or
  // after MarkProcessEnding they are left undeleted.
  ~QtToolkit() override;
  // The parts hold references to state_ and to each other, and the input filter one to the
  // toolkit. A copy's parts would go on working on the records of the object it was copied from.
  QtToolkit(const QtToolkit&) = delete;
  QtToolkit& operator=(const QtToolkit&) = delete;

  // True when a GUI application exists.
  bool InitKeyboard() override;
  // Width and height are those of the whole primary screen, 0 when there is none.
  int DesktopWidth() override;
  int DesktopHeight() override;

  // A parent of -1 means no owner. Default arguments of a virtual method are taken from the type
  // the call is made through, so this one and those of StatusBarText and OpenGadgetList must agree
  // with the base class, or the same call would differ between a Toolkit and a QtToolkit.
  bool OpenWindow(WindowNumber n, int x, int y, int w, int h, const std::string& title, unsigned flags,
                  WindowNumber parent = -1) override;
  bool SetWindowTitle(WindowNumber n, const std::string& title) override;
  std::string WindowTitle(WindowNumber n) override;
  void CloseWindow(WindowNumber n) override;
  bool IsWindow(WindowNumber n) override;
  int WindowInnerWidth(WindowNumber n) override;
  int WindowInnerHeight(WindowNumber n) override;
  int MenuBarHeight(WindowNumber n) override;
  WindowNumber ActiveWindow() override;
  void SetActiveWindow(WindowNumber n) override;
  void DisableWindow(WindowNumber n, bool disabled) override;
  int WindowMouseX(WindowNumber n) override;
  int WindowMouseY(WindowNumber n) override;
  // About the event being handled, which may have waited in the queue, so the key itself may have
  // changed since.
  int EventControlKey() override;
  Color WindowPixel(WindowNumber n, int x, int y) override;
  void UseGadgetList(WindowNumber n) override;

  bool CreateMenuBar(WindowNumber n) override;
  void MenuTitle(const std::string& text) override;
  void MenuItem(MenuItemNumber n, const std::string& text) override;
  void MenuSeparator() override;
  void OpenSubMenu(const std::string& text) override;
  void CloseSubMenu() override;
  void SetMenuItemChecked(MenuItemNumber n, bool checked) override;
  // Also enables or disables the tool bar button with the same number, if there is one.
  void DisableMenuItem(MenuItemNumber n, bool disabled) override;
  void SetMenuItemText(MenuItemNumber n, const std::string& text) override;
  bool CreatePopupMenu(int n) override;
  void DisplayPopupMenu(int n, int screenX, int screenY) override;
  void AddKeyboardShortcut(WindowNumber n, const std::string& keys, MenuItemNumber command) override;

  bool CreateToolBar(WindowNumber n) override;
  void ToolBarButton(MenuItemNumber n, ToolbarIcon icon, const std::string& tooltip) override;
  void ToolBarSeparator() override;
  bool CreateStatusBar(WindowNumber n) override;
  void AddStatusBarField(int width) override;
  void StatusBarText(int field, const std::string& text, StatusAppearance a = StatusAppearance::kPlain) override;
  std::string StatusBarFieldText(int field) override;

  bool ContainerGadget(ControlNumber n, int x, int y, int w, int h, unsigned flags) override;
  bool PanelGadget(ControlNumber n, int x, int y, int w, int h) override;
  void AddPanelTab(ControlNumber panel, const std::string& text) override;
  bool ScrollAreaGadget(ControlNumber n, int x, int y, int w, int h, int innerW, int innerH, int step,
                        unsigned flags) override;
  bool SplitterGadget(ControlNumber n, int x, int y, int w, int h, ControlNumber first, ControlNumber second,
                      unsigned flags) override;
  bool TrackBarGadget(ControlNumber n, int x, int y, int w, int h, int minimum, int maximum) override;
  bool CheckBoxGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text) override;
  bool OptionGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text) override;
  bool StringGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text, unsigned flags) override;
  bool EditFieldGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text, int maxLength) override;
  bool SpinGadget(ControlNumber n, int x, int y, int w, int h, int minimum, int maximum, unsigned flags) override;
  bool ComboBoxGadget(ControlNumber n, int x, int y, int w, int h) override;
  void AddComboItem(ControlNumber n, const std::string& text) override;
  bool TextGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text, unsigned flags) override;
  bool FrameGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text) override;
  bool ButtonGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text) override;
  bool ImageGadget(ControlNumber n, int x, int y, int w, int h, const Image* image, unsigned flags) override;
  bool ButtonImageGadget(ControlNumber n, int x, int y, int w, int h, const Image* image) override;
  void SetGadgetImage(ControlNumber n, const Image* image) override;
  bool CanvasGadget(ControlNumber n, int x, int y, int w, int h, Image* surface, unsigned flags) override;
  void CanvasChanged(ControlNumber n, const Rect& changed) override;
  void SetCanvasZoom(ControlNumber n, int zoomNum, int zoomDen, bool grid) override;
  void SetCanvasTurn(ControlNumber n, const Affine& canvasToSurface, bool turned) override;
  void SetCanvasOverlay(ControlNumber n, const CanvasOverlay& overlay) override;
  void ResizeGadget(ControlNumber n, int x, int y, int w, int h) override;
  // The default of -1 is the value a ListLevel in state_ has when no tab is set.
  void OpenGadgetList(ControlNumber n, int tab = -1) override;
  void CloseGadgetList() override;

  bool IsGadget(ControlNumber n) override;
  void FreeGadget(ControlNumber n) override;
  int GetGadgetState(ControlNumber n) override;
  void SetGadgetState(ControlNumber n, int state) override;
  std::string GetGadgetText(ControlNumber n) override;
  void SetGadgetText(ControlNumber n, const std::string& text) override;
  int GetGadgetAttribute(ControlNumber n, Attribute a) override;
  void SetGadgetAttribute(ControlNumber n, Attribute a, int value) override;
  void SetGadgetBackColor(ControlNumber n, Color c) override;
  void GadgetToolTip(ControlNumber n, const std::string& text) override;
  void SetActiveGadget(ControlNumber n) override;
  ControlNumber ActiveGadget() override;
  int GadgetX(ControlNumber n) override;
  int GadgetY(ControlNumber n) override;
  int GadgetWidth(ControlNumber n) override;
  int GadgetHeight(ControlNumber n) override;
  int GadgetInnerWindowX(ControlNumber n) override;
  int GadgetInnerWindowY(ControlNumber n) override;
  double GadgetPixelRatio(ControlNumber n) override;
  int WindowScreenX(WindowNumber n) override;
  int WindowScreenY(WindowNumber n) override;

  Event WaitEvent() override;
  Event PollEvent() override;
  Event WaitEventFor(int milliseconds) override;
  bool EventPending() override;
  void WaitForInput(int milliseconds) override;
  void WakeUp() override;

  // False at once for an empty path.
  bool ShowHelpWindow(const std::string& path) override;
  // The events of this window arrive in the same queue as those of the numbered windows, although
  // it has no window number itself.
  bool ShowReferenceWindow(const Image& picture, const Rect& place, const std::string& title) override;
  void CloseReferenceWindow() override;
  // Fills `place` for the caller; look at the result before using it.
  bool ReferenceWindowPlace(Rect& place) override;
  bool SetClipboardImage(const Image& image) override;
  ClipboardPicture ClipboardImage(Image& out) override;

  // --- For tests and test drivers -------------------------------------------
  QWidget* WindowWidget(WindowNumber n) const;  // the top-level widget
  QWidget* ClientWidget(WindowNumber n) const;  // the client area
  QWidget* GadgetWidget(ControlNumber n) const;
  QToolBar* ToolBarOf(WindowNumber n) const;
  QMenuBar* MenuBarOf(WindowNumber n) const;
  QMenu* PopupMenu(int n) const;
  // A vector because state_.menuActions is a multimap: a command put into two menus has two
  // entries under its number.
  std::vector<QAction*> MenuActions(MenuItemNumber n) const;  // menu bar entries carrying the command
  // A single action, unlike MenuActions, and nullptr for a command without a button.
  QAction* ToolBarAction(MenuItemNumber n) const;
  const QImage* CanvasMirror(ControlNumber n) const;
  CanvasWidget* Canvas(ControlNumber n) const;
  QTextBrowser* HelpBrowser() const { return help_.Browser(); }       // nullptr until the help was shown
  ReferenceWidget* Reference() const { return reference_.Widget(); }  // nullptr until it was shown
  // Counts what is already in the queue. It lets Qt deliver nothing, so input still waiting inside
  // Qt is not in the number.
  std::size_t QueuedEvents() const { return state_.queue.size(); }
  // Window of a Qt window handle, -1 when it is none of the program's.
  WindowNumber WindowOfHandle(const QWindow* handle) const;

  // Called by the application-wide input filter.
  void TranslateInput(QObject* target, QEvent* event);

 protected:
  // Protected, so code outside cannot call it on a QtToolkit directly.
  ModalAnswer RunModal(const ModalRequest& request) override;

 private:
  // The records every part shares, then the parts, each of which may call
  // those before it.
  ToolkitState state_;
  // The order of these members matters. They are built from top to bottom and destroyed from
  // bottom to top, so state_ is there before the first part and goes after the last. A part given
  // another in its braces has to stand below it.
  EventQueue events_{state_};
  Windows windows_{state_, events_};
  // Takes windows_ besides the queue, so it has to stay below both.
  Menus menus_{state_, events_, windows_};
  Gadgets gadgets_{state_, events_};
  // Gets the records alone and has no reference to the event part, unlike gadgets_.
  GadgetAccess access_{state_};
  Modal modal_{state_, windows_};
  // This and reference_ take no state_: their windows have no number and no record there. The
  // destructor therefore has to name both when it lets the widgets go.
  HelpWindow help_;
  ReferenceWindow reference_;
  // Held as a plain QObject because InputFilter is known only in the .cpp; the virtual destructor
  // of QObject makes deleting it this way correct. Standing last, it is destroyed before the parts
  // it reports to. Empty when there was no application at construction.
  std::unique_ptr<QObject> inputFilter_;
};

}  // namespace colvaro::qt
