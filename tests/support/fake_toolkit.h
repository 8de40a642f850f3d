// A toolkit that shows nothing and remembers everything: what gadgets were made
// where, their texts and states, the titles, the status fields, every modal
// request (answered by a script of answers), and a queue of events to hand out.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/toolkit.h"

namespace colvaro::testing {

struct FakeGadget {
  std::string
      kind;  // "container", "panel", "scroll", "splitter", "trackbar", "checkbox", "option",
             // "string", "editfield", "spin", "combo", "text", "frame", "button", "image", "buttonimage", "canvas"
  int x = 0, y = 0, w = 0, h = 0;
  int parent = -1;  // gadget number of the parent, -1: the window
  int tab = -1;     // panel tab it lives in
  // The window whose gadget list was in use at creation; CloseWindow removes gadgets by this
  // number.
  int window = 0;
  // Stored as passed in and not interpreted.
  unsigned flags = 0;
  std::string text;
  std::string tooltip;
  // The meaning depends on the kind: a scroll area keeps its step here, and a combo box starts at
  // -1 for no selection.
  int state = 0;
  // Set for track bars and spin gadgets; other kinds leave both at 0.
  int minimum = 0, maximum = 0;
  // A splitter uses this too, for the numbers of its two parts written as text.
  std::vector<std::string> items;  // combo items, panel tabs
  std::optional<Image> image;      // copy shown by an image gadget
  // Scroll areas start with their inner size and a scroll position of 0; other entries appear when
  // SetGadgetAttribute sets them.
  std::map<Attribute, int> attributes;
  Color backColor = 0;
};

// An entry of the menu bar or of a popup. Opening a submenu adds no entry of its own; its title
// shows up in the path of the items inside it.
struct FakeMenuItem {
  int command = 0;
  std::string text;
  // An item directly under a title has just that title as its path. Separators get the path of the
  // menu they stand in.
  std::string path;  // "File/Export" for a submenu entry; "" for separators' owner
  bool separator = false;
  bool checked = false;
  bool disabled = false;
  // Follows the text: set when SetMenuItemText gives an empty one, cleared when it gives any
  // other.
  bool hidden = false;
};

class FakeToolkit : public Toolkit {
 public:
  FakeToolkit();

  // --- What the program did -----------------------------------------------
  std::map<int, FakeGadget> gadgets;
  std::map<int, std::string> windowTitles;
  std::vector<int> openWindows;
  std::vector<FakeMenuItem> menuItems;  // menu bar entries in order
  std::vector<FakeMenuItem> popupItems;
  std::vector<std::string> menuTitles;
  std::vector<std::pair<std::string, int>> shortcuts;
  std::vector<std::pair<int, std::string>> toolbar;  // command, tooltip (-1: separator)
  std::set<int> toolbarDisabled;                     // the greyed buttons' commands
  std::vector<int> statusWidths;
  std::map<int, std::string> statusTexts;
  std::vector<ModalRequest> requests;  // every modal request, in order
  std::deque<ModalAnswer> answers;     // answers to hand out; empty: cancel
  // When set, every Yes/No box gets this answer without taking one of `answers`.
  std::optional<bool> yesNoAnswer;
  std::vector<Rect> canvasRepaints;
  CanvasOverlay canvasOverlay;  // the lines the canvas shows over its surface
  std::vector<std::pair<int, std::pair<int, int>>> popupsShown;
  std::string helpShown;  // the page ShowHelpWindow was given last
  bool helpWindowWorks = true;
  // The reference window: shown with a copy of its picture, at `referencePlace`.
  bool referenceShown = false;
  std::optional<Image> referencePicture;
  Rect referencePlace;
  std::string referenceTitle;

  // --- What the program sees ----------------------------------------------
  std::deque<Event> events;  // WaitEvent/PollEvent take from here (kNone when empty)
  // Reported alike for every window, whatever size OpenWindow was given. Changing them imitates a
  // resize, but the test has to queue the matching event itself. The bar's height is not
  // subtracted from innerHeight.
  int innerWidth = 1920, innerHeight = 1000, menuBarHeight = 20;
  int desktopWidth = 1920, desktopHeight = 1080;
  int mouseX = -1, mouseY = -1;
  // Updated by opening, closing and activating windows; it is 0 even before a window has been
  // opened.
  int activeWindow = 0;
  bool keyboardOk = true;
  // Set to false to make OpenWindow fail; titleOk does the same for SetWindowTitle, and keyboardOk
  // for InitKeyboard.
  bool windowOk = true;
  bool titleOk = true;
  // The image passed for the latest canvas, not owned; null until a canvas has been made.
  Image* canvasSurface = nullptr;

  std::vector<std::string> MessageTexts() const;  // texts of the message boxes shown, in order
  const FakeGadget* Find(int n) const;

  // --- Toolkit ----------------------------------------------------------------
  bool InitKeyboard() override { return keyboardOk; }
  int DesktopWidth() override { return desktopWidth; }
  int DesktopHeight() override { return desktopHeight; }
  bool OpenWindow(WindowNumber n, int x, int y, int w, int h, const std::string& title, unsigned flags,
                  WindowNumber parent) override;
  bool SetWindowTitle(WindowNumber n, const std::string& title) override;
  std::string WindowTitle(WindowNumber n) override;
  void CloseWindow(WindowNumber n) override;
  bool IsWindow(WindowNumber n) override;
  int WindowInnerWidth(WindowNumber) override { return innerWidth; }
  int WindowInnerHeight(WindowNumber) override { return innerHeight; }
  int MenuBarHeight(WindowNumber) override { return menuBarHeight; }
  WindowNumber ActiveWindow() override { return activeWindow; }
  // The number is not checked against openWindows.
  void SetActiveWindow(WindowNumber n) override { activeWindow = n; }
  int WindowMouseX(WindowNumber) override { return mouseX; }
  int WindowMouseY(WindowNumber) override { return mouseY; }
  void UseGadgetList(WindowNumber n) override;

  bool CreateMenuBar(WindowNumber) override { return true; }
  void MenuTitle(const std::string& text) override;
  void MenuItem(MenuItemNumber n, const std::string& text) override;
  void MenuSeparator() override;
  void OpenSubMenu(const std::string& text) override;
  void CloseSubMenu() override;
  void SetMenuItemChecked(MenuItemNumber n, bool checked) override;
  void DisableMenuItem(MenuItemNumber n, bool disabled) override;
  void SetMenuItemText(MenuItemNumber n, const std::string& text) override;
  bool CreatePopupMenu(int n) override;
  // Only notes the call and returns; no item gets chosen, so a test queues the menu event that a
  // choice would cause.
  void DisplayPopupMenu(int n, int x, int y) override { popupsShown.push_back({n, {x, y}}); }
  void AddKeyboardShortcut(WindowNumber, const std::string& keys, MenuItemNumber command) override {
    shortcuts.emplace_back(keys, command);
  }

  bool CreateToolBar(WindowNumber) override { return true; }
  // The icon is dropped, so a test can tell buttons apart by command and tooltip only.
  void ToolBarButton(MenuItemNumber n, ToolbarIcon, const std::string& tooltip) override {
    toolbar.emplace_back(n, tooltip);
  }
  void ToolBarSeparator() override { toolbar.emplace_back(-1, ""); }
  bool CreateStatusBar(WindowNumber) override { return true; }
  void AddStatusBarField(int width) override { statusWidths.push_back(width); }
  void StatusBarText(int field, const std::string& text, StatusAppearance) override { statusTexts[field] = text; }
  // Asking for a field that was never written returns an empty text and adds that field to
  // statusTexts.
  std::string StatusBarFieldText(int field) override { return statusTexts[field]; }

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
  // An "editfield" with the keyboard; `maximum` holds its length limit.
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
  void CanvasChanged(ControlNumber, const Rect& changed) override { canvasRepaints.push_back(changed); }
  void SetCanvasOverlay(ControlNumber, const CanvasOverlay& overlay) override { canvasOverlay = overlay; }
  void OpenGadgetList(ControlNumber n, int tab) override;
  void CloseGadgetList() override;

  bool IsGadget(ControlNumber n) override { return gadgets.count(n) != 0; }
  void ResizeGadget(ControlNumber n, int x, int y, int w, int h) override {
    if (auto it = gadgets.find(n); it != gadgets.end()) {
      it->second.x = x;
      it->second.y = y;
      it->second.w = w;
      it->second.h = h;
    }
  }
  void FreeGadget(ControlNumber n) override { gadgets.erase(n); }
  int GetGadgetState(ControlNumber n) override;
  void SetGadgetState(ControlNumber n, int state) override;
  std::string GetGadgetText(ControlNumber n) override;
  void SetGadgetText(ControlNumber n, const std::string& text) override;
  int GetGadgetAttribute(ControlNumber n, Attribute a) override;
  void SetGadgetAttribute(ControlNumber n, Attribute a, int value) override;
  void SetGadgetBackColor(ControlNumber n, Color c) override;
  void GadgetToolTip(ControlNumber n, const std::string& text) override;
  void SetActiveGadget(ControlNumber n) override { activeGadget = n; }
  ControlNumber ActiveGadget() override { return activeGadget; }
  int GadgetX(ControlNumber n) override;
  int GadgetY(ControlNumber n) override;
  int GadgetWidth(ControlNumber n) override;
  int GadgetHeight(ControlNumber n) override;
  int GadgetInnerWindowX(ControlNumber n) override;
  int GadgetInnerWindowY(ControlNumber n) override;

  Event WaitEvent() override { return PollEvent(); }
  Event PollEvent() override;
  bool EventPending() override { return !events.empty(); }
  bool ShowReferenceWindow(const Image& picture, const Rect& place, const std::string& title) override {
    referenceShown = true;
    referencePicture = picture;
    referencePlace = place.Empty() ? Rect{desktopWidth - 400, 100, 400, 300} : place;
    referenceTitle = title;
    return true;
  }
  void CloseReferenceWindow() override {
    referenceShown = false;
    referencePicture.reset();
  }
  bool ReferenceWindowPlace(Rect& place) override {
    if (referenceShown) place = referencePlace;
    return referenceShown;
  }
  bool ShowHelpWindow(const std::string& path) override {
    helpShown = path;
    return helpWindowWorks;
  }
  // The clipboard: what was put there last (nothing at first); or a picture
  // past the program's limits.
  std::optional<Image> clipboard;
  bool clipboardTooLarge = false;
  bool SetClipboardImage(const Image& image) override {
    clipboard = image;
    return true;
  }
  ClipboardPicture ClipboardImage(Image& out) override {
    if (clipboardTooLarge) return ClipboardPicture::kTooLarge;
    if (!clipboard) return ClipboardPicture::kNone;
    out = *clipboard;
    return ClipboardPicture::kTaken;
  }

  // -1 until a gadget is activated. Freeing the gadget or closing its window does not reset it.
  int activeGadget = -1;

 protected:
  ModalAnswer RunModal(const ModalRequest& request) override;

 private:
  // Shared first step of all the creation functions; it reads currentWindow_ and lists_, so both
  // must be right before it is called.
  FakeGadget& Add(int n, const std::string& kind, int x, int y, int w, int h);
  // One gadget whose list is open, with the panel tab that new children go to; tab is -1 where
  // there are no tabs or none has been added yet.
  struct ListLevel {
    int gadget = -1;
    int tab = -1;
  };
  // The innermost list is at the back; empty means new gadgets go straight into the window.
  std::vector<ListLevel> lists_;
  int currentWindow_ = 0;
  // Titles of the open menus, outermost first; while the menu bar is being built, the first is the
  // title given to MenuTitle.
  std::vector<std::string> submenus_;
  // Chooses the list that items and separators are added to: popupItems when true, menuItems when
  // false.
  bool inPopup_ = false;
};

}  // namespace colvaro::testing
