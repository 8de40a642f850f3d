/*
 * Builds the main window's menus from constant tables and keeps their entries in step with the
 * program. kMenuBar gives only order, nesting and numbers; captions, keys and state functions come
 * from the command table, looked up by number. BuildMenuBar walks the steps in order, BuildToolBar
 * and BuildBlendPopup do the same for their own lists, and BindCommandKeys ties the keys to the
 * same numbers. RefreshCommandStates then runs after every event and remembers what it last told
 * the toolkit, so that unchanged entries cost no call.
 */
#include "ui/command_menus.h"

#include <cassert>
#include <map>
#include <string>
#include <vector>

#include "app/language.h"
#include "app/numbers.h"
#include "document/blend_modes.h"
#include "document/layer_blend.h"
#include "platform/toolkit.h"
#include "ui/command_table.h"
#include "ui/document_switch.h"
#include "ui/recent_menu.h"

namespace colvaro {

namespace {

// One step of the menu bar's making.
struct MenuStep {
  // kRecent and kDocuments each stand for entries that other modules add at that point while the
  // bar is being built, so their number is not fixed in the table.
  enum class Kind { kTitle, kSubMenu, kEndSubMenu, kItem, kSeparator, kRecent, kDocuments };
  Kind kind;
  MenuItemNumber number = 0;
  const char* key = nullptr;  // a title's or submenu's caption; an entry's own where it differs from its command's
};

constexpr MenuStep Title(const char* key) { return {MenuStep::Kind::kTitle, 0, key}; }
// Entries that follow go into this submenu until the matching End(), so each Sub() in the table
// needs one; without it the rest of the menu would land inside the submenu.
constexpr MenuStep Sub(const char* key) { return {MenuStep::Kind::kSubMenu, 0, key}; }
constexpr MenuStep End() { return {MenuStep::Kind::kEndSubMenu}; }
// Leave `key` out to use the command's own caption.
constexpr MenuStep Item(MenuItemNumber n, const char* key = nullptr) { return {MenuStep::Kind::kItem, n, key}; }
constexpr MenuStep Sep() { return {MenuStep::Kind::kSeparator}; }
constexpr MenuStep Recent() { return {MenuStep::Kind::kRecent}; }
constexpr MenuStep Documents() { return {MenuStep::Kind::kDocuments}; }

// clang-format off
constexpr MenuStep kMenuBar[] = {
    Title("File"), Item(20), Item(21), Sep(),
      Sub("Recent"), Recent(), End(), Sep(),
      Sub("Import"), Item(24), Item(28), Item(29), End(), Sep(),
      Sub("Export"), Item(25), Item(26), Item(32), Item(230), Sep(), Item(355), Item(356), End(),
      Item(22), Item(30), Item(298), Sep(), Item(23),
    Title("Edit"), Item(40), Item(41), Sep(), Item(42), Item(259), Item(43), Item(258), Item(44), Sep(), Item(231), Item(232), Sep(),
      Item(263), Item(264), Item(265),
    Title("View"), Item(60), Item(61), Sep(), Item(62), Item(63), Sep(),
      Item(64), Item(65), Item(66), Item(67), Item(68), Item(69), Sep(),
      Item(70), Sep(), Item(71), Sep(), Item(72), Sep(),
      Item(201), Item(202), Item(200), Item(203), Sep(), Item(204), Item(205), Sep(), Item(206),
    Title("Images"), Sub("Mode"), Item(80), End(), Sep(), Item(81), Item(82), Sep(), Item(83),
    Title("Layers"), Item(180), Item(181), Item(189), Item(190), Sep(),
      Sub("Adjustlayer"), Item(182), Item(183), Sep(), Item(184), Item(185), Sep(),
        Item(186), Item(187), Item(188), End(), Sep(),
      Item(233), Item(234), Item(235), Item(236), Sep(), Item(288), Item(289), Item(290), Item(291), Sep(),
      Item(332), Item(333), Item(334), Item(335), Sep(),
      Sub("mask_newAdjustment"), Item(336), Item(337), Sep(), Item(338), Item(339), Sep(),
        Item(340), Item(341), Item(342), End(),
    Title("Tools"),
      Sub("Line"), Item(1), Item(2), Item(14), Item(15), End(), Sep(),
      Sub("GeomShape"), Item(3), Item(4), Item(5), Item(10), Item(11), End(), Sep(),
      Sub("CustomShape"), Item(12), End(), Sep(),
      Sub("Brush"), Item(216), Item(9), Item(13), End(), Sep(),
      Item(16), Item(17), Sep(), Item(217), Item(218), Sep(), Item(257), Sep(),
      Sub("sel_menu"), Item(248), Item(249), Item(253), Item(254), Item(255), Sep(), Item(256), End(),
    Title("Parameters"),
      Sub("P_random"), Item(100), Item(101), Item(102), End(), Sep(),
      Sub("P_brush"), Item(103), Item(104), Item(105), Item(106), Item(118), End(), Sep(),
      Sub("P_size"), Item(107), Item(116), Item(117), Item(112), End(), Sep(),
      Item(108), Item(109), Sep(), Item(111), Item(113), Sep(), Item(250), Item(251), Item(252), Sep(),
      Item(350),
    Title("Interface"),
    Title("Window"), Item(146), Sep(), Item(296), Item(297), Sep(), Documents(),
    Title("sel_menu"), Item(240), Item(241), Item(242), Sep(), Item(243), Item(244), Item(245), Sep(),
      Item(246), Item(247),
    Title("Help"), Item(160), Item(161), Sep(), Item(162), Item(163), Sep(), Item(351), Item(352),
};
// clang-format on

// The toolbar's buttons (number -1: a separator).
constexpr struct {
  // Any negative number makes a separator; the icon in such a row only fills the field and is not
  // read.
  MenuItemNumber number;
  ToolbarIcon icon;
  const char* tipKey;  // nullptr: no tip
} kToolBar[] = {
    {kButtonNew, ToolbarIcon::kNew, "tip_new"},
    {kButtonOpen, ToolbarIcon::kOpen, "tip_open"},
    {kButtonSave, ToolbarIcon::kSave, "tip_save"},
    {-1, ToolbarIcon::kNew, nullptr},
    {kButtonDeleteLayer, ToolbarIcon::kDelete, nullptr},
    {-1, ToolbarIcon::kNew, nullptr},
    {kButtonUndo, ToolbarIcon::kUndo, nullptr},
    {kButtonRedo, ToolbarIcon::kRedo, nullptr},
    {-1, ToolbarIcon::kNew, nullptr},
};

// The blend pop-up's separators follow these modes: the first eleven in their
// groups, then the added ones as darken, lighten, contrast and colour.
constexpr bool SeparatorAfterMode(int mode) {
  // Asked by mode, not by position, so a separator stays with its mode if the pop-up's order
  // changes.
  return mode == kBlendNormal || mode == kBlendColorBurn || mode == kBlendVividLight || mode == kBlendOverlay ||
         mode == kBlendColor || mode == kBlendDarken || mode == kBlendColorDodge || mode == kBlendSoftLight ||
         mode == kBlendLuminosity;
}

// Every number in kMenuBar and every blend mode's command must be in the command table, since the
// result is dereferenced; with asserts on, a missing one stops the program here.
const Command& CommandOf(MenuItemNumber n) {
  const Command* c = FindCommand(n);
  assert(c != nullptr && "a menu entry the command table does not have");
  return *c;
}

}  // namespace

void BuildMenuBar() {
  if (!Tk().CreateMenuBar(win::kMain)) {
    Tk().MessageRequester(LookUpText("box_error"), LookUpText("box_menus"), MessageIcon::kError);
    return;
  }
  // The toolkit calls carry no parent, so each entry lands in whichever title or submenu was
  // opened last. The order of the steps is therefore the structure of the menu.
  for (const MenuStep& step : kMenuBar) {
    switch (step.kind) {
      case MenuStep::Kind::kTitle:
        Tk().MenuTitle(LookUpText(step.key));
        break;
      case MenuStep::Kind::kSubMenu:
        Tk().OpenSubMenu(LookUpText(step.key));
        break;
      case MenuStep::Kind::kEndSubMenu:
        Tk().CloseSubMenu();
        break;
      case MenuStep::Kind::kSeparator:
        Tk().MenuSeparator();
        break;
      case MenuStep::Kind::kRecent:
        AddRecentMenuItems();
        break;
      case MenuStep::Kind::kDocuments:
        AddDocumentMenuItems();
        break;
      case MenuStep::Kind::kItem: {
        // A copy, so that a caption set for this one entry does not change the shared command.
        // MenuText prefers captionKey over the plain caption, which is why setting the key is
        // enough.
        Command c = CommandOf(step.number);
        if (step.key) c.captionKey = step.key;
        Tk().MenuItem(step.number, MenuText(c));
        break;
      }
    }
  }
}

void BuildToolBar() {
  if (!Tk().CreateToolBar(win::kMain)) return;
  for (const auto& b : kToolBar) {
    if (b.number < 0) {
      Tk().ToolBarSeparator();
    } else {
      Tk().ToolBarButton(b.number, b.icon, b.tipKey ? LookUpText(b.tipKey) : "");
    }
  }
}

void BuildBlendPopup() {
  if (!Tk().CreatePopupMenu(kBlendPopupMenu)) return;
  for (int mode = 0; mode < kBlendModeCount; ++mode) {
    // The mode and its menu number are different values; BlendModeCommand turns one into the
    // other, and the command under that number supplies the caption.
    Tk().MenuItem(BlendModeCommand(mode), MenuText(CommandOf(BlendModeCommand(mode))));
    if (SeparatorAfterMode(mode)) Tk().MenuSeparator();
  }
}

void BindCommandKeys() {
  // Goes through the whole command table rather than the menu bar, so a command without a menu
  // entry gets its keys too, and one command may have several.
  for (const Command& c : CommandTable()) {
    for (const std::string& keys : c.keys) Tk().AddKeyboardShortcut(win::kMain, keys, c.number);
  }
}

void RefreshCommandStates(bool force) {
  // What the toolkit was told last: bit 0 enabled, bit 1 checked.
  static std::map<MenuItemNumber, int> shown;
  // With nothing remembered, every entry below counts as changed and is told again, as on the very
  // first call.
  if (force) shown.clear();
  // The entries that have either, found once (this runs after every event).
  static const std::vector<const Command*> stateful = [] {
    // Holds pointers into the command table, so the table must stay in place, and a command given
    // a state function after the first call would not be noticed.
    std::vector<const Command*> out;
    for (const Command& c : CommandTable()) {
      if (c.enabled || c.checked) out.push_back(&c);
    }
    return out;
  }();
  for (const Command* entry : stateful) {
    const Command& c = *entry;
    // A command without an `enabled` function counts as enabled, and one without `checked` as
    // unchecked.
    const bool enabled = !c.enabled || c.enabled();
    const bool checked = c.checked && c.checked();
    // Both answers go into one number to compare: enabled and unchecked is 1, enabled and checked
    // is 3, disabled and checked is 2.
    const int state = (enabled ? 1 : 0) | (checked ? 2 : 0);
    const auto it = shown.find(c.number);
    // An entry going from 1 to 3 passes this test and gets both calls below, though only its mark
    // changed.
    if (it != shown.end() && it->second == state) continue;
    shown[c.number] = state;
    // Each call is made only if the command has that function, so an entry with just a check mark
    // is never enabled or disabled from here. The toolkit takes the opposite sense, hence the
    // negation.
    if (c.enabled) Tk().DisableMenuItem(c.number, !enabled);
    if (c.checked) Tk().SetMenuItemChecked(c.number, checked);
  }
}

}  // namespace colvaro
