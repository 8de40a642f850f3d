/*
 * Answers the toolkit's window, menu and gadget calls with fixed values and holds the logic that
 * derived toolkits share: the modal requesters, the timed wait and the installed instance. A
 * requester fills a ModalRequest and passes it, directly or through ChooseFile, to Ask, which adds
 * the captions and gives it to the responder or to RunModal. A worker's wake-up travels from the
 * registered waker through the installed toolkit's WakeUp to a flag that the main thread's timed
 * wait consumes. Two locks keep this sound: one guards the installed pointer, the other the flag.
 */
#include "platform/toolkit.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/clock.h"
#include "platform/loop_wake.h"

namespace colvaro {

// The do-nothing toolkit.
bool Toolkit::OpenWindow(WindowNumber, int, int, int, int, const std::string&, unsigned, WindowNumber) { return true; }
bool Toolkit::InitKeyboard() { return true; }
int Toolkit::DesktopWidth() { return 1920; }
int Toolkit::DesktopHeight() { return 1080; }
bool Toolkit::SetWindowTitle(WindowNumber, const std::string&) { return true; }
std::string Toolkit::WindowTitle(WindowNumber) { return {}; }
void Toolkit::CloseWindow(WindowNumber) {}
// False even after OpenWindow returned true, because nothing is recorded here; IsGadget behaves
// the same way for gadgets.
bool Toolkit::IsWindow(WindowNumber) { return false; }
int Toolkit::WindowInnerWidth(WindowNumber) { return 1920; }
int Toolkit::WindowInnerHeight(WindowNumber) { return 1000; }
int Toolkit::MenuBarHeight(WindowNumber) { return 0; }
// Window 0 rather than -1, so callers see one of the program's windows in the foreground.
WindowNumber Toolkit::ActiveWindow() { return 0; }
void Toolkit::SetActiveWindow(WindowNumber) {}
void Toolkit::DisableWindow(WindowNumber, bool) {}
int Toolkit::WindowMouseX(WindowNumber) { return -1; }
int Toolkit::WindowMouseY(WindowNumber) { return -1; }
int Toolkit::EventControlKey() { return -1; }
Color Toolkit::WindowPixel(WindowNumber, int, int) { return 0; }
void Toolkit::UseGadgetList(WindowNumber) {}
bool Toolkit::CreateMenuBar(WindowNumber) { return true; }
void Toolkit::MenuTitle(const std::string&) {}
void Toolkit::MenuItem(MenuItemNumber, const std::string&) {}
void Toolkit::MenuSeparator() {}
void Toolkit::OpenSubMenu(const std::string&) {}
void Toolkit::CloseSubMenu() {}
void Toolkit::SetMenuItemChecked(MenuItemNumber, bool) {}
void Toolkit::DisableMenuItem(MenuItemNumber, bool) {}
void Toolkit::SetMenuItemText(MenuItemNumber, const std::string&) {}
bool Toolkit::CreatePopupMenu(int) { return true; }
void Toolkit::DisplayPopupMenu(int, int, int) {}
void Toolkit::AddKeyboardShortcut(WindowNumber, const std::string&, MenuItemNumber) {}
bool Toolkit::CreateToolBar(WindowNumber) { return true; }
void Toolkit::ToolBarButton(MenuItemNumber, ToolbarIcon, const std::string&) {}
void Toolkit::ToolBarSeparator() {}
bool Toolkit::CreateStatusBar(WindowNumber) { return true; }
void Toolkit::AddStatusBarField(int) {}
void Toolkit::StatusBarText(int, const std::string&, StatusAppearance) {}
// Text given to StatusBarText is not kept, so it can't be read back here.
std::string Toolkit::StatusBarFieldText(int) { return {}; }
bool Toolkit::ContainerGadget(ControlNumber, int, int, int, int, unsigned) { return true; }
bool Toolkit::PanelGadget(ControlNumber, int, int, int, int) { return true; }
void Toolkit::AddPanelTab(ControlNumber, const std::string&) {}
bool Toolkit::ScrollAreaGadget(ControlNumber, int, int, int, int, int, int, int, unsigned) { return true; }
bool Toolkit::SplitterGadget(ControlNumber, int, int, int, int, ControlNumber, ControlNumber, unsigned) { return true; }
bool Toolkit::TrackBarGadget(ControlNumber, int, int, int, int, int, int) { return true; }
bool Toolkit::CheckBoxGadget(ControlNumber, int, int, int, int, const std::string&) { return true; }
bool Toolkit::OptionGadget(ControlNumber, int, int, int, int, const std::string&) { return true; }
bool Toolkit::StringGadget(ControlNumber, int, int, int, int, const std::string&, unsigned) { return true; }
bool Toolkit::EditFieldGadget(ControlNumber, int, int, int, int, const std::string&, int) { return true; }
bool Toolkit::SpinGadget(ControlNumber, int, int, int, int, int, int, unsigned) { return true; }
bool Toolkit::ComboBoxGadget(ControlNumber, int, int, int, int) { return true; }
void Toolkit::AddComboItem(ControlNumber, const std::string&) {}
bool Toolkit::TextGadget(ControlNumber, int, int, int, int, const std::string&, unsigned) { return true; }
bool Toolkit::FrameGadget(ControlNumber, int, int, int, int, const std::string&) { return true; }
bool Toolkit::ButtonGadget(ControlNumber, int, int, int, int, const std::string&) { return true; }
bool Toolkit::ImageGadget(ControlNumber, int, int, int, int, const Image*, unsigned) { return true; }
bool Toolkit::ButtonImageGadget(ControlNumber, int, int, int, int, const Image*) { return true; }
void Toolkit::SetGadgetImage(ControlNumber, const Image*) {}
bool Toolkit::CanvasGadget(ControlNumber, int, int, int, int, Image*, unsigned) { return true; }
void Toolkit::CanvasChanged(ControlNumber, const Rect&) {}
void Toolkit::OpenGadgetList(ControlNumber, int) {}
void Toolkit::CloseGadgetList() {}
bool Toolkit::IsGadget(ControlNumber) { return false; }
void Toolkit::FreeGadget(ControlNumber) {}
int Toolkit::GetGadgetState(ControlNumber) { return 0; }
void Toolkit::SetGadgetState(ControlNumber, int) {}
std::string Toolkit::GetGadgetText(ControlNumber) { return {}; }
void Toolkit::SetGadgetText(ControlNumber, const std::string&) {}
int Toolkit::GetGadgetAttribute(ControlNumber, Attribute) { return 0; }
void Toolkit::SetGadgetAttribute(ControlNumber, Attribute, int) {}
void Toolkit::SetGadgetBackColor(ControlNumber, Color) {}
void Toolkit::GadgetToolTip(ControlNumber, const std::string&) {}
void Toolkit::SetActiveGadget(ControlNumber) {}
ControlNumber Toolkit::ActiveGadget() { return -1; }
int Toolkit::GadgetX(ControlNumber) { return 0; }
int Toolkit::GadgetY(ControlNumber) { return 0; }
int Toolkit::GadgetWidth(ControlNumber) { return 0; }
int Toolkit::GadgetHeight(ControlNumber) { return 0; }
int Toolkit::GadgetInnerWindowX(ControlNumber) { return 0; }
int Toolkit::GadgetInnerWindowY(ControlNumber) { return 0; }
double Toolkit::GadgetPixelRatio(ControlNumber) { return 1.0; }
void Toolkit::SetCanvasZoom(ControlNumber, int, int, bool) {}
void Toolkit::SetCanvasTurn(ControlNumber, const Affine&, bool) {}
void Toolkit::SetCanvasOverlay(ControlNumber, const CanvasOverlay&) {}
void Toolkit::ResizeGadget(ControlNumber, int, int, int, int) {}
int Toolkit::WindowScreenX(WindowNumber) { return 0; }
int Toolkit::WindowScreenY(WindowNumber) { return 0; }
// Returns kNone at once instead of blocking, as no event could arrive here to end the wait. The
// wake-up flag is left alone, so a pending wake-up still ends the next timed wait.
Event Toolkit::WaitEvent() { return {}; }
Event Toolkit::PollEvent() { return {}; }
// Polls once and sleeps only if that found nothing. There is no second poll after the sleep, so
// both a timeout and a wake-up come back as kNone, and the wake-up is used up.
Event Toolkit::WaitEventFor(int milliseconds) {
  const Event e = PollEvent();
  if (e.kind == EventKind::kNone) SleepUnlessWoken(milliseconds);
  return e;
}
bool Toolkit::ShowHelpWindow(const std::string&) { return false; }
bool Toolkit::ShowReferenceWindow(const Image&, const Rect&, const std::string&) { return true; }
void Toolkit::CloseReferenceWindow() {}
bool Toolkit::ReferenceWindowPlace(Rect&) { return false; }
bool Toolkit::SetClipboardImage(const Image&) { return false; }
// `out` is left untouched, so callers must look at the result before using the picture.
ClipboardPicture Toolkit::ClipboardImage(Image&) { return ClipboardPicture::kNone; }
bool Toolkit::EventPending() { return false; }
void Toolkit::WaitForInput(int milliseconds) {
  // With input already waiting this returns without sleeping, and a pending wake-up stays set for
  // a later wait.
  if (!EventPending()) SleepUnlessWoken(milliseconds);
}
void Toolkit::WakeUp() {
  {
    // The flag changes under the mutex the sleeper holds while testing it. Otherwise a wake-up
    // could fall between the test and the sleep, and the wait would run its full time.
    const std::lock_guard lock(wakeMutex_);
    woken_ = true;
  }
  // Notifying after the unlock spares the woken thread from blocking on the mutex straight away.
  wakeCondition_.notify_all();
}
bool Toolkit::SleepUnlessWoken(int milliseconds) {
  std::unique_lock lock(wakeMutex_);
  // The predicate ignores spurious wake-ups and sees a flag set before the wait began. A negative
  // time counts as 0, which just tests the flag.
  wakeCondition_.wait_for(lock, std::chrono::milliseconds(std::max(milliseconds, 0)), [this] { return woken_; });
  // Read and cleared while the lock is held again. After two WakeUp calls, a 500 ms wait returns
  // true at once, and the next one sleeps its 500 ms and returns false unless woken anew.
  return std::exchange(woken_, false);
}
// A default answer is a cancel: not accepted, empty text, colour -1.
ModalAnswer Toolkit::RunModal(const ModalRequest&) { return {}; }

// Works on a copy, so the caller's request stays as it was. Captions are completed before the
// responder is chosen, so a responder sees the same request a real dialog would.
ModalAnswer Toolkit::Ask(const ModalRequest& asked) {
  ModalRequest request = asked;
  request.texts = texts_;
  if (request.kind == ModalRequest::Kind::kYesNo) {
    // A caption passed by the caller wins over the standard one; if both are empty it stays empty,
    // which means the toolkit's own.
    if (request.yesText.empty()) request.yesText = texts_.yes;
    if (request.noText.empty()) request.noText = texts_.no;
  }
  if (responder_) return responder_(request);
  return RunModal(request);
}

void Toolkit::MessageRequester(const std::string& title, const std::string& text, MessageIcon icon) {
  ModalRequest r;
  r.kind = ModalRequest::Kind::kMessage;
  r.title = title;
  r.text = text;
  r.icon = icon;
  Ask(r);
}

bool Toolkit::YesNoRequester(const std::string& title, const std::string& text, const std::string& yesText,
                             const std::string& noText) {
  ModalRequest r;
  r.yesText = yesText;
  r.noText = noText;
  r.kind = ModalRequest::Kind::kYesNo;
  r.title = title;
  r.text = text;
  r.icon = MessageIcon::kQuestion;
  // "No" and a closed or cancelled box both come back as false.
  return Ask(r).accepted;
}

ModalAnswer Toolkit::InputRequester(const std::string& title, const std::string& prompt,
                                    const std::string& defaultText) {
  ModalRequest r;
  r.kind = ModalRequest::Kind::kInput;
  r.title = title;
  r.text = prompt;
  r.defaultText = defaultText;
  ModalAnswer a = Ask(r);
  // Text left in a cancelled answer is dropped, so an empty text with `accepted` true is the
  // user's own empty input.
  if (!a.accepted) a.text.clear();
  return a;
}

std::int64_t Toolkit::ColorRequester(std::int64_t startColor) {
  ModalRequest r;
  r.kind = ModalRequest::Kind::kColor;
  // A colour field holding -1 (all 32 bits set: a settings file's "-1") is the
  // start colour -1, shown as black.
  r.color = startColor == 0xFFFFFFFFLL ? -1 : startColor;
  ModalAnswer a = Ask(r);
  // The mask keeps the low 24 bits, so an accepted colour lies in 0..16777215 and can't be
  // mistaken for the cancel value -1. For example 0xFF336699 gives 0x336699, and an accepted
  // answer whose colour was left at -1 gives 0xFFFFFF.
  return a.accepted ? (a.color & 0xFFFFFF) : -1;
}

// `folder` comes before `filter` here but last in the public requesters. Both are strings, so
// swapping them would still compile.
std::string Toolkit::ChooseFile(ModalRequest::Kind kind, const std::string& title, const std::string& initialName,
                                const std::string& folder, const std::string& filter, int filterIndex) {
  ModalRequest r;
  r.kind = kind;
  r.title = title;
  r.text = initialName;
  r.filter = filter;
  r.filterIndex = filterIndex;
  r.folder = folder;
  ModalAnswer a = Ask(r);
  return a.accepted ? a.text : std::string();
}

std::string Toolkit::OpenFileRequester(const std::string& title, const std::string& initialName,
                                       const std::string& filter, int filterIndex, const std::string& folder) {
  return ChooseFile(ModalRequest::Kind::kOpenFile, title, initialName, folder, filter, filterIndex);
}

std::string Toolkit::SaveFileRequester(const std::string& title, const std::string& initialName,
                                       const std::string& filter, int filterIndex, const std::string& folder) {
  return ChooseFile(ModalRequest::Kind::kSaveFile, title, initialName, folder, filter, filterIndex);
}

namespace {
std::unique_ptr<Toolkit>& Installed() {
  // Built on first use, so Tk() works before any InstallToolkit call. The pointer is never null,
  // since InstallToolkit replaces nullptr with a base Toolkit.
  static std::unique_ptr<Toolkit> toolkit = std::make_unique<Toolkit>();
  return toolkit;
}
// Held while the installed toolkit changes and while a worker wakes it.
std::mutex& InstallMutex() {
  static std::mutex mutex;
  return mutex;
}
}  // namespace

// Takes no lock, so it must not run on one thread while another installs a toolkit. The reference
// is valid until the next InstallToolkit, which destroys the object.
Toolkit& Tk() { return *Installed(); }

namespace {

// The installed toolkit's WakeUp; a toolkit being replaced is never woken
// while it goes.
void WakeInstalledToolkit() {
  // Held across the whole WakeUp call, so an override of WakeUp must not install a toolkit: the
  // mutex is not recursive.
  const std::lock_guard lock(InstallMutex());
  Installed()->WakeUp();
}

}  // namespace

void InstallToolkit(std::unique_ptr<Toolkit> toolkit) {
  // The waker looks up the installed toolkit on each call, so it stays right across later swaps.
  SetMainLoopWaker(&WakeInstalledToolkit);
  std::unique_ptr<Toolkit> next = toolkit ? std::move(toolkit) : std::make_unique<Toolkit>();
  {
    const std::lock_guard lock(InstallMutex());
    // Only the pointers are exchanged under the lock. The old toolkit's destructor runs after it
    // is released, so it may wait for a worker that is itself calling the waker without a
    // deadlock. A wake-up pending in the old toolkit goes with it.
    Installed().swap(next);
  }
  // `next` (the toolkit replaced) goes here, where no worker can reach it.
}

}  // namespace colvaro
