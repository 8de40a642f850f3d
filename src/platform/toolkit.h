// The windowing toolkit the program is written against.
//
// Windows, gadgets (controls) and menu items are named by numbers the program
// chooses: WindowNumber, ControlNumber, MenuItemNumber. Gadget numbers are one
// space across all windows. Positions are in pixels relative to the parent
// (a window's client area, a container, a tab of a panel, a scroll area's inner
// surface). New gadgets go into the current gadget list: the window last opened
// or `UseGadgetList`, narrowed by `OpenGadgetList` (a container, a scroll area,
// a panel tab) until `CloseGadgetList`.
//
// This base class is the do-nothing toolkit: every operation succeeds where it
// can and shows nothing, and the modal requesters answer "cancel". The program
// installs the Qt-backed one; tests that need no window run on this one.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/canvas_overlay.h"
#include "platform/image.h"
#include "platform/view_turn.h"

namespace colvaro {

using WindowNumber = int;
using ControlNumber = int;
using MenuItemNumber = int;

// --- Events -------------------------------------------------------------------
enum class EventKind : int {
  kNone = 0,
  kGadget,       // a control event: source = ControlNumber, type = GadgetEventType
  kMenu,         // a command: source = MenuItemNumber (menu entry, toolbar, shortcut, pop-up)
  kCloseWindow,  // a close request of `window`
  // Raw messages of the windowing system, for any window of the program.
  kMouseMove,
  kLeftButtonDown,
  kLeftButtonUp,
  kRightButtonDown,
  kRightButtonUp,
  kMiddleButtonDown,
  kMiddleButtonUp,
  kKeyDown,  // key = Windows virtual-key code (17 Ctrl, 65..90 letters, ...)
  kKeyUp,
  kSizeWindow,  // `window` took another size (the program lays it out anew)
  kReference,   // of the reference picture window: type = ReferenceEventType
};

// What the reference picture window tells.
enum ReferenceEventType : int {
  kReferencePick = 0,  // a Ctrl + left click: canvasX, canvasY = the picture pixel (-1 beside the picture)
  kReferenceMoved,     // it moved or took another size (ReferenceWindowPlace says where)
  kReferenceClosed,    // the painter closed it
};

enum GadgetEventType : int {
  kEventLeftClick = 0,
  kEventRightClick = 1,
  kEventLeftDoubleClick = 2,
  kEventRightDoubleClick = 3,
  kEventFocus = 14,
  kEventLostFocus = 15,
  kEventChange = 768,
  kEventReturn = 769,  // Return pressed in a one-line text field
  kEventEscape = 770,  // Esc pressed in a field edited in place (EditFieldGadget)
  // The canvas control's own events.
  kEventCanvasMouseMove = 0x10001,
  kEventCanvasLeftButtonDown,
  kEventCanvasLeftButtonUp,
  kEventCanvasRightButtonDown,
  kEventCanvasRightButtonUp,
  kEventCanvasKeyDown,  // key = virtual-key code
  kEventCanvasKeyUp,
  kEventCanvasMouseEnter,
  kEventCanvasMouseLeave,
  // Of a scroll area made with kScrollCanvas: the wheel turned with Ctrl held
  // over it (key = the angle delta, 120 a notch, positive away from the user;
  // canvasX, canvasY = the pointer in the visible part).
  kEventCanvasZoomWheel,
};

struct Event {
  EventKind kind = EventKind::kNone;
  WindowNumber window = -1;
  int source = 0;                // ControlNumber or MenuItemNumber
  int type = 0;                  // GadgetEventType of a control event
  int key = 0;                   // virtual-key code of a key message or a canvas key event
  int canvasX = 0, canvasY = 0;  // canvas pixels, for the canvas control's events
  // The pointer with its fractions, in the window's client coordinates for a
  // raw message and in canvas pixels for the canvas control's events; and the
  // pen's pressure, 0..1 (1 for the mouse, pen false).
  double preciseX = 0.0, preciseY = 0.0;
  float pressure = 1.0f;
  bool pen = false;
};

// Virtual-key codes used by the program.
constexpr int kVkShift = 16;
constexpr int kVkControl = 17;
constexpr int kVkAlt = 18;
constexpr int kVkReturn = 13;
constexpr int kVkSpace = 32;
constexpr int kVkEscape = 27;
constexpr int kVkLeft = 37;
constexpr int kVkUp = 38;
constexpr int kVkRight = 39;
constexpr int kVkDown = 40;
constexpr int kVkB = 66;
constexpr int kVkE = 69;
constexpr int kVkM = 77;

// --- Flags ------------------------------------------------------------------------
enum WindowFlags : unsigned {
  kWindowTitleBar = 1u << 0,
  kWindowSystemMenu = 1u << 1,
  kWindowSizeGadget = 1u << 2,
  kWindowMinimizeGadget = 1u << 3,
  kWindowMaximizeGadget = 1u << 4,
  kWindowMaximize = 1u << 5,
  kWindowScreenCentered = 1u << 6,
  kWindowWindowCentered = 1u << 7,  // centred on its parent
};

enum GadgetFlags : unsigned {
  kBorderNone = 0,
  kBorderFlat = 1u << 0,    // thin border
  kBorderSunken = 1u << 1,  // sunken border
  kBorderRaised = 1u << 2,
  kTextCenter = 1u << 3,
  kTextRight = 1u << 4,
  kTextVCenter = 1u << 5,
  kStringNumeric = 1u << 6,   // digits only
  kSpinNumeric = 1u << 7,     // the spin field shows its number
  kCanvasKeyboard = 1u << 8,  // the canvas takes the keyboard focus when clicked
  kCanvasClipMouse = 1u << 9,
  kSplitterVertical = 1u << 10,    // side by side
  kSplitterFirstFixed = 1u << 11,  // the first part keeps its size when the splitter is resized
  kSplitterSeparator = 1u << 12,
  kToggle = 1u << 13,
  // A scroll area whose content is centred when smaller than the visible part,
  // and which reports Ctrl + wheel as kEventCanvasZoomWheel instead of scrolling.
  kScrollCanvas = 1u << 14,
};

enum class ClipboardPicture { kNone, kTaken, kTooLarge };
enum class StatusAppearance { kPlain, kCenter, kRaised };
enum class MessageIcon { kNone, kError, kInfo, kWarning, kQuestion };
enum class ToolbarIcon { kNew, kOpen, kSave, kDelete, kUndo, kRedo };

// Gadget attributes.
enum class Attribute {
  kScrollX,
  kScrollY,  // scroll area position
  kInnerWidth,
  kInnerHeight,  // scroll area inner size
  kSplitterPosition,
  kSplitterFirstMinimum,
  kSplitterSecondMinimum,
  kSplitterSeparatorSize,
  kMinimum,
  kMaximum,  // track bar and spin ranges
  kViewportWidth,
  kViewportHeight,  // scroll area: the size of its visible part (read only)
};

// --- The modal seam -------------------------------------------------------------
// Every modal box, prompt, chooser and colour dialog goes through Toolkit's
// non-virtual requesters, which hand it to the responder when one is set (tests)
// and otherwise to the toolkit's real dialog.
// The captions of the toolkit's own buttons and labels in its boxes and
// choosers, in the interface's language ("": the toolkit's own caption).
struct ModalTexts {
  std::string ok, cancel, yes, no;         // the boxes' standard buttons
  std::string open, save;                  // the choosers' accept buttons
  std::string lookIn, fileName, fileType;  // the choosers' labels
  std::string language;                    // the rest of the toolkit's words: "fr", or "" for its own
};
struct ModalRequest {
  enum class Kind { kMessage, kInput, kColor, kOpenFile, kSaveFile, kYesNo };
  Kind kind = Kind::kMessage;
  std::string title;
  std::string text;         // message text, prompt, or the chooser's initial file name
  std::string defaultText;  // input box preset
  std::string filter;       // chooser filter "Label|*.ext|Label2|*.a;*.b"
  int filterIndex = 0;
  std::string folder;  // the chooser's start folder ("": the working folder)
  MessageIcon icon = MessageIcon::kNone;
  std::int64_t color = 0;       // colour chooser start colour
  std::string yesText, noText;  // captions of a Yes/No box's buttons ("": the toolkit's own)
  ModalTexts texts;             // the standard captions given by SetModalTexts
};
struct ModalAnswer {
  bool accepted = false;  // OK / Yes / a file chosen / a colour chosen
  std::string text;       // input text or chosen path
  std::int64_t color = -1;
};
using ModalResponder = std::function<ModalAnswer(const ModalRequest&)>;

// --- The toolkit --------------------------------------------------------------------
class Toolkit {
 public:
  virtual ~Toolkit() = default;

  // Start-up facilities that may fail.
  virtual bool InitKeyboard();
  virtual int DesktopWidth();
  virtual int DesktopHeight();

  // Windows. `parent` -1: none. Returns false when the window cannot be opened.
  virtual bool OpenWindow(WindowNumber n, int x, int y, int w, int h, const std::string& title, unsigned flags,
                          WindowNumber parent = -1);
  virtual bool SetWindowTitle(WindowNumber n, const std::string& title);
  virtual std::string WindowTitle(WindowNumber n);
  virtual void CloseWindow(WindowNumber n);
  virtual bool IsWindow(WindowNumber n);
  virtual int WindowInnerWidth(WindowNumber n);   // client area
  virtual int WindowInnerHeight(WindowNumber n);  // client area, without the menu bar
  virtual int MenuBarHeight(WindowNumber n);
  virtual WindowNumber ActiveWindow();  // -1 when the foreground window is not the program's
  virtual void SetActiveWindow(WindowNumber n);
  virtual void DisableWindow(WindowNumber n, bool disabled);
  // Pointer in the window's client area (the coordinates gadgets of the window
  // are placed in), -1 on an axis when outside it.
  virtual int WindowMouseX(WindowNumber n);
  virtual int WindowMouseY(WindowNumber n);
  // Whether the Ctrl key was down when the event being handled came: 1 down,
  // 0 up, -1 not known (the key messages can be lost while a modal loop runs).
  virtual int EventControlKey();
  // One pixel of what the window shows, client coordinates (RGB, alpha 0).
  virtual Color WindowPixel(WindowNumber n, int x, int y);
  virtual void UseGadgetList(WindowNumber n);

  // Menus.
  virtual bool CreateMenuBar(WindowNumber n);
  virtual void MenuTitle(const std::string& text);
  virtual void MenuItem(MenuItemNumber n, const std::string& text);  // "text\tShortcut"
  virtual void MenuSeparator();
  virtual void OpenSubMenu(const std::string& text);
  virtual void CloseSubMenu();
  virtual void SetMenuItemChecked(MenuItemNumber n, bool checked);
  // A disabled entry is greyed and cannot be chosen (its menu key does nothing
  // either); so is the toolbar button of its number.
  virtual void DisableMenuItem(MenuItemNumber n, bool disabled);
  // A new caption for an entry of the menu bar; an empty one hides the entry.
  virtual void SetMenuItemText(MenuItemNumber n, const std::string& text);
  virtual bool CreatePopupMenu(int n);  // items follow with MenuItem/MenuSeparator
  virtual void DisplayPopupMenu(int n, int screenX, int screenY);
  // Keys: a Qt-style sequence text such as "Ctrl+Shift+H", "Esc", "D", "Ctrl+Up".
  virtual void AddKeyboardShortcut(WindowNumber n, const std::string& keys, MenuItemNumber command);

  // Toolbar and status bar.
  virtual bool CreateToolBar(WindowNumber n);
  virtual void ToolBarButton(MenuItemNumber n, ToolbarIcon icon, const std::string& tooltip);
  virtual void ToolBarSeparator();
  virtual bool CreateStatusBar(WindowNumber n);
  virtual void AddStatusBarField(int width);  // width -1: the rest
  virtual void StatusBarText(int field, const std::string& text, StatusAppearance a = StatusAppearance::kPlain);
  virtual std::string StatusBarFieldText(int field);

  // Gadgets. Each returns false when it cannot be created; a gadget made with
  // a number in use replaces the old one.
  virtual bool ContainerGadget(ControlNumber n, int x, int y, int w, int h, unsigned flags);
  virtual bool PanelGadget(ControlNumber n, int x, int y, int w, int h);
  virtual void AddPanelTab(ControlNumber panel, const std::string& text);  // opens the tab's gadget list
  virtual bool ScrollAreaGadget(ControlNumber n, int x, int y, int w, int h, int innerW, int innerH, int step,
                                unsigned flags);
  virtual bool SplitterGadget(ControlNumber n, int x, int y, int w, int h, ControlNumber first, ControlNumber second,
                              unsigned flags);
  virtual bool TrackBarGadget(ControlNumber n, int x, int y, int w, int h, int minimum, int maximum);
  virtual bool CheckBoxGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text);
  virtual bool OptionGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text);
  virtual bool StringGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text, unsigned flags);
  // A one-line field for editing a text in place: it takes the keyboard at
  // once with its whole text selected and holds at most `maxLength`
  // characters. Return reports kEventReturn and Esc kEventEscape (Esc is then
  // none of the window's shortcuts); losing the keyboard reports kEventLostFocus.
  virtual bool EditFieldGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text, int maxLength);
  virtual bool SpinGadget(ControlNumber n, int x, int y, int w, int h, int minimum, int maximum, unsigned flags);
  virtual bool ComboBoxGadget(ControlNumber n, int x, int y, int w, int h);
  virtual void AddComboItem(ControlNumber n, const std::string& text);
  virtual bool TextGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text, unsigned flags);
  virtual bool FrameGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text);
  virtual bool ButtonGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text);
  // Image controls show a copy of the image taken now (nullptr: no image).
  virtual bool ImageGadget(ControlNumber n, int x, int y, int w, int h, const Image* image, unsigned flags);
  virtual bool ButtonImageGadget(ControlNumber n, int x, int y, int w, int h, const Image* image);
  virtual void SetGadgetImage(ControlNumber n, const Image* image);
  // The canvas control shows `surface` (24-bit, owned by the caller, alive while
  // the gadget lives) pixel for pixel.
  virtual bool CanvasGadget(ControlNumber n, int x, int y, int w, int h, Image* surface, unsigned flags);
  // Repaint the changed rectangle of the canvas surface on screen.
  virtual void CanvasChanged(ControlNumber n, const Rect& changed);
  // The canvas shows its surface scaled by zoomNum / zoomDen (logical pixels
  // per surface pixel; see platform/view_scale.h), with a line between the
  // surface's pixels when `grid`. The gadget's size is the caller's.
  virtual void SetCanvasZoom(ControlNumber n, int zoomNum, int zoomDen, bool grid);
  // The canvas shows its surface turned: `canvasToSurface` maps the gadget's
  // logical pixels to surface pixels (platform/view_turn.h: smooth, crisp
  // from 8 device pixels per surface pixel, with the grid then); unturned, the
  // zoom alone as before. Beyond the surface it shows the surround grey.
  virtual void SetCanvasTurn(ControlNumber n, const Affine& canvasToSurface, bool turned);
  // Lines drawn over the canvas in its own (logical) pixels, replacing the
  // ones drawn before; no part of the surface.
  virtual void SetCanvasOverlay(ControlNumber n, const CanvasOverlay& overlay);
  virtual void OpenGadgetList(ControlNumber n, int tab = -1);
  virtual void CloseGadgetList();

  virtual bool IsGadget(ControlNumber n);
  virtual void FreeGadget(ControlNumber n);
  // Moves and resizes a gadget inside its parent.
  virtual void ResizeGadget(ControlNumber n, int x, int y, int w, int h);
  virtual int GetGadgetState(ControlNumber n);
  virtual void SetGadgetState(ControlNumber n, int state);
  virtual std::string GetGadgetText(ControlNumber n);
  virtual void SetGadgetText(ControlNumber n, const std::string& text);
  virtual int GetGadgetAttribute(ControlNumber n, Attribute a);
  virtual void SetGadgetAttribute(ControlNumber n, Attribute a, int value);
  virtual void SetGadgetBackColor(ControlNumber n, Color c);
  virtual void GadgetToolTip(ControlNumber n, const std::string& text);
  virtual void SetActiveGadget(ControlNumber n);
  virtual ControlNumber ActiveGadget();
  virtual int GadgetX(ControlNumber n);  // inside its parent
  virtual int GadgetY(ControlNumber n);
  virtual int GadgetWidth(ControlNumber n);
  virtual int GadgetHeight(ControlNumber n);
  // Origin of a gadget's inner surface (a scroll area's scrolled content at
  // scroll position 0, any other gadget's top-left) in its window's client coordinates.
  virtual int GadgetInnerWindowX(ControlNumber n);
  virtual int GadgetInnerWindowY(ControlNumber n);
  // Device pixels per logical pixel where the gadget is shown (1 when unknown).
  virtual double GadgetPixelRatio(ControlNumber n);
  // Screen position of a window's client origin, for pop-up menus.
  virtual int WindowScreenX(WindowNumber n);
  virtual int WindowScreenY(WindowNumber n);

  // The event queue. WaitEvent blocks until an event arrives; PollEvent does not
  // (kNone when there is none).
  virtual Event WaitEvent();
  virtual Event PollEvent();
  // Waits for an event at most `milliseconds`: the first one to arrive is
  // taken at once; kNone when none came in time.
  virtual Event WaitEventFor(int milliseconds);
  // True when an event is already waiting (input the window system has
  // delivered counts), without taking it.
  virtual bool EventPending();
  // Waits at most `milliseconds` for input, ending the moment some is
  // waiting (EventPending), without taking it.
  virtual void WaitForInput(int milliseconds);
  // Safe from any thread: ends the main thread's wait in progress (WaitEvent,
  // WaitEventFor, WaitForInput), or the next one, at once, with no event
  // (kNone). A worker whose result the main loop must collect calls it (through
  // WakeMainLoop) when it is done. Wake-ups that come before a wait ends make one.
  virtual void WakeUp();

  // Shows the help page (an HTML file, with its links and pictures) in a
  // window of its own beside the program's, or brings it to the front; false
  // when the page cannot be shown.
  virtual bool ShowHelpWindow(const std::string& path);

  // The reference picture window: a window of its own beside the program's,
  // always on top, showing a copy of `picture` (32-bit) whole at first,
  // zoomed about the pointer by the wheel and moved by a drag; `place` is its
  // frame on the screen (empty: beside the main window; kept on the screen).
  // A second call shows the new picture in the same window. Its events come
  // as kReference. False when it cannot be shown.
  virtual bool ShowReferenceWindow(const Image& picture, const Rect& place, const std::string& title);
  virtual void CloseReferenceWindow();  // no event
  // The window's frame on the screen; false when it is not shown.
  virtual bool ReferenceWindowPlace(Rect& place);

  // The system clipboard's picture. SetClipboardImage puts a copy of `image`
  // there (a 32-bit image with its alpha); false when it cannot.
  // ClipboardImage gives the picture the clipboard holds as a 32-bit image
  // (opaque when the picture has no alpha), or tells that it holds none or
  // one past the program's picture limits (`kMaxImageSide`, `kMaxImageBytes`).
  virtual bool SetClipboardImage(const Image& image);
  virtual ClipboardPicture ClipboardImage(Image& out);

  // --- Modal requesters (go through the responder when one is set) ---------
  void MessageRequester(const std::string& title, const std::string& text, MessageIcon icon = MessageIcon::kNone);
  bool YesNoRequester(const std::string& title, const std::string& text, const std::string& yesText = {},
                      const std::string& noText = {});
  // The numeric input box: the text on OK, nullopt-like `accepted` false on cancel.
  ModalAnswer InputRequester(const std::string& title, const std::string& prompt, const std::string& defaultText);
  // The colour chooser, started on `startColor` (-1, also as a colour field of
  // all 32 bits set, shows black): the colour chosen, or -1 when cancelled.
  std::int64_t ColorRequester(std::int64_t startColor);
  // File choosers: the full path chosen, or "" when cancelled.
  std::string OpenFileRequester(const std::string& title, const std::string& initialName, const std::string& filter,
                                int filterIndex, const std::string& folder = "");
  std::string SaveFileRequester(const std::string& title, const std::string& initialName, const std::string& filter,
                                int filterIndex, const std::string& folder = "");

  // The standard captions every box and chooser shows from now on.
  void SetModalTexts(ModalTexts texts) { texts_ = std::move(texts); }
  const ModalTexts& StandardModalTexts() const { return texts_; }

  void SetModalResponder(ModalResponder responder) { responder_ = std::move(responder); }
  bool HasModalResponder() const { return static_cast<bool>(responder_); }

 protected:
  // The toolkit's real dialogs.
  virtual ModalAnswer RunModal(const ModalRequest& request);

 private:
  ModalAnswer Ask(const ModalRequest& request);
  std::string ChooseFile(ModalRequest::Kind kind, const std::string& title, const std::string& initialName,
                         const std::string& folder, const std::string& filter, int filterIndex);
  ModalResponder responder_;
  ModalTexts texts_;

 protected:
  // The do-nothing toolkit's timed wait: `milliseconds`, or until WakeUp.
  // True when woken (the wake-up is taken).
  bool SleepUnlessWoken(int milliseconds);

 private:
  std::mutex wakeMutex_;
  std::condition_variable wakeCondition_;
  bool woken_ = false;
};

// The toolkit in use (the do-nothing one until another is installed).
Toolkit& Tk();
void InstallToolkit(std::unique_ptr<Toolkit> toolkit);  // nullptr: back to the do-nothing one

}  // namespace colvaro
