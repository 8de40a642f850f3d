// The main window's layout: numbers, places, captions, menus and keys.
#include "ui/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/language.h"
#include "document/canvas.h"
#include "document/workspace.h"
#include "ui/command_menus.h"
#include "ui/menu_keys.h"
#include "ui/shell_fixture.h"
#include "ui/view_control.h"

namespace colvaro::testing {
namespace {

// Builds the main window on a recording toolkit, then compares what that toolkit holds (gadgets,
// menus, toolbar, status bar and shortcuts) with tables written out by hand. The fixture starts
// the program in French, and the tests read the result through `tk`. Tests that need another
// setting, document or language change it first, empty the recorded lists they read and call
// BuildMainWindow again, since captions, check marks and places are fixed while the window is
// built. Expected captions mostly go through LookUpText, so they follow the language table, while
// numbers and places are literal.
class LayoutTest : public ShellTest {
 protected:
  // The order matters: the base fixture comes first because the steps after it work on what it
  // sets up, and the language must be chosen before StartUpProgram, which writes the captions into
  // the gadgets and menus. A language chosen afterwards would leave the French expectations
  // comparing against text already written.
  void SetUp() override {
    ShellTest::SetUp();
    UseLanguage("fr");  // the texts are checked as the French interface shows them
    ASSERT_TRUE(StartUpProgram());
    // Taken after the start, so that the sizes are those the window was laid out with. The
    // toolkit's inner height leaves out the menu bar, while the places in the table below are
    // counted with it, hence the sum in H.
    W = tk->innerWidth;
    H = tk->innerHeight + tk->menuBarHeight;
  }
  // Matches the whole path, so the entries of a submenu are left out of its parent's list: "File"
  // does not return what is under "File/Import". The order of recording is kept, separators
  // included, and the tests rely on it when they index the result or compare it place by place. A
  // path with no entries gives an empty list.
  std::vector<FakeMenuItem> ItemsUnder(const std::string& path) const {
    std::vector<FakeMenuItem> out;
    for (const FakeMenuItem& item : tk->menuItems) {
      if (item.path == path) out.push_back(item);
    }
    return out;
  }
  // The hint is added after the looked-up caption and brings its own tab, as in "\tCtrl+N"; the
  // tab is what separates caption from key hint in a menu entry. Without a hint the caption comes
  // back unchanged.
  std::string Text(const char* key, const char* hint = "") { return LookUpText(key) + hint; }
  int W = 0, H = 0;
};

// One expected gadget. Its rows are filled by position, so the order of the fields here is the
// order of the columns in the table.
struct Place {
  int n;
  const char* kind;
  // Relative to the parent, not to the window: the canvas at 20, 20 is measured inside scroll area
  // 16, which itself starts at x 160 inside splitter 19.
  int x, y, w, h;
  // The number of the gadget this one sits in; -1 for splitter 20, which lies directly in the
  // window.
  int parent;
  // The page of the parent panel, counted from 0; -1 where the parent is not a panel with pages.
  int tab;
};

TEST_F(LayoutTest, EveryGadgetAtItsPlace) {
  // Sizes that follow the window are written with W and H, the others are fixed. With W at 1920,
  // scroll area 16 is 1920 - 340 = 1580 wide: the outer splitter leaves 180 to the right side and
  // the inner one 160 to the left. On the right, panels 6, 7 and 5 stack without a gap: 0 + 120 =
  // 120, then 120 + 180 = 300. Layer list 76 ends at 82 + H - 510 = H - 428, three pixels above
  // its buttons at H - 425, so a change of one height moves its neighbours' rows too.
  const Place places[] = {
      {1, "container", 0, 30, 130, H - 132, 19, -1},
      {4, "panel", 0, 0, W - 600, H - 162, 1, -1},
      {35, "text", 2, 20, 50, 20, 4, 0},
      {25, "trackbar", 50, 20, 100, 20, 4, 0},
      {26, "trackbar", 50, 40, 100, 20, 4, 0},
      {36, "text", 2, 40, 50, 20, 4, 0},
      {38, "text", 2, 60, 50, 20, 4, 0},
      {27, "trackbar", 50, 60, 100, 20, 4, 0},
      {37, "text", 2, 80, 50, 20, 4, 0},
      {29, "trackbar", 50, 80, 100, 20, 4, 0},
      {39, "text", 2, 100, 50, 20, 4, 0},
      {28, "trackbar", 50, 100, 100, 20, 4, 0},
      {40, "text", 8, 120, 100, 20, 4, 0},
      {42, "checkbox", 8, 140, 200, 20, 4, 0},
      {43, "checkbox", 8, 160, 200, 20, 4, 0},
      {44, "checkbox", 8, 180, 200, 20, 4, 0},
      {46, "checkbox", 8, 200, 200, 20, 4, 0},
      {45, "checkbox", 8, 220, 200, 20, 4, 0},
      {47, "checkbox", 8, 240, 200, 20, 4, 0},
      {13, "image", 10, H - 150, 50, 50, 1, -1},
      {14, "image", 100, H - 130, 30, 30, 1, -1},
      {15, "image", 80, H - 150, 30, 30, 1, -1},
      {16, "scroll", 160, 30, W - 340, H - 76, 19, -1},
      {0, "canvas", 20, 20, 2000, 2000, 16, -1},
      {19, "splitter", 0, 0, W - 160, H - 72, 20, -1},
      {6, "panel", 0, 0, 200, 120, 2, -1},
      {64, "text", 5, 10, 120, 15, 6, 0},
      {65, "text", 5, 30, 160, 15, 6, 0},
      {66, "text", 5, 50, 160, 15, 6, 0},
      {63, "scroll", 5, 5, 165, 85, 6, 2},
      {105, "image", 0, 0, 140, 140, 63, -1},
      {7, "panel", 0, 120, 200, 180, 2, -1},
      {97, "scroll", 5, 5, 165, 145, 7, 0},
      {99, "scroll", 5, 5, 165, 145, 7, 1},
      {95, "scroll", 5, 5, 165, 145, 7, 2},
      {94, "image", 2, 2, 140, 180, 95, -1},
      {5, "panel", 0, 300, 200, H - 330, 2, -1},
      {85, "text", 5, 42, 46, 20, 5, 0},
      {87, "trackbar", 52, 45, 115, 16, 5, 0},
      {88, "string", 124, 18, 26, 20, 5, 0},
      {86, "text", 5, 17, 90, 20, 5, 0},
      {79, "buttonimage", 95, 16, 15, 20, 5, 0},
      {112, "checkbox", 5, 62, 150, 15, 5, 0},
      {84, "buttonimage", 153, 18, 10, 20, 5, 0},
      {76, "scroll", 5, 82, 165, H - 510, 5, 0},
      {81, "buttonimage", 120, H - 425, 20, 20, 5, 0},
      {80, "buttonimage", 100, H - 425, 20, 20, 5, 0},
      {82, "buttonimage", 80, H - 425, 20, 20, 5, 0},
      {83, "buttonimage", 60, H - 425, 20, 20, 5, 0},
      {91, "scroll", 5, 5, 150, 290, 5, 1},
      {20, "splitter", 0, 30, W, H - 72, -1, -1},
  };
  for (const Place& p : places) {
    SCOPED_TRACE("gadget " + std::to_string(p.n));
    const FakeGadget* g = tk->Find(p.n);
    // A missing gadget ends the test here, because the checks below read through the pointer. The
    // trace set above names the gadget's number in the failure.
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->kind, p.kind);
    // The four numbers are compared as one vector, so a failure prints the whole rectangle and not
    // just the side that differs.
    EXPECT_EQ((std::vector<int>{g->x, g->y, g->w, g->h}), (std::vector<int>{p.x, p.y, p.w, p.h}));
    EXPECT_EQ(g->parent, p.parent);
    EXPECT_EQ(g->tab, p.tab);
  }
  // Gadget 2, the parent of panels 6, 7 and 5, has no row in the table. Its flags are compared for
  // equality, so a further flag beside the flat border fails as well.
  EXPECT_EQ(tk->Find(ctl::kRightContainer)->flags, unsigned{kBorderFlat});
}

TEST_F(LayoutTest, CaptionsStatesAndRanges) {
  // The settings are read after the start and the expected captions and slider states are made
  // from them. A change of a default brush size therefore needs no change here, but a caption that
  // stops showing its setting does fail.
  const GlobalState& g = G();
  struct Caption {
    int n;
    std::string text;
  };
  const Caption captions[] = {
      {35, "Size(" + std::to_string(g.brushSize) + ")"},
      {36, "Opac(" + std::to_string(g.brushAlpha) + ")"},
      {38, "Diff(" + std::to_string(g.brushScatter) + ")"},
      {37, "Rot(" + std::to_string(g.brushRotation) + ")"},
      {39, "Mix(" + std::to_string(g.mixRate) + ")"},
      {40, Text("Ed_rand")},
      {42, Text("Ed_r_siz")},
      {43, Text("Ed_r_rot")},
      {44, Text("Ed_r_dif")},
      {46, Text("Ed_r_col")},
      {45, Text("Ed_r_tra")},
      {47, Text("Ed_r_mix")},
      {64, "Coords: 0,0"},
      {65, " R : 0 / G : 0 / B : 0"},
      {66, " R : 0 / G : 0 / B : 0"},
      {85, Text("P_l_opac")},
      {88, "100"},
      {86, "Normal"},
      {112, Text("P_l_preservTra")},
  };
  // The gadget's number is added to the message because the captions are checked in one loop and
  // several share the same text, such as 65 and 66.
  for (const Caption& c : captions) EXPECT_EQ(tk->Find(c.n)->text, c.text) << "gadget " << c.n;

  struct Range {
    int n, minimum, maximum, state;
  };
  // The two opacities use different scales: the brush's slider 26 runs from 0 to 255 like the
  // stored value, while the layer's slider 87 runs from 0 to 100 in percent, so a full layer
  // stands at 100. Field 88 shows the same 100 as text.
  const Range ranges[] = {{25, 0, 1000, g.brushSize},    {26, 0, 255, g.brushAlpha}, {27, 0, 100, g.brushScatter},
                          {29, 0, 360, g.brushRotation}, {28, 0, 100, g.mixRate},    {87, 0, 100, 100}};
  for (const Range& r : ranges) {
    SCOPED_TRACE("slider " + std::to_string(r.n));
    EXPECT_EQ(tk->Find(r.n)->minimum, r.minimum);
    EXPECT_EQ(tk->Find(r.n)->maximum, r.maximum);
    EXPECT_EQ(tk->Find(r.n)->state, r.state);
  }
  // Box 42 is the inverse of its setting: it stands for a random size, the setting for a fixed
  // one. With fixedSize at 0 the box is ticked (1); with fixedSize at 1 it is empty (0).
  EXPECT_EQ(tk->Find(42)->state, g.fixedSize == 0 ? 1 : 0);
  EXPECT_EQ(tk->Find(43)->state, g.randomRotation);
  EXPECT_EQ(tk->Find(44)->state, 0);
  EXPECT_EQ(tk->Find(45)->state, 0);
  EXPECT_EQ(tk->Find(46)->state, 0);
  EXPECT_EQ(tk->Find(47)->state, g.mixEnabled);  // the box shows the setting

  // These tab names are literals and stay the same in the French interface, as does "Channels"
  // below; the other tabs are looked up in the table.
  EXPECT_EQ(tk->Find(4)->items, (std::vector<std::string>{"Gen", "Dyn", "Coul"}));
  EXPECT_EQ(tk->Find(6)->items, (std::vector<std::string>{Text("Infos"), Text("Options"), Text("Swatch")}));
  EXPECT_EQ(tk->Find(7)->items, (std::vector<std::string>{Text("Brush"), Text("Preset"), Text("Roughboard")}));
  EXPECT_EQ(tk->Find(5)->items, (std::vector<std::string>{Text("Layers"), "Channels"}));

  EXPECT_EQ(tk->Find(88)->tooltip, "Opacité");
  // Masked, so the field may carry other flags as long as the numeric one is set. Several flag
  // checks further down compare for equality instead and allow no extra flag.
  EXPECT_EQ(tk->Find(88)->flags & kStringNumeric, unsigned{kStringNumeric});
  EXPECT_EQ(tk->Find(86)->tooltip, "Layer Blend mode");
  EXPECT_EQ(tk->Find(81)->tooltip, Text("Suplayer"));
  EXPECT_EQ(tk->Find(80)->tooltip, Text("Newlayer"));
  EXPECT_EQ(tk->Find(82)->tooltip, Text("Masklayer"));
  EXPECT_EQ(tk->Find(83)->tooltip, Text("Reglayer"));
  EXPECT_FALSE(tk->Find(79)->image.has_value());
  EXPECT_FALSE(tk->Find(84)->image.has_value());

  // Scroll areas: inner sizes and steps (the recording toolkit keeps the step as the state).
  EXPECT_EQ(tk->GetGadgetAttribute(16, Attribute::kInnerWidth), 2000 + g.canvasMargin);
  EXPECT_EQ(tk->GetGadgetAttribute(16, Attribute::kInnerHeight), 2000 + g.canvasMargin);
  EXPECT_EQ(tk->Find(16)->state, 30);
  EXPECT_EQ(tk->Find(16)->backColor, RGB(128, 128, 128));
  // Both flags and no others: a style added to the scroll area has to be added here too.
  EXPECT_EQ(tk->Find(16)->flags, unsigned{kBorderSunken | kScrollCanvas});
  EXPECT_EQ(tk->Find(0)->flags, unsigned{kCanvasKeyboard | kCanvasClipMouse});
  EXPECT_EQ(tk->GetGadgetAttribute(76, Attribute::kInnerWidth), 146);
  EXPECT_EQ(tk->GetGadgetAttribute(76, Attribute::kInnerHeight), 632);
  // The swatch area holds the whole palette grid.
  EXPECT_EQ(tk->GetGadgetAttribute(63, Attribute::kInnerWidth), 140);
  EXPECT_EQ(tk->GetGadgetAttribute(63, Attribute::kInnerHeight), 140);
  // The area itself is 290 high in the table of places, so its content of 600 is taller than what
  // shows and has to be scrolled.
  EXPECT_EQ(tk->GetGadgetAttribute(91, Attribute::kInnerHeight), 600);

  // Splitters.
  EXPECT_EQ(tk->Find(19)->items, (std::vector<std::string>{"1", "16"}));
  // This is where the x of 160 for scroll area 16 comes from in the table of places: the second
  // half starts at the splitter's position.
  EXPECT_EQ(tk->GetGadgetAttribute(19, Attribute::kSplitterPosition), 160);
  EXPECT_EQ(tk->GetGadgetAttribute(19, Attribute::kSplitterFirstMinimum), 80);
  EXPECT_EQ(tk->GetGadgetAttribute(19, Attribute::kSplitterSecondMinimum), 300);
  EXPECT_EQ(tk->GetGadgetAttribute(19, Attribute::kSplitterSeparatorSize), 4);
  EXPECT_EQ(tk->Find(20)->items, (std::vector<std::string>{"19", "2"}));
  // Leaves 180 of the window's width to the right side: at W = 1920 the bar stands at 1740. The
  // minimum of 600 for the first half and 50 for the second limit how far it can be moved.
  EXPECT_EQ(tk->GetGadgetAttribute(20, Attribute::kSplitterPosition), W - 180);
  EXPECT_EQ(tk->GetGadgetAttribute(20, Attribute::kSplitterFirstMinimum), 600);
  EXPECT_EQ(tk->GetGadgetAttribute(20, Attribute::kSplitterSecondMinimum), 50);
  EXPECT_EQ(tk->Find(20)->flags & kSplitterVertical, unsigned{kSplitterVertical});
  EXPECT_EQ(tk->Find(20)->flags & kSplitterFirstFixed, unsigned{kSplitterFirstFixed});

  // The images shown.
  EXPECT_EQ(tk->Find(105)->image->width, 140);  // the palette grid, 10 cells of 14
  // The expected widths are asked of the images themselves, so new artwork of another size passes,
  // while a gadget showing an image of a different width does not.
  EXPECT_EQ(tk->Find(94)->image->width, ImageWidth(img::kRoughboard));
  EXPECT_EQ(tk->Find(80)->image->width, ImageWidth(img::kButtonNewLayer));
  // The keyboard belongs to the canvas once the window is built, although many gadgets are created
  // with it.
  EXPECT_EQ(tk->activeGadget, ctl::kCanvas);
}

TEST_F(LayoutTest, MixBoxStartsInTheStateOfTheSetting) {
  for (int mix : {0, 1}) {
    // The box looked up below must come from this round's build, so the gadgets of the start and
    // of the previous round are dropped first. The setting has to be written before
    // BuildMainWindow, which reads it when it makes the box.
    tk->gadgets.clear();
    G().mixEnabled = static_cast<std::int8_t>(mix);
    BuildMainWindow();
    EXPECT_EQ(tk->Find(ctl::kMixBox)->state, mix);
  }
}

TEST_F(LayoutTest, RandomSizeEntryIsCheckedExactlyWhenBox42Is) {
  for (int fixed : {0, 1}) {
    // The check below joins the marks of the whole list with an "or", so a ticked entry 100 left
    // over from an earlier build would hide an unticked one from this build. The gadgets are
    // emptied for the same reason as the menu entries: both sides must come from one build.
    tk->menuItems.clear();
    tk->gadgets.clear();
    G().fixedSize = static_cast<std::int8_t>(fixed);
    BuildMainWindow();
    bool checked = false;
    for (const FakeMenuItem& item : tk->menuItems) checked |= item.command == 100 && item.checked;
    // The entry and the box are compared with the same inverted setting: fixedSize 0 gives a
    // checked entry and a box at 1, fixedSize 1 gives neither. This ties the two together, so
    // neither can be inverted alone.
    EXPECT_EQ(checked, fixed == 0);
    EXPECT_EQ(tk->Find(42)->state, fixed == 0 ? 1 : 0);
  }
}

TEST_F(LayoutTest, CanvasMarginForWideHighAndSquareDocuments) {
  struct Case {
    // The document's size, then the client area without the menu bar, then the expected margin.
    // That margin is the total for both sides of the canvas together, not for one side.
    int w, h, innerW, innerH, margin;
  };
  // The margin is half the absolute difference between window and document, along the document's
  // longer side, with the width deciding for a square. For 3000 x 1000 that is |1920 - 3000| / 2 =
  // 540, for 1000 x 3000 it is |1000 - 3000| / 2 = 1000. Halves round to the even neighbour: 1999
  // gives 79 / 2 = 39.5, so 40, and 1997 gives 77 / 2 = 38.5, so 38. Plain rounding up would give
  // 39 for the latter.
  const Case cases[] = {
      {2000, 2000, 1920, 1000, 40},    // square: the width difference
      {3000, 1000, 1920, 1000, 540},   // wide
      {1000, 3000, 1920, 1000, 1000},  // high: the height difference, without the menu bar
      {500, 500, 1920, 1000, 710},     // smaller than the window
      {1880, 1880, 1920, 1000, 20},    // narrower by 40 gives the same as wider by 40
      {1960, 1960, 1920, 1000, 20},   {1999, 1999, 1920, 1000, 40},  // 39.5: halves to even
      {1997, 1997, 1920, 1000, 38},                                  // 38.5
  };
  for (const Case& c : cases) {
    CurrentDocument().width = static_cast<std::int16_t>(c.w);
    CurrentDocument().height = static_cast<std::int16_t>(c.h);
    tk->innerWidth = c.innerW;
    tk->innerHeight = c.innerH;
    // Called after both the document and the window have their sizes, since the margin is worked
    // out from the two. Nothing is rebuilt here; the handler alone must bring the margin up to
    // date.
    OnWindowResized();
    EXPECT_EQ(G().canvasMargin, c.margin) << c.w << " x " << c.h;
  }
}

TEST_F(LayoutTest, TheCanvasSitsAtHalfTheMarginInItsScrollArea) {
  tk->gadgets.clear();
  // The document and its canvas surface get the same size before the build, so that the canvas
  // gadget, the scroll area and the margin are derived from one size.
  CurrentDocument().width = 1000;
  CurrentDocument().height = 700;
  ResetCanvasSurface(1000, 700);
  BuildMainWindow();
  const int m = G().canvasMargin;
  // The document is wider than high, so the width decides: (1920 - 1000) / 2 = 460. Half of it,
  // 230, lies before the canvas on both axes, although the height alone would give another value.
  // The scroll area's content is document plus margin: 1000 + 460 = 1460 and 700 + 460 = 1160.
  EXPECT_EQ(m, 460);
  const FakeGadget* canvas = tk->Find(ctl::kCanvas);
  EXPECT_EQ((std::vector<int>{canvas->x, canvas->y, canvas->w, canvas->h}), (std::vector<int>{230, 230, 1000, 700}));
  EXPECT_EQ(tk->GetGadgetAttribute(16, Attribute::kInnerWidth), 1460);
  EXPECT_EQ(tk->GetGadgetAttribute(16, Attribute::kInnerHeight), 1160);
}

TEST_F(LayoutTest, MenusWithTheirNumbersCaptionsAndHints) {
  // Stops the test when the number of titles differs, because the loop below reads places 0 to 10.
  ASSERT_EQ(tk->menuTitles.size(), 11u);
  const char* titleKeys[] = {"File",       "Edit",      "View",   "Images",   "Layers", "Tools",
                             "Parameters", "Interface", "Window", "sel_menu", "Help"};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(tk->menuTitles[i], LookUpText(titleKeys[i]));

  struct Entry {
    // A negative number marks a separator, and its text is then not compared. The other numbers
    // are the commands the entries send, which the shortcuts and command handlers share, so they
    // are checked along with the captions.
    int command;  // -1: separator
    std::string text;
  };
  // Compares one menu level with its expected entries, place by place. Submenus have a path of
  // their own, with the captions joined by "/", and need a call of their own.
  auto check = [&](const std::string& path, const std::vector<Entry>& expected) {
    SCOPED_TRACE(path);
    const std::vector<FakeMenuItem> items = ItemsUnder(path);
    // Both lists are indexed together below, so a different length has to stop the comparison.
    // Inside the lambda this leaves just the lambda: the menu in the trace is reported and the
    // following menus are still checked.
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].separator, expected[i].command < 0) << i;
      if (expected[i].command >= 0) {
        EXPECT_EQ(items[i].command, expected[i].command) << i;
        EXPECT_EQ(items[i].text, expected[i].text) << i;
      }
    }
  };
  const std::string file = LookUpText("File");
  // The separators in a row are not empty gaps on the screen: the submenus Recent, Import and
  // Export open between entries but leave no entry under "File" itself. The Tools and Parameters
  // menus start with separators for the same reason.
  check(file, {{20, Text("New", "\tCtrl+N")},
               {21, Text("Open", "\tCtrl+O")},
               {-1, ""},
               {-1, ""},
               {-1, ""},
               {22, Text("Save", "\tCtrl+S")},
               {30, Text("SaveAs", "\tCtrl+shift+alt+S")},
               {298, Text("doc_close", "\tCtrl+W")},
               {-1, ""},
               {23, Text("Quit", "\tEsc")}});
  // The recent documents: the first entry says there is none yet, the other seven are hidden.
  check(file + "/" + LookUpText("Recent"),
        {{31, LookUpText("RecentEmpty")}, {221, ""}, {222, ""}, {223, ""}, {224, ""}, {225, ""}, {226, ""}, {227, ""}});
  check(file + "/" + LookUpText("Import"), {{24, Text("Imp_img_layer", "\tCtrl+Shift+I")},
                                            {28, Text("Imp_preset", "\tCtrl+Shift+P")},
                                            {29, Text("Imp_swatch", "\tCtrl+Shift+N")}});
  check(file + "/" + LookUpText("Export"), {{25, Text("Exp_img_jpg", "\tCtrl+Shift+s")},
                                            {26, Text("Exp_img_png", "\tCtrl+Alt+S")},
                                            {32, Text("Exp_lay_png")},
                                            {230, Text("pan_exportSwatch")},
                                            {-1, ""},
                                            {355, Text("tl_menu")},
                                            {356, Text("tl_cancel")}});
  check(LookUpText("Edit"), {{40, Text("Undo", "\tCtrl+Z")},
                             {41, Text("Redo", "\tCtrl+Y")},
                             {-1, ""},
                             {42, Text("Copy", "\tCtrl+C")},
                             {259, Text("move_copyMerged", "\tCtrl+Shift+C")},
                             {43, Text("Past", "\tCtrl+V")},
                             {258, Text("move_pasteNewLayer", "\tCtrl+Shift+V")},
                             {44, Text("Cut", "\tCtrl+X")},
                             {-1, ""},
                             {231, Text("pan_undoRoughboard")},
                             {232, Text("pan_clearRoughboard")},
                             {-1, ""},
                             {263, Text("tr_transform", "\tCtrl+T")},
                             {264, Text("tr_flipH")},
                             {265, Text("tr_flipV")}});
  // The six zoom levels are written out and not looked up, so they must read the same in the
  // French interface. The hints in brackets, such as "(0)", name single keys.
  check(LookUpText("View"), {{60, Text("Reset", "\t(0)")},
                             {61, Text("CenterView", "\t(9)")},
                             {-1, ""},
                             {62, Text("Zoom+", "\t(+)")},
                             {63, Text("Zoom-", "\t(-)")},
                             {-1, ""},
                             {64, "Zoom 50%"},
                             {65, "Zoom 100%"},
                             {66, "Zoom 200%"},
                             {67, "Zoom 400%"},
                             {68, "Zoom 800%"},
                             {69, "Zoom 1600%"},
                             {-1, ""},
                             {70, Text("Grid", "\tCtrl+G")},
                             {-1, ""},
                             {71, Text("Mark", "\tAlt+R")},
                             {-1, ""},
                             {72, Text("Measure", "\tCtrl+R")},
                             {-1, ""},
                             {201, Text("view_turnLeft", "\tCtrl+[")},
                             {202, Text("view_turnRight", "\tCtrl+]")},
                             {200, Text("view_turnReset")},
                             {203, Text("view_mirror", "\tCtrl+M")},
                             {-1, ""},
                             {204, Text("view_fitWindow", "\tCtrl+0")},
                             {205, Text("view_fitWidth")},
                             {-1, ""},
                             {206, Text("view_reference")}});
  check(LookUpText("Images"),
        {{-1, ""}, {81, Text("ImageSize")}, {82, Text("CanvasSize")}, {-1, ""}, {83, Text("ResizeImage")}});
  check(LookUpText("Images") + "/" + LookUpText("Mode"), {{80, Text("RGB")}});
  // The hints of entries 189 and 190 are part of the French interface and must be copied letter
  // for letter, accents included. The shortcut test expects the first of them to come out as
  // Ctrl+Down.
  check(LookUpText("Layers"), {{180, Text("Newlayer")},
                               {181, Text("Suplayer")},
                               {189, Text("Layerdown", "\tCtrl+Fléche bas")},
                               {190, Text("Layerup", "\tCtrl+Fléche Haut")},
                               {-1, ""},
                               {-1, ""},
                               {233, Text("lay_duplicate")},
                               {234, Text("lay_mergeDown")},
                               {235, Text("lay_flatten")},
                               {236, Text("lay_rename")},
                               {-1, ""},
                               {288, Text("grp_new")},
                               {289, Text("grp_group", "\tCtrl+Shift+G")},
                               {290, Text("grp_clip", "\tCtrl+Alt+G")},
                               {291, Text("pd_passThrough")},
                               {-1, ""},

                               {332, Text("mask_add")},
                               {333, Text("mask_apply")},
                               {334, Text("mask_delete")},
                               {335, Text("mask_disable")},
                               {-1, ""}});
  // This submenu and the next show the same captions in the same order. Their command numbers tell
  // them apart: 336 to 342 here, 182 to 188 in the other, so a mix-up of the two would show in the
  // numbers alone.
  check(LookUpText("Layers") + "/" + LookUpText("mask_newAdjustment"), {{336, Text("AdL_level")},
                                                                        {337, Text("AdL_light")},
                                                                        {-1, ""},
                                                                        {338, Text("AdL_satur")},
                                                                        {339, Text("AdL_balcol")},
                                                                        {-1, ""},
                                                                        {340, Text("AdL_blur")},
                                                                        {341, Text("AdL_neg")},
                                                                        {342, Text("AdL_pixeliz")}});
  check(LookUpText("Layers") + "/" + LookUpText("Adjustlayer"), {{182, Text("AdL_level")},
                                                                 {183, Text("AdL_light")},
                                                                 {-1, ""},
                                                                 {184, Text("AdL_satur")},
                                                                 {185, Text("AdL_balcol")},
                                                                 {-1, ""},
                                                                 {186, Text("AdL_blur")},
                                                                 {187, Text("AdL_neg")},
                                                                 {188, Text("AdL_pixeliz")}});
  const std::string tools = LookUpText("Tools");
  check(tools, {{-1, ""},
                {-1, ""},
                {-1, ""},
                {-1, ""},
                {16, Text("T_eraserCircle")},
                {17, Text("T_eraserBrush")},
                {-1, ""},
                {217, Text("tool_mirrorVertical")},
                {218, Text("tool_mirrorHorizontal")},
                {-1, ""},
                {257, Text("move_tool")},
                {-1, ""}});
  check(tools + "/" + LookUpText("sel_menu"), {{248, Text("sel_toolRectangle")},
                                               {249, Text("sel_toolEllipse")},
                                               {253, Text("sel_toolLasso")},
                                               {254, Text("sel_toolPolygon")},
                                               {255, Text("sel_toolSimilar")},
                                               {-1, ""},
                                               {256, Text("sel_tolerance")}});
  check(tools + "/" + LookUpText("Line"),
        {{1, Text("SimpleLine")}, {2, Text("ThickLine")}, {14, Text("SpeedLine")}, {15, Text("RadialLine")}});
  check(tools + "/" + LookUpText("GeomShape"), {{3, Text("Sh_circle")},
                                                {4, Text("Sh_circle_outline")},
                                                {5, Text("Sh_box")},
                                                {10, Text("Sh_boxround")},
                                                {11, Text("Sh_boxoutline")}});
  check(tools + "/" + LookUpText("CustomShape"), {{12, Text("CSh_no")}});
  check(tools + "/" + LookUpText("Brush"),
        {{216, Text("BrushCircle")}, {9, Text("BrushCustom")}, {13, Text("BrushLine")}});
  const std::string par = LookUpText("Parameters");
  check(par, {{-1, ""},
              {-1, ""},
              {-1, ""},
              {108, Text("P_Nextb", "\tC")},
              {109, Text("P_prevb", "\tX")},
              {-1, ""},
              {111, Text("P_wc_Mix", "\tY")},
              {113, Text("P_wc_visco", "\t")},
              {-1, ""},
              {250, Text("P_press_size")},
              {251, Text("P_press_alpha")},
              {252, Text("P_smooth")},
              {-1, ""},
              {350, Text("rec_setting")}});
  check(par + "/" + LookUpText("P_random"),
        {{100, Text("P_r_size", "\tD")}, {101, Text("P_r_rot")}, {102, Text("P_r_dif")}});
  check(par + "/" + LookUpText("P_brush"), {{103, Text("P_b_dif")},
                                            {104, Text("P_b_space")},
                                            {105, Text("P_b_alpha", "\tT")},
                                            {106, Text("P_b_color", "\tR")},
                                            {118, Text("P_b_anim")}});
  check(par + "/" + LookUpText("P_size"),
        {{107, Text("P_s_size", "\tS")}, {116, Text("P_s_w")}, {117, Text("P_s_h")}, {112, Text("P_s_min", "\t")}});
  // The menu has a title in the bar but no entries directly under it. The empty list makes an
  // entry added there fail the test.
  check(LookUpText("Interface"), {});
  // Then one entry per open document (the one open here), the others hidden.
  std::vector<Entry> window = {{146, Text("Pref")},
                               {-1, ""},
                               {296, Text("doc_next", "\tCtrl+Tab")},
                               {297, Text("doc_previous", "\tCtrl+Shift+Tab")},
                               {-1, ""},
                               {300, CurrentDocument().name}};
  // Entry 300 is the open document and 301 to 331 are the 31 further places, which makes 32 in
  // all. Their empty text is what is checked here; a change in the number of places has to move
  // this upper bound.
  for (int n = 301; n <= 331; ++n) window.push_back({n, ""});
  check(LookUpText("Window"), window);
  check(LookUpText("Help"), {{160, Text("About")},
                             {161, Text("Maj")},
                             {-1, ""},
                             {162, Text("HelpChm")},
                             {163, Text("HelpTxt")},
                             {-1, ""},
                             {351, Text("rec_checkCommand")},
                             {352, Text("rec_replayCommand")}});

  // Check marks, set once at build time.
  for (const FakeMenuItem& item : tk->menuItems) {
    // The marks must agree with the settings as they were when the menus were built. Entry 100 is
    // inverted like box 42, since it stands for a random size and the setting for a fixed one.
    if (item.command == 100) {
      EXPECT_EQ(item.checked, G().fixedSize == 0);
    } else if (item.command == 101) {
      // Not inverted: entry 101 and its setting both say that the rotation is random.
      EXPECT_EQ(item.checked, G().randomRotation == 1);
    } else if (item.command == 102) {
      // Starts unchecked whatever the settings are, in step with box 44, which starts at 0.
      EXPECT_FALSE(item.checked);
    } else if (item.command == 250 || item.command == 251) {
      EXPECT_TRUE(item.checked) << "pen pressure is on by default";
    }
  }
}

TEST_F(LayoutTest, EnglishDefaultsWhereTheTableHasThem) {
  // Without a language file every caption is the built-in English text.
  G().languageCode = "none";
  // The table has to be loaded again after the code is changed and before the build, because the
  // captions are looked up while the menus and gadgets are made. The recorded lists are emptied
  // next, since they still hold the French window from SetUp.
  LoadLanguageTable();
  tk->menuItems.clear();
  tk->menuTitles.clear();
  tk->gadgets.clear();
  BuildMainWindow();
  ASSERT_EQ(tk->menuTitles.front(), "File");
  // The sizes are asserted before the entries are picked by place. Separators count as places: in
  // "Layers", four entries and two separators come first, so place 6 is Duplicate Layer. An entry
  // added higher up shifts the places used below.
  ASSERT_EQ(ItemsUnder("File").size(), 10u);
  ASSERT_EQ(ItemsUnder("Parameters").size(), 14u);
  EXPECT_EQ(ItemsUnder("Parameters").back().text, "Record the painting (for its replay and time-lapse)");
  ASSERT_EQ(ItemsUnder("Layers").size(), 21u);
  EXPECT_EQ(ItemsUnder("Layers")[6].text, "Duplicate Layer");
  EXPECT_EQ(ItemsUnder("Layers")[9].text, "Rename Layer...");
  EXPECT_EQ(ItemsUnder("File").back().text, "Quit\tEsc");
  EXPECT_EQ(ItemsUnder("File")[6].text, "Save As..\tCtrl+shift+alt+S");
  EXPECT_EQ(ItemsUnder("Parameters")[3].text, "Next Brush\tC");
  EXPECT_EQ(ItemsUnder("Parameters")[4].text, "Previous Brush\tX");
  // The hint changes with the language too: the French menu writes the arrow key in words, the
  // English one writes "Down".
  EXPECT_EQ(ItemsUnder("Layers")[2].text, "Move the Layer down\tCtrl+Down");
  EXPECT_EQ(tk->Find(47)->text, "Blend (mix)");
  EXPECT_EQ(tk->Find(85)->text, "Opacity");
  EXPECT_EQ(tk->Find(80)->tooltip, "Add a new layer");
  // The status bar was not emptied before the build, so this English text also shows that the
  // field was written again.
  EXPECT_EQ(tk->statusTexts[2], "Size of the document : 2000 / 2000");
}

TEST_F(LayoutTest, ToolbarStatusBarPopupAndShortcuts) {
  // The pairs are compared in order, button number and caption; -1 with an empty caption is a
  // separator. A moved button or a missing separator therefore fails as well as a wrong caption.
  EXPECT_EQ(tk->toolbar, (std::vector<std::pair<int, std::string>>{{kButtonNew, "Nouveau"},
                                                                   {kButtonOpen, "Ouvrir"},
                                                                   {kButtonSave, "Enregistrer"},
                                                                   {-1, ""},
                                                                   {kButtonDeleteLayer, ""},
                                                                   {-1, ""},
                                                                   {kButtonUndo, ""},
                                                                   {kButtonRedo, ""},
                                                                   {-1, ""}}));
  EXPECT_EQ(tk->statusWidths, (std::vector<int>{120, 110, 250, -1, 130, 130}));
  EXPECT_EQ(tk->statusTexts[4], "Pinceau");  // the tool in use
  EXPECT_EQ(tk->statusTexts[1], "Zoom : 100%");
  EXPECT_EQ(tk->statusTexts[2], LookUpText("SizeDoc") + " : 2000 / 2000");
  EXPECT_EQ(tk->statusTexts[3], "");

  // Each blend mode's entry carries 270 + its place among the modes, each operator's 370 + its place among them.
  std::vector<std::string> popup;
  // Runs along with the entries and skips the separators. The 18 blend modes take 270 to 287;
  // after the last one the counter reaches 288 and jumps to 370, so the 11 operators take 370 to
  // 380. The jump is needed because 288 to 291 already belong to the group entries of the Layers
  // menu.
  int command = 270;
  for (const FakeMenuItem& item : tk->popupItems) {
    // Separators go into the list as "-", so one comparison covers the captions, their order and
    // the way they are grouped.
    popup.push_back(item.separator ? "-" : item.text);
    if (!item.separator) {
      EXPECT_EQ(item.command, command++);
      if (command == 288) command = 370;
    }
  }
  EXPECT_EQ(popup,
            (std::vector<std::string>{"Normal", "-", "Multiply", "Color Burn", "-", "Screen", "Add", "Linear Light",
                                      "Vivid Light", "-", "Overlay", "-", "Negatif", "Saturation", "Color", "-",
                                      // the added modes after them, named in the interface's language
                                      "Obscurcir", "-", "Éclaircir", "Densité couleur -", "-", "Lumière crue",
                                      "Lumière tamisée", "-", "Teinte", "Luminosité", "-",
                                      // the compositing operators last
                                      "Source dedans", "Source dehors", "Source par-dessus", "Destination au-dessus",
                                      "Destination dedans", "Destination dehors", "Destination par-dessus",
                                      "Ou exclusif", "Effacer", "Source seule", "Destination seule"}));

  // Every key a menu hint names is bound to its entry; and the
  // keys of no entry and those the hints name differently: C next brush (108),
  // X previous (109), Ctrl+Down moves the layer down (189), Ctrl+Up up (190);
  // the View menu's other keys for its zoom entries (=, the keypad's + and -).
  std::vector<std::pair<std::string, int>> expected;
  // The expected keys are collected from the menu hints themselves, so a new entry with a readable
  // hint is covered without a change here. Entries without a tab are passed over, and so are those
  // whose hint HintKeys turns into nothing. Entries 112 and 113, for instance, end in a tab with
  // no text behind it.
  for (const FakeMenuItem& item : tk->menuItems) {
    const std::size_t tab = item.text.find('\t');
    if (tab != std::string::npos && !HintKeys(item.text.substr(tab + 1)).empty()) {
      expected.emplace_back(HintKeys(item.text.substr(tab + 1)), item.command);
    }
  }
  // A lower bound, not the exact count. It fails when the loop above collects too few keys, which
  // would otherwise leave little to compare.
  EXPECT_GE(expected.size(), 31u);
  const std::pair<std::string, int> some[] = {{"Ctrl+S", 22},
                                              {"Ctrl+shift+alt+S", 30},
                                              {"Ctrl+Shift+I", 24},
                                              {"Ctrl+Shift+s", 25},
                                              {"Ctrl+Alt+S", 26},
                                              {"Ctrl+G", 70},
                                              {"0", 60},
                                              {"+", 62},
                                              {"Ctrl+Down", 189}};
  // The list was made with HintKeys, so a wrong conversion would go into the expectation too.
  // These pairs are written by hand to pin it: "(0)" must become "0", "(+)" must become "+", and
  // the French words for the down arrow must become "Down".
  for (const auto& key : some) EXPECT_NE(std::find(expected.begin(), expected.end(), key), expected.end()) << key.first;
  const std::vector<std::pair<std::string, int>> fixed = {{"Esc", 23},
                                                          {"Ctrl+X", 44},
                                                          {"Ctrl+Shift+H", 50},
                                                          {"Ctrl+N", 20},
                                                          {"Ctrl+O", 21},
                                                          {"D", 100},
                                                          {"T", 105},
                                                          {"R", 106},
                                                          {"S", 107},
                                                          {"C", 108},
                                                          {"X", 109},
                                                          {"Y", 111},
                                                          {"Z", 114},
                                                          {"A", 115},
                                                          {"Ctrl+Down", 189},
                                                          {"Ctrl+Up", 190},
                                                          {"Ctrl+Shift+Z", 41},
                                                          {"Ctrl+S", 22},
                                                          {"Ctrl+Shift+Alt+S", 30},
                                                          {"=", 62},
                                                          {"Num++", 62},
                                                          {"Num+-", 63}};
  // Added behind the keys from the hints, so that on a clash the fixed binding is the one kept by
  // the map below. Several keys may lead to one command, as "=", "Num++" and "+" all do for 62.
  expected.insert(expected.end(), fixed.begin(), fixed.end());
  // What each key does (a key bound twice does what it was bound to last).
  auto bindings = [](const std::vector<std::pair<std::string, int>>& calls) {
    std::map<std::string, int> out;
    // The assignment overwrites an earlier command for the same key name. Names come from KeyName,
    // so two spellings it treats as one key share a single place in the map.
    for (const auto& [keys, command] : calls) out[KeyName(keys)] = command;
    return out;
  };
  // Comparing the maps leaves aside the order of the calls and harmless repeats, such as Ctrl+S
  // being bound from its hint and from the fixed list. A key missing on either side, or one
  // leading to another command, still fails.
  EXPECT_EQ(bindings(tk->shortcuts), bindings(expected));
}

}  // namespace

// The turn and the mirror have a field of their own after the tool's; the
// zoom's field keeps only the zoom (the turn beside it did not fit its width).
TEST_F(LayoutTest, TheTurnOfTheViewHasAFieldOfItsOwn) {
  // An upright, unmirrored view leaves the field empty instead of showing 0°.
  EXPECT_EQ(tk->statusTexts[kTurnField], "");
  Command(view_cmd::kViewTurnRight);
  Command(view_cmd::kViewTurnRight);
  EXPECT_EQ(tk->statusTexts[1], "Zoom : 100%");
  // Two turns to the right add up to 30°, so one command turns the view by 15°. The zoom field is
  // read beside it to show that the turn is not written there.
  EXPECT_EQ(tk->statusTexts[kTurnField], "30°");
  Command(view_cmd::kViewMirror);
  // The angle stays when the mirror is switched on, and the word for the mirror follows it after a
  // space.
  EXPECT_EQ(tk->statusTexts[kTurnField], "30° " + LookUpText("view_mirrored"));
  Command(view_cmd::kViewMirror);
  // The mirror command is a toggle and was sent a second time just before, so the reset has only
  // the turn left to remove. The field is then empty again, as at the start.
  Command(view_cmd::kViewTurnReset);
  EXPECT_EQ(tk->statusTexts[kTurnField], "");
  EXPECT_EQ(tk->statusTexts[1], "Zoom : 100%");
}

}  // namespace colvaro::testing
