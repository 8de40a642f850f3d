/*
 * Stands in for a real toolkit by recording each call in plain containers that tests read back.
 * OpenWindow or UseGadgetList picks the window for new gadgets, and a stack of open gadget lists
 * supplies their parent and tab. The creation methods pass through Add, which stamps that context
 * on the record it stores under the gadget's number. Menu entries work likewise, taking their path
 * from a stack of submenu names. In the other direction, PollEvent and RunModal hand out events
 * and answers that the test queued beforehand.
 */
#include "support/fake_toolkit.h"

#include <algorithm>

namespace colvaro::testing {

FakeToolkit::FakeToolkit() = default;

// Yes/No questions count as messages too; requests of other kinds are left out.
std::vector<std::string> FakeToolkit::MessageTexts() const {
  std::vector<std::string> out;
  for (const ModalRequest& r : requests) {
    if (r.kind == ModalRequest::Kind::kMessage || r.kind == ModalRequest::Kind::kYesNo) out.push_back(r.text);
  }
  return out;
}

// The pointer leads into the map itself, so it stays good while other gadgets come and go, but not
// after gadget n is erased.
const FakeGadget* FakeToolkit::Find(int n) const {
  auto it = gadgets.find(n);
  return it == gadgets.end() ? nullptr : &it->second;
}

bool FakeToolkit::OpenWindow(WindowNumber n, int, int, int, int, const std::string& title, unsigned, WindowNumber) {
  // A refused open leaves titles, the window list and the current window as they were.
  if (!windowOk) return false;
  windowTitles[n] = title;
  openWindows.push_back(n);
  currentWindow_ = n;
  // Levels left open in an earlier window would otherwise become parents of this window's first
  // gadgets.
  lists_.clear();
  activeWindow = n;
  return true;
}

bool FakeToolkit::SetWindowTitle(WindowNumber n, const std::string& title) {
  if (!titleOk) return false;
  windowTitles[n] = title;
  return true;
}

std::string FakeToolkit::WindowTitle(WindowNumber n) { return windowTitles[n]; }

// Takes the window's gadgets with it, so their numbers stop being found. The title stays in
// windowTitles and can still be read afterwards.
void FakeToolkit::CloseWindow(WindowNumber n) {
  std::erase(openWindows, n);
  for (auto it = gadgets.begin(); it != gadgets.end();) {
    // erase returns the following iterator; advancing the erased one would be undefined.
    it = it->second.window == n ? gadgets.erase(it) : std::next(it);
  }
  // The longest open window takes over: with 0, 1 and 2 opened in that order, closing an active 2
  // activates 0. Closing an inactive window changes nothing here.
  if (activeWindow == n) activeWindow = openWindows.empty() ? -1 : openWindows.front();
}

bool FakeToolkit::IsWindow(WindowNumber n) {
  return std::find(openWindows.begin(), openWindows.end(), n) != openWindows.end();
}

void FakeToolkit::UseGadgetList(WindowNumber n) {
  currentWindow_ = n;
  lists_.clear();
}

void FakeToolkit::MenuTitle(const std::string& text) {
  menuTitles.push_back(text);
  // Restarts the path at this title, dropping submenus still open under the previous one, and
  // sends further entries back to the menu bar after a pop-up.
  submenus_.assign(1, text);
  inPopup_ = false;
}

void FakeToolkit::MenuItem(MenuItemNumber n, const std::string& text) {
  FakeMenuItem item;
  item.command = n;
  item.text = text;
  // Joins the open levels with slashes: "File" and "Export" give "File/Export". With no level
  // open, as right after CreatePopupMenu, the path stays empty.
  for (std::size_t i = 0; i < submenus_.size(); ++i) item.path += (i ? "/" : "") + submenus_[i];
  (inPopup_ ? popupItems : menuItems).push_back(item);
}

void FakeToolkit::MenuSeparator() {
  FakeMenuItem item;
  item.separator = true;
  for (std::size_t i = 0; i < submenus_.size(); ++i) item.path += (i ? "/" : "") + submenus_[i];
  (inPopup_ ? popupItems : menuItems).push_back(item);
}

void FakeToolkit::OpenSubMenu(const std::string& text) { submenus_.push_back(text); }
void FakeToolkit::CloseSubMenu() {
  if (submenus_.size() > 1) submenus_.pop_back();
}

void FakeToolkit::SetMenuItemChecked(MenuItemNumber n, bool checked) {
  // Goes through the whole bar, since several entries may carry one command. Separators are
  // skipped because their command is the default 0, which could equal a real one. Pop-up entries
  // are not touched.
  for (FakeMenuItem& item : menuItems) {
    if (!item.separator && item.command == n) item.checked = checked;
  }
}

void FakeToolkit::SetMenuItemText(MenuItemNumber n, const std::string& text) {
  for (FakeMenuItem& item : menuItems) {
    if (item.separator || item.command != n) continue;
    item.text = text;
    // An empty text hides the entry, and a later non-empty one shows it again.
    item.hidden = text.empty();
  }
}

void FakeToolkit::DisableMenuItem(MenuItemNumber n, bool disabled) {
  for (FakeMenuItem& item : menuItems) {
    if (!item.separator && item.command == n) item.disabled = disabled;
  }
  // A command is noted as greyed only if it has a toolbar button at the time of the call.
  for (const auto& [command, tip] : toolbar) {
    if (command != n) continue;
    if (disabled) {
      toolbarDisabled.insert(n);
    } else {
      toolbarDisabled.erase(n);
    }
  }
}

bool FakeToolkit::CreatePopupMenu(int) {
  inPopup_ = true;
  // Pop-up entries have no title above them, so the bar's path must not leak into theirs.
  submenus_.clear();
  return true;
}

// Reusing a number replaces the old record completely. The returned reference points into the map,
// so callers can fill in the fields specific to their kind after the record is stored.
FakeGadget& FakeToolkit::Add(int n, const std::string& kind, int x, int y, int w, int h) {
  FakeGadget g;
  g.kind = kind;
  g.x = x;
  g.y = y;
  g.w = w;
  g.h = h;
  g.window = currentWindow_;
  // The innermost open list decides the parent; with none open, parent and tab stay -1, meaning
  // directly in the window.
  if (!lists_.empty()) {
    g.parent = lists_.back().gadget;
    g.tab = lists_.back().tab;
  }
  gadgets[n] = g;
  return gadgets[n];
}

bool FakeToolkit::ContainerGadget(ControlNumber n, int x, int y, int w, int h, unsigned flags) {
  Add(n, "container", x, y, w, h).flags = flags;
  // Pushed after Add, or the container would become its own parent. It stays open for new gadgets
  // until CloseGadgetList.
  lists_.push_back({n, -1});
  return true;
}

bool FakeToolkit::PanelGadget(ControlNumber n, int x, int y, int w, int h) {
  Add(n, "panel", x, y, w, h);
  lists_.push_back({n, -1});
  return true;
}

void FakeToolkit::AddPanelTab(ControlNumber panel, const std::string& text) {
  gadgets[panel].items.push_back(text);
  // While the panel is the innermost list, new gadgets go to the tab just added: the first tab
  // makes the item count 1, so the index is 0. Otherwise only the name is recorded.
  if (!lists_.empty() && lists_.back().gadget == panel) {
    lists_.back().tab = static_cast<int>(gadgets[panel].items.size()) - 1;
  }
}

bool FakeToolkit::ScrollAreaGadget(ControlNumber n, int x, int y, int w, int h, int innerW, int innerH, int step,
                                   unsigned flags) {
  FakeGadget& g = Add(n, "scroll", x, y, w, h);
  g.flags = flags;
  g.attributes[Attribute::kInnerWidth] = innerW;
  g.attributes[Attribute::kInnerHeight] = innerH;
  g.attributes[Attribute::kScrollX] = 0;
  g.attributes[Attribute::kScrollY] = 0;
  // The scroll step has no field of its own and is kept in `state`.
  g.state = step;
  lists_.push_back({n, -1});
  return true;
}

bool FakeToolkit::SplitterGadget(ControlNumber n, int x, int y, int w, int h, ControlNumber first, ControlNumber second,
                                 unsigned flags) {
  FakeGadget& g = Add(n, "splitter", x, y, w, h);
  g.flags = flags;
  // The numbers of both parts are kept as text, so parts 3 and 4 give "3" and "4".
  g.items = {std::to_string(first), std::to_string(second)};
  // The two parts move into the splitter.
  if (auto it = gadgets.find(first); it != gadgets.end()) it->second.parent = n;
  // Only the parent changes; the part keeps the position and tab it was created with, so both
  // parts must exist before the splitter.
  if (auto it = gadgets.find(second); it != gadgets.end()) it->second.parent = n;
  return true;
}

bool FakeToolkit::TrackBarGadget(ControlNumber n, int x, int y, int w, int h, int minimum, int maximum) {
  FakeGadget& g = Add(n, "trackbar", x, y, w, h);
  g.minimum = minimum;
  g.maximum = maximum;
  return true;
}

bool FakeToolkit::CheckBoxGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text) {
  Add(n, "checkbox", x, y, w, h).text = text;
  return true;
}

bool FakeToolkit::OptionGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text) {
  Add(n, "option", x, y, w, h).text = text;
  return true;
}

bool FakeToolkit::StringGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text, unsigned flags) {
  FakeGadget& g = Add(n, "string", x, y, w, h);
  g.text = text;
  g.flags = flags;
  return true;
}

bool FakeToolkit::EditFieldGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text, int maxLength) {
  FakeGadget& g = Add(n, "editfield", x, y, w, h);
  g.text = text;
  g.maximum = maxLength;
  // A new edit field takes the keyboard focus at once, without SetActiveGadget.
  activeGadget = n;
  return true;
}

bool FakeToolkit::SpinGadget(ControlNumber n, int x, int y, int w, int h, int minimum, int maximum, unsigned flags) {
  FakeGadget& g = Add(n, "spin", x, y, w, h);
  g.minimum = minimum;
  g.maximum = maximum;
  g.flags = flags;
  return true;
}

bool FakeToolkit::ComboBoxGadget(ControlNumber n, int x, int y, int w, int h) {
  // -1 means nothing is selected, as 0 would be the first item.
  Add(n, "combo", x, y, w, h).state = -1;
  return true;
}

void FakeToolkit::AddComboItem(ControlNumber n, const std::string& text) { gadgets[n].items.push_back(text); }

bool FakeToolkit::TextGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text, unsigned flags) {
  FakeGadget& g = Add(n, "text", x, y, w, h);
  g.text = text;
  g.flags = flags;
  return true;
}

bool FakeToolkit::FrameGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text) {
  Add(n, "frame", x, y, w, h).text = text;
  return true;
}

bool FakeToolkit::ButtonGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text) {
  Add(n, "button", x, y, w, h).text = text;
  return true;
}

bool FakeToolkit::ImageGadget(ControlNumber n, int x, int y, int w, int h, const Image* image, unsigned flags) {
  FakeGadget& g = Add(n, "image", x, y, w, h);
  g.flags = flags;
  // Copied, so later changes to the caller's picture don't show here until SetGadgetImage is
  // called. A null image leaves the gadget without one.
  if (image) g.image = *image;
  return true;
}

bool FakeToolkit::ButtonImageGadget(ControlNumber n, int x, int y, int w, int h, const Image* image) {
  FakeGadget& g = Add(n, "buttonimage", x, y, w, h);
  if (image) g.image = *image;
  return true;
}

void FakeToolkit::SetGadgetImage(ControlNumber n, const Image* image) {
  auto it = gadgets.find(n);
  if (it == gadgets.end()) return;
  if (image) {
    it->second.image = *image;
  } else {
    it->second.image.reset();
  }
}

bool FakeToolkit::CanvasGadget(ControlNumber n, int x, int y, int w, int h, Image* surface, unsigned flags) {
  Add(n, "canvas", x, y, w, h).flags = flags;
  // Kept as a pointer, unlike the image gadgets' copies, so tests see what is drawn later. There
  // is one such pointer for the whole toolkit: the newest canvas replaces it.
  canvasSurface = surface;
  return true;
}

// Reopens an existing container, or one tab of a panel, for more gadgets; the previous list
// resumes after CloseGadgetList.
void FakeToolkit::OpenGadgetList(ControlNumber n, int tab) { lists_.push_back({n, tab}); }

void FakeToolkit::CloseGadgetList() {
  if (!lists_.empty()) lists_.pop_back();
}

int FakeToolkit::GetGadgetState(ControlNumber n) {
  auto it = gadgets.find(n);
  return it == gadgets.end() ? 0 : it->second.state;
}

void FakeToolkit::SetGadgetState(ControlNumber n, int state) {
  auto it = gadgets.find(n);
  // An unknown number is ignored rather than created, since a new map entry would make IsGadget
  // report a gadget nobody made.
  if (it != gadgets.end()) it->second.state = state;
}

std::string FakeToolkit::GetGadgetText(ControlNumber n) {
  auto it = gadgets.find(n);
  return it == gadgets.end() ? std::string() : it->second.text;
}

void FakeToolkit::SetGadgetText(ControlNumber n, const std::string& text) {
  auto it = gadgets.find(n);
  if (it != gadgets.end()) it->second.text = text;
}

int FakeToolkit::GetGadgetAttribute(ControlNumber n, Attribute a) {
  auto it = gadgets.find(n);
  if (it == gadgets.end()) return 0;
  auto at = it->second.attributes.find(a);
  // An attribute never set reads as 0, the same as a missing gadget.
  return at == it->second.attributes.end() ? 0 : at->second;
}

void FakeToolkit::SetGadgetAttribute(ControlNumber n, Attribute a, int value) {
  auto it = gadgets.find(n);
  if (it != gadgets.end()) it->second.attributes[a] = value;
}

void FakeToolkit::SetGadgetBackColor(ControlNumber n, Color c) {
  auto it = gadgets.find(n);
  if (it != gadgets.end()) it->second.backColor = c;
}

void FakeToolkit::GadgetToolTip(ControlNumber n, const std::string& text) {
  auto it = gadgets.find(n);
  if (it != gadgets.end()) it->second.tooltip = text;
}

int FakeToolkit::GadgetX(ControlNumber n) { return Find(n) ? Find(n)->x : 0; }
int FakeToolkit::GadgetY(ControlNumber n) { return Find(n) ? Find(n)->y : 0; }
int FakeToolkit::GadgetWidth(ControlNumber n) { return Find(n) ? Find(n)->w : 0; }
int FakeToolkit::GadgetHeight(ControlNumber n) { return Find(n) ? Find(n)->h : 0; }

// Positions add up along the parents (splitters and tabs are taken as adding nothing).
int FakeToolkit::GadgetInnerWindowX(ControlNumber n) {
  int x = 0;
  // Climbs until a gadget has no parent or the parent is no longer recorded. A button at x 5 in a
  // scroll area at 20 in a container at 10 gives 35; the scroll position is not subtracted.
  for (const FakeGadget* g = Find(n); g; g = g->parent >= 0 ? Find(g->parent) : nullptr) {
    if (g->kind != "splitter") x += g->x;
  }
  return x;
}

int FakeToolkit::GadgetInnerWindowY(ControlNumber n) {
  int y = 0;
  for (const FakeGadget* g = Find(n); g; g = g->parent >= 0 ? Find(g->parent) : nullptr) {
    if (g->kind != "splitter") y += g->y;
  }
  return y;
}

Event FakeToolkit::PollEvent() {
  // WaitEvent comes here too, so it returns an empty event instead of blocking when the queue runs
  // out.
  if (events.empty()) return {};
  Event e = events.front();
  events.pop_front();
  return e;
}

ModalAnswer FakeToolkit::RunModal(const ModalRequest& request) {
  // Recorded before any answer is chosen, so requests that end up cancelled are listed as well.
  requests.push_back(request);
  // A plain message takes nothing from `answers`, so a script lists replies just for the requests
  // that need one.
  if (request.kind == ModalRequest::Kind::kMessage) return {true, "", -1};
  // The test is whether an answer is set, not its value: a set false is still given, as No.
  if (request.kind == ModalRequest::Kind::kYesNo && yesNoAnswer) return {*yesNoAnswer, "", -1};
  if (answers.empty()) return {};
  ModalAnswer a = answers.front();
  answers.pop_front();
  return a;
}

}  // namespace colvaro::testing
