// Windows and gadget placement with real widgets offscreen: the client area,
// the menu bar, toolbar and status bar, every gadget kind at its position,
// panels, scroll areas and splitters, replacement and freeing.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

#include "platform/qt/qt_widgets.h"
#include "support/qt_driver.h"

namespace colvaro::testing {
namespace {

// Builds real Qt widgets through the toolkit interface returned by Tk(), then checks them from
// both sides: what Tk() reports, and the widgets themselves, reached through tk and GadgetWidget.
// A gadget lands in the list that is open when it is made, so the list a container, panel or
// scroll area opens must be closed with CloseGadgetList before a gadget is meant for its parent.
// Settle stands between some changes and the checks on their layout or pixels, and TakeEvents
// before an input drops older events. The splitter tests build on the same fixture but start from
// one arrangement of nested splitters.
constexpr unsigned kMainFlags = kWindowTitleBar | kWindowSystemMenu | kWindowSizeGadget | kWindowMinimizeGadget |
                                kWindowMaximizeGadget | kWindowScreenCentered;

class QtLayoutTest : public QtToolkitTest {
 protected:
  void Open(int w = 800, int h = 600, unsigned flags = kMainFlags) {
    ASSERT_TRUE(Tk().OpenWindow(0, 0, 0, w, h, "Layout", flags));
  }
};

TEST_F(QtLayoutTest, TheClientAreaLiesBelowTheMenuBar) {
  Open();
  // The size asked for is that of the inside, not of the frame: 800 by 600 comes back unchanged
  // although the flags ask for a title bar.
  EXPECT_EQ(Tk().WindowInnerWidth(0), 800);
  EXPECT_EQ(Tk().WindowInnerHeight(0), 600);
  EXPECT_EQ(Tk().MenuBarHeight(0), 0);
  EXPECT_EQ(Tk().WindowTitle(0), "Layout");
  ASSERT_TRUE(Tk().CreateMenuBar(0));
  Tk().MenuTitle("File");
  Tk().MenuItem(20, "New\tCtrl+N");
  // The bar's height comes from the style and font, so it is measured rather than fixed. The
  // window does not grow to make room: with a bar of 22 pixels the inner height would drop from
  // 600 to 578.
  const int bar = Tk().MenuBarHeight(0);
  EXPECT_GT(bar, 10);
  EXPECT_EQ(Tk().WindowInnerWidth(0), 800);
  EXPECT_EQ(Tk().WindowInnerHeight(0), 600 - bar);
  EXPECT_EQ(tk->ClientWidget(0)->mapTo(tk->WindowWidget(0), QPoint(0, 0)).y(), bar);
  EXPECT_TRUE(Tk().SetWindowTitle(0, "Colvaro 0.156 - [Untitled]"));
  EXPECT_EQ(tk->WindowWidget(0)->windowTitle(), "Colvaro 0.156 - [Untitled]");
  // The hint is shown, not bound.
  const auto actions = tk->MenuActions(20);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0]->text(), "New\tCtrl+N");
  // Qt draws the part of a menu text after the tab in the shortcut column. With the action's own
  // shortcut empty, Qt does not trigger the item on Ctrl+N by itself.
  EXPECT_TRUE(actions[0]->shortcut().isEmpty());
}

TEST_F(QtLayoutTest, AMaximisedWindowFillsTheScreen) {
  ASSERT_TRUE(Tk().OpenWindow(0, 0, 0, Tk().DesktopWidth(), Tk().DesktopHeight(), "Max", kMainFlags | kWindowMaximize));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The whole window (with whatever frame the platform draws) covers the screen.
  EXPECT_EQ(tk->WindowWidget(0)->frameGeometry(), screen);
  EXPECT_NEAR(Tk().WindowInnerWidth(0), screen.width(), 8);
  EXPECT_NEAR(Tk().WindowInnerHeight(0), screen.height(), 8);
  // DesktopWidth reports the full screen, while the maximised window is compared with the
  // available area, which can be smaller where the desktop keeps space for a panel.
  EXPECT_EQ(Tk().DesktopWidth(), QGuiApplication::primaryScreen()->size().width());
}

TEST_F(QtLayoutTest, MenuCheckMarksAndSubmenus) {
  Open();
  ASSERT_TRUE(Tk().CreateMenuBar(0));
  Tk().MenuTitle("Tools");
  Tk().OpenSubMenu("Line");
  Tk().MenuItem(1, "SimpleLine");
  Tk().CloseSubMenu();
  Tk().MenuSeparator();
  Tk().OpenSubMenu("Brush");
  Tk().MenuItem(12, "BrushCircle");
  Tk().CloseSubMenu();
  Tk().OpenSubMenu("Other");
  // Number 12 is given a second time, in another submenu. Both items stay, and one
  // SetMenuItemChecked call has to mark both, so MenuActions returns a list.
  Tk().MenuItem(12, "Again");
  Tk().CloseSubMenu();
  Tk().MenuTitle("Parameters");
  Tk().MenuItem(100, "Random size\tD");
  Tk().SetMenuItemChecked(100, true);
  Tk().SetMenuItemChecked(12, true);
  QMenuBar* bar = tk->MenuBarOf(0);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 2);
  QMenu* tools = bar->actions()[0]->menu();
  ASSERT_NE(tools, nullptr);
  ASSERT_EQ(tools->actions().size(), 4);  // Line, separator, Brush, Other
  EXPECT_TRUE(tools->actions()[1]->isSeparator());
  EXPECT_EQ(tools->actions()[0]->menu()->actions()[0]->text(), "SimpleLine");
  const auto twelve = tk->MenuActions(12);
  ASSERT_EQ(twelve.size(), 2u);
  EXPECT_TRUE(twelve[0]->isChecked());
  EXPECT_TRUE(twelve[1]->isChecked());
  EXPECT_TRUE(tk->MenuActions(100)[0]->isChecked());
  Tk().SetMenuItemChecked(100, false);
  EXPECT_FALSE(tk->MenuActions(100)[0]->isChecked());
}

TEST_F(QtLayoutTest, ToolBarAtTheTopStatusBarAtTheBottom) {
  Open();
  ASSERT_TRUE(Tk().CreateToolBar(0));
  Tk().ToolBarButton(0, ToolbarIcon::kNew, "Nouveau");
  Tk().ToolBarButton(1, ToolbarIcon::kOpen, "Ouvrir");
  Tk().ToolBarSeparator();
  Tk().ToolBarButton(10, ToolbarIcon::kDelete, "");
  QToolBar* bar = tk->ToolBarOf(0);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->geometry(), QRect(0, 0, 800, 30));
  EXPECT_EQ(tk->ToolBarAction(1)->toolTip(), "Ouvrir");
  EXPECT_FALSE(tk->ToolBarAction(0)->icon().isNull());

  ASSERT_TRUE(Tk().CreateStatusBar(0));
  Tk().AddStatusBarField(120);
  Tk().AddStatusBarField(110);
  Tk().AddStatusBarField(250);
  // A width of -1 takes what is left. The fields start at 0, 120, 230 and 480, so in a window 800
  // wide the last one gets 800 - 480 = 320, and 420 once the window is 900 wide.
  Tk().AddStatusBarField(-1);
  Tk().StatusBarText(1, "Zoom : 100%", StatusAppearance::kCenter);
  Tk().StatusBarText(2, "Size : 2000 / 2000", StatusAppearance::kRaised);
  EXPECT_EQ(Tk().StatusBarFieldText(1), "Zoom : 100%");
  EXPECT_EQ(Tk().StatusBarFieldText(3), "");
  auto* status = tk->ClientWidget(0)->findChild<qt::StatusBarWidget*>();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->geometry().bottom(), 599);
  EXPECT_GE(status->height(), 16);
  EXPECT_LE(status->height(), 40);
  EXPECT_EQ(status->Field(0)->geometry(), QRect(0, 0, 120, status->height()));
  EXPECT_EQ(status->Field(2)->geometry().x(), 230);
  EXPECT_EQ(status->Field(3)->geometry().x(), 480);
  EXPECT_EQ(status->Field(3)->width(), 320);
  EXPECT_EQ(status->Field(1)->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
  // The bars follow the window's width.
  tk->WindowWidget(0)->resize(900, 600);
  Settle();
  EXPECT_EQ(bar->width(), 900);
  EXPECT_EQ(status->Field(3)->width(), 420);
}

TEST_F(QtLayoutTest, EveryGadgetKindAtItsPositionWithItsStateAndText) {
  Open();
  Image picture;
  picture.width = 30;
  picture.height = 20;
  picture.depth = 32;
  picture.pixels.assign(30 * 20, RGBA(10, 20, 30, 128));
  ASSERT_TRUE(Tk().TrackBarGadget(25, 50, 20, 100, 20, 0, 1000));
  ASSERT_TRUE(Tk().CheckBoxGadget(42, 8, 140, 200, 20, "Random size"));
  ASSERT_TRUE(Tk().OptionGadget(1121, 20, 200, 150, 20, "Blanc"));
  ASSERT_TRUE(Tk().OptionGadget(1127, 20, 220, 150, 20, "Couleur"));
  ASSERT_TRUE(Tk().StringGadget(88, 124, 18, 26, 20, "100", kStringNumeric | kBorderSunken));
  ASSERT_TRUE(Tk().SpinGadget(1120, 130, 130, 55, 20, 1, 100, kSpinNumeric));
  ASSERT_TRUE(Tk().ComboBoxGadget(30, 300, 10, 100, 22));
  ASSERT_TRUE(Tk().TextGadget(85, 5, 42, 46, 20, "Opacity", kTextCenter | kTextVCenter));
  ASSERT_TRUE(Tk().TextGadget(86, 5, 60, 90, 20, "Normal", kTextVCenter | kBorderSunken));
  ASSERT_TRUE(Tk().FrameGadget(1110, 10, 300, 300, 130, "Image"));
  ASSERT_TRUE(Tk().ButtonGadget(1108, 320, 20, 70, 25, "Ok"));
  ASSERT_TRUE(Tk().ImageGadget(15, 80, 450, 30, 30, &picture, kBorderNone));
  // A null image is accepted; the button still exists and keeps its 15 by 20 size.
  ASSERT_TRUE(Tk().ButtonImageGadget(79, 95, 16, 15, 20, nullptr));

  struct Place {
    int n, x, y, w, h;
  };
  const Place places[] = {{25, 50, 20, 100, 20}, {42, 8, 140, 200, 20},     {1121, 20, 200, 150, 20},
                          {88, 124, 18, 26, 20}, {1120, 130, 130, 55, 20},  {30, 300, 10, 100, 22},
                          {85, 5, 42, 46, 20},   {1110, 10, 300, 300, 130}, {1108, 320, 20, 70, 25},
                          {15, 80, 450, 30, 30}, {79, 95, 16, 15, 20}};
  for (const Place& p : places) {
    EXPECT_TRUE(Tk().IsGadget(p.n)) << p.n;
    EXPECT_EQ(Tk().GadgetX(p.n), p.x) << p.n;
    EXPECT_EQ(Tk().GadgetY(p.n), p.y) << p.n;
    EXPECT_EQ(Tk().GadgetWidth(p.n), p.w) << p.n;
    EXPECT_EQ(Tk().GadgetHeight(p.n), p.h) << p.n;
    // These gadgets lie directly in the client area, so window and gadget coordinates agree.
    // Inside a scroll area or splitter they differ by the parents' offsets and frames.
    EXPECT_EQ(Tk().GadgetInnerWindowX(p.n), p.x) << p.n;
  }

  Tk().SetGadgetState(25, 550);
  EXPECT_EQ(Tk().GetGadgetState(25), 550);
  // Values beyond the range are clamped, not refused: the track bar runs from 0 to 1000, so 5000
  // becomes 1000. The spin box below, from 1 to 100, turns 0 into 1 in the same way.
  Tk().SetGadgetState(25, 5000);
  EXPECT_EQ(Tk().GetGadgetState(25), 1000);
  EXPECT_EQ(Tk().GetGadgetAttribute(25, Attribute::kMaximum), 1000);
  EXPECT_EQ(Tk().GetGadgetState(42), 0);
  Tk().SetGadgetState(42, 1);
  EXPECT_EQ(Tk().GetGadgetState(42), 1);
  EXPECT_EQ(Tk().GetGadgetText(42), "Random size");
  // No option is chosen at first; one excludes the other.
  EXPECT_EQ(Tk().GetGadgetState(1121), 0);
  EXPECT_EQ(Tk().GetGadgetState(1127), 0);
  ClickGadget(1121);
  ClickGadget(1127);
  EXPECT_EQ(Tk().GetGadgetState(1121), 0);
  EXPECT_EQ(Tk().GetGadgetState(1127), 1);
  EXPECT_EQ(Tk().GetGadgetText(88), "100");
  Tk().SetGadgetText(88, "42");
  EXPECT_EQ(Tk().GetGadgetText(88), "42");
  Tk().SetGadgetState(1120, 30);
  EXPECT_EQ(Tk().GetGadgetState(1120), 30);
  EXPECT_EQ(Tk().GetGadgetText(1120), "30");
  Tk().SetGadgetState(1120, 0);
  EXPECT_EQ(Tk().GetGadgetState(1120), 1);
  // A combo box shows nothing until chosen.
  Tk().AddComboItem(30, "eng");
  Tk().AddComboItem(30, "fr");
  // A plain QComboBox makes the first item added to it current. The toolkit has to hold the index
  // at -1 here, or the box would show eng before anyone chose it.
  EXPECT_EQ(Tk().GetGadgetState(30), -1);
  Tk().SetGadgetState(30, 1);
  EXPECT_EQ(Tk().GetGadgetState(30), 1);
  EXPECT_EQ(Tk().GetGadgetText(30), "fr");
  EXPECT_EQ(Tk().GetGadgetText(85), "Opacity");
  Tk().SetGadgetText(85, "Size(20)");
  EXPECT_EQ(Tk().GetGadgetText(85), "Size(20)");
  auto* label = qobject_cast<QLabel*>(GadgetWidget(85));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
  EXPECT_NE(qobject_cast<QLabel*>(GadgetWidget(86))->frameShape(), QFrame::NoFrame);
  EXPECT_EQ(Tk().GetGadgetText(1110), "Image");
  EXPECT_EQ(Tk().GetGadgetText(1108), "Ok");
  Tk().GadgetToolTip(86, "Layer Blend mode");
  EXPECT_EQ(GadgetWidget(86)->toolTip(), "Layer Blend mode");
  // A frame never hides what lies inside it.
  EXPECT_TRUE(GadgetWidget(1110)->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// A "&" in a caption is shown, never taken as a mnemonic marker: what each
// widget shows (as Qt's accessibility reads it) is the caption as written.
TEST_F(QtLayoutTest, AnAmpersandInACaptionShowsAsItself) {
  Open();
  ASSERT_TRUE(Tk().CreateMenuBar(0));
  Tk().MenuTitle("R&D");
  Tk().MenuItem(20, "Save & quit\tCtrl+S");
  Tk().OpenSubMenu("A&B");
  Tk().MenuItem(21, "Inner");
  Tk().CloseSubMenu();
  ASSERT_TRUE(Tk().CheckBoxGadget(42, 8, 140, 200, 20, "Size & angle"));
  ASSERT_TRUE(Tk().OptionGadget(1121, 20, 200, 150, 20, "Black & white"));
  ASSERT_TRUE(Tk().ButtonGadget(1108, 320, 20, 90, 25, "Ok & go"));
  ASSERT_TRUE(Tk().FrameGadget(1110, 10, 300, 300, 130, "Ink & paper"));
  ASSERT_TRUE(Tk().TextGadget(85, 5, 42, 120, 20, "R&D", 0));
  ASSERT_TRUE(Tk().PanelGadget(9, 400, 100, 300, 200));
  Tk().AddPanelTab(9, "Pen & ink");
  Tk().CloseGadgetList();
  Settle();

  // Qt needs a literal & written as && in captions that can carry a mnemonic, so a widget's raw
  // text may differ from what is seen. The accessible name has the markers resolved. A widget
  // without an interface yields (none), which fails the comparison instead of dereferencing null.
  const auto shown = [](QObject* o) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
    return a ? a->text(QAccessible::Name) : QString("(none)");
  };
  EXPECT_EQ(shown(GadgetWidget(42)), "Size & angle");
  EXPECT_EQ(shown(GadgetWidget(1121)), "Black & white");
  EXPECT_EQ(shown(GadgetWidget(1108)), "Ok & go");
  EXPECT_EQ(shown(GadgetWidget(1110)), "Ink & paper");
  // QLabel treats & as a mnemonic marker only when it has a buddy, so its raw text can be compared
  // directly.
  EXPECT_EQ(qobject_cast<QLabel*>(GadgetWidget(85))->text(), "R&D");  // a label shows its text as it is
  QTabBar* bar = GadgetWidget(9)->findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(bar);
  ASSERT_NE(tabs, nullptr);
  ASSERT_GE(tabs->childCount(), 1);
  EXPECT_EQ(tabs->child(0)->text(QAccessible::Name), "Pen & ink");
  const auto actions = tk->MenuActions(20);
  ASSERT_EQ(actions.size(), 1u);
  // mnemonic returns Alt plus the character after a single &, and an empty sequence when the & is
  // doubled, so an empty result shows that no marker is left.
  EXPECT_TRUE(QKeySequence::mnemonic(actions[0]->text()).isEmpty());
  auto* menuBar = tk->WindowWidget(0)->findChild<QMenuBar*>();
  ASSERT_NE(menuBar, nullptr);
  QAccessibleInterface* bar0 = QAccessible::queryAccessibleInterface(menuBar);
  ASSERT_NE(bar0, nullptr);
  EXPECT_EQ(bar0->child(0)->text(QAccessible::Name), "R&D");
  QMenu* menu = nullptr;
  for (QObject* o : actions[0]->associatedObjects()) {
    if (auto* m = qobject_cast<QMenu*>(o)) menu = m;
  }
  ASSERT_NE(menu, nullptr);
  QAccessibleInterface* items = QAccessible::queryAccessibleInterface(menu);
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->child(0)->text(QAccessible::Name), "Save & quit\tCtrl+S");
  EXPECT_EQ(items->child(1)->text(QAccessible::Name), "A&B");

  // Read back and set anew, the captions stay as written.
  EXPECT_EQ(Tk().GetGadgetText(42), "Size & angle");
  EXPECT_EQ(Tk().GetGadgetText(1110), "Ink & paper");
  EXPECT_EQ(Tk().GetGadgetText(9), "Pen & ink");
  Tk().SetGadgetText(1108, "R&D");
  EXPECT_EQ(shown(GadgetWidget(1108)), "R&D");
  EXPECT_EQ(Tk().GetGadgetText(1108), "R&D");
  Tk().SetGadgetText(9, "Oil & water");
  EXPECT_EQ(tabs->child(0)->text(QAccessible::Name), "Oil & water");
}

TEST_F(QtLayoutTest, AnImageControlShowsItsPictureWithAlphaOverTheBackground) {
  Open();
  Image picture;
  picture.width = 4;
  picture.height = 2;
  picture.depth = 32;
  picture.pixels = {RGBA(255, 0, 0, 255), RGBA(0, 255, 0, 0), RGBA(0, 0, 255, 128), RGBA(1, 2, 3, 255),
                    RGBA(9, 9, 9, 255),   RGBA(9, 9, 9, 255), RGBA(9, 9, 9, 255),   RGBA(9, 9, 9, 255)};
  ASSERT_TRUE(Tk().ImageGadget(13, 10, 10, 50, 50, &picture, 0));
  // This is the colour the picture is blended with. Blue with alpha 128 over white gives red 255 *
  // (255 - 128) / 255 = 127 while blue stays 255, which is what the third pixel is checked
  // against.
  Tk().SetGadgetBackColor(13, RGB(255, 255, 255));
  Settle();
  // The picture is drawn unscaled from the gadget's upper left corner, so picture pixel 0 is
  // window pixel (10, 10) and pixel 3 is (13, 10).
  EXPECT_EQ(Tk().WindowPixel(0, 10, 10), RGB(255, 0, 0));
  EXPECT_EQ(Tk().WindowPixel(0, 11, 10), RGB(255, 255, 255));  // transparent: the background
  const Color half = Tk().WindowPixel(0, 12, 10);
  EXPECT_NEAR(static_cast<int>(Red(half)), 127, 2);
  EXPECT_NEAR(static_cast<int>(Blue(half)), 255, 1);
  EXPECT_EQ(Tk().WindowPixel(0, 13, 10), RGB(1, 2, 3));
  // The control shows a copy: changing the image later changes nothing.
  picture.pixels[0] = RGBA(0, 0, 0, 255);
  Settle();
  EXPECT_EQ(Tk().WindowPixel(0, 10, 10), RGB(255, 0, 0));
  Tk().SetGadgetImage(13, &picture);
  Settle();
  EXPECT_EQ(Tk().WindowPixel(0, 10, 10), RGB(0, 0, 0));
  // Clicks: left and right.
  TakeEvents();
  ClickGadget(13);
  ClickGadget(13, Qt::RightButton);
  std::vector<int> types;
  for (const Event& e : TakeEvents()) {
    if (e.kind == EventKind::kGadget && e.source == 13) types.push_back(e.type);
  }
  EXPECT_EQ(types, (std::vector<int>{kEventLeftClick, kEventRightClick}));
}

TEST_F(QtLayoutTest, AGadgetMadeWithANumberInUseReplacesTheOld) {
  Open();
  ASSERT_TRUE(Tk().ScrollAreaGadget(76, 5, 82, 165, 200, 146, 632, 10, kBorderFlat));
  // The same three numbers are used in every round. Nine gadgets are made and only three may
  // remain.
  for (int round = 0; round < 3; ++round) {
    for (int n = 501; n <= 503; ++n) {
      ASSERT_TRUE(Tk().ImageGadget(n, 0, (503 - n) * 26 + 1, 180, 25, nullptr, 0));
    }
  }
  Tk().CloseGadgetList();
  Settle();
  auto* area = qobject_cast<QScrollArea*>(GadgetWidget(76));
  ASSERT_NE(area, nullptr);
  int rows = 0;
  // Only direct children that are visible count, so an old row merely hidden while it waits for
  // deletion is left out, and one still shown would raise the number above three.
  for (QWidget* child : area->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) rows += child->isVisible();
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(Tk().GadgetY(501), 53);
  EXPECT_EQ(Tk().GadgetY(503), 1);
  EXPECT_EQ(GadgetWidget(501)->parentWidget(), area->widget());
  // Freeing a container frees what is inside it.
  Tk().FreeGadget(76);
  // Gadget 502 is not freed by name; it must go with its container, or its number would still
  // answer for a widget whose parent is gone.
  EXPECT_FALSE(Tk().IsGadget(76));
  EXPECT_FALSE(Tk().IsGadget(502));
  Settle();
  // A gadget made afterwards goes to the window again.
  ASSERT_TRUE(Tk().ButtonGadget(7, 1, 2, 3, 4, "x"));
  EXPECT_EQ(GadgetWidget(7)->parentWidget(), tk->ClientWidget(0));
}

TEST_F(QtLayoutTest, PanelTabsHoldTheirGadgets) {
  Open();
  ASSERT_TRUE(Tk().ContainerGadget(2, 600, 30, 200, 500, kBorderFlat));
  ASSERT_TRUE(Tk().PanelGadget(6, 0, 0, 200, 120));
  // AddPanelTab makes the new tab the place for the gadgets that follow, so Coords goes to tab 0
  // and the scroll area to tab 2, while Options stays empty for now.
  Tk().AddPanelTab(6, "Infos");
  ASSERT_TRUE(Tk().TextGadget(64, 5, 10, 120, 15, "Coords", 0));
  Tk().AddPanelTab(6, "Options");
  Tk().AddPanelTab(6, "Swatch");
  ASSERT_TRUE(Tk().ScrollAreaGadget(63, 5, 5, 165, 85, 130, 150, 10, kBorderFlat));
  ASSERT_TRUE(Tk().ImageGadget(105, 0, 0, 160, 160, nullptr, 0));
  // Closing goes one level at a time: this call leaves the scroll area for the Swatch tab, the
  // next one leaves panel 6 for container 2. Panel 7 is therefore a sibling of panel 6, and its
  // own two closing calls lead back to the window.
  Tk().CloseGadgetList();
  Tk().CloseGadgetList();
  ASSERT_TRUE(Tk().PanelGadget(7, 0, 120, 200, 180));
  Tk().AddPanelTab(7, "Brush");
  Tk().CloseGadgetList();
  Tk().CloseGadgetList();
  ASSERT_TRUE(Tk().ButtonGadget(9, 1, 1, 10, 10, "w"));

  auto* tabs = qobject_cast<QTabWidget*>(GadgetWidget(6));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(2), "Swatch");
  EXPECT_EQ(GadgetWidget(64)->parentWidget(), tabs->widget(0));
  EXPECT_EQ(GadgetWidget(63)->parentWidget(), tabs->widget(2));
  EXPECT_EQ(GadgetWidget(105)->parentWidget(), qobject_cast<QScrollArea*>(GadgetWidget(63))->widget());
  EXPECT_EQ(GadgetWidget(7)->parentWidget(), GadgetWidget(2));
  EXPECT_EQ(GadgetWidget(9)->parentWidget(), tk->ClientWidget(0));
  // Positions are relative to the parent: panel 6 reports 0 although its container starts at 600.
  EXPECT_EQ(Tk().GadgetX(6), 0);
  EXPECT_EQ(Tk().GadgetY(7), 120);
  EXPECT_EQ(Tk().GetGadgetState(6), 0);
  Tk().SetGadgetState(6, 2);
  EXPECT_EQ(Tk().GetGadgetState(6), 2);
  // Choosing a tab from code must not queue an event; otherwise a program's own change would look
  // like a user's click.
  EXPECT_TRUE(TakeEvents().empty());
  // Reopening a tab's list by number.
  Tk().OpenGadgetList(6, 1);
  // Tab 2 is the one shown, yet the box goes to tab 1: the list that is open and the tab that is
  // visible are independent.
  ASSERT_TRUE(Tk().CheckBoxGadget(110, 1, 1, 50, 20, "o"));
  Tk().CloseGadgetList();
  EXPECT_EQ(GadgetWidget(110)->parentWidget(), tabs->widget(1));
  // The user's change of tab is an event.
  QTabBar* bar = tabs->tabBar();
  // Tab 2 is current at this point, so clicking tab 0 is a real change.
  MouseClick(bar, bar->tabRect(0).center());
  bool changed = false;
  for (const Event& e : TakeEvents()) changed |= e.kind == EventKind::kGadget && e.source == 6;
  EXPECT_TRUE(changed);
  EXPECT_EQ(Tk().GetGadgetState(6), 0);
}

// The main window's arrangement: two nested side-by-side splitters, the
// canvas in a scroll area in the middle.
class QtSplitterTest : public QtLayoutTest {
 protected:
  // The parts are made first, each with its list closed, and only then joined by a splitter, which
  // takes over their geometry. Splitter 19 has to exist before 20, since it is the first part of
  // 20.
  void SetUp() override {
    QtLayoutTest::SetUp();
    Open(1000, 700, kMainFlags & ~kWindowScreenCentered);
    surface.width = 1200;
    surface.height = 900;
    surface.depth = 24;
    surface.pixels.assign(1200 * 900, RGBA(255, 255, 255, 255));
    ASSERT_TRUE(Tk().ContainerGadget(1, 0, 30, 130, 568, kBorderNone));
    Tk().CloseGadgetList();
    ASSERT_TRUE(Tk().ScrollAreaGadget(16, 160, 30, 660, 624, 1240, 940, 30, kBorderSunken));
    ASSERT_TRUE(Tk().CanvasGadget(0, 20, 20, 1200, 900, &surface, kCanvasKeyboard | kCanvasClipMouse));
    Tk().CloseGadgetList();
    Tk().SetGadgetBackColor(16, RGB(128, 128, 128));
    // The first part keeps its width when the whole is resized. The 840 given here shrinks to 820
    // inside splitter 20, and the loss falls on the scroll area, not on container 1.
    ASSERT_TRUE(Tk().SplitterGadget(19, 0, 0, 840, 628, 1, 16, kSplitterVertical | kSplitterFirstFixed));
    Tk().SetGadgetAttribute(19, Attribute::kSplitterSeparatorSize, 4);
    Tk().SetGadgetAttribute(19, Attribute::kSplitterPosition, 160);
    Tk().SetGadgetAttribute(19, Attribute::kSplitterFirstMinimum, 80);
    Tk().SetGadgetAttribute(19, Attribute::kSplitterSecondMinimum, 300);
    // A zero size is enough: splitter 20 gives the container the 1000 - 820 - 4 = 176 pixels that
    // remain.
    ASSERT_TRUE(Tk().ContainerGadget(2, 0, 0, 0, 0, kBorderFlat));
    Tk().CloseGadgetList();
    ASSERT_TRUE(Tk().SplitterGadget(20, 0, 30, 1000, 628, 19, 2, kSplitterVertical | kSplitterFirstFixed));
    Tk().SetGadgetAttribute(20, Attribute::kSplitterSeparatorSize, 4);
    Tk().SetGadgetAttribute(20, Attribute::kSplitterPosition, 820);
    Tk().SetGadgetAttribute(20, Attribute::kSplitterFirstMinimum, 600);
    Tk().SetGadgetAttribute(20, Attribute::kSplitterSecondMinimum, 50);
    Settle();
  }
  // A member, not a local of SetUp, so the pointer handed to CanvasGadget stays valid while the
  // test runs.
  Image surface;
};

TEST_F(QtSplitterTest, ThePartsSitWhereTheSplittersPutThem) {
  EXPECT_EQ(Tk().GetGadgetAttribute(20, Attribute::kSplitterPosition), 820);
  EXPECT_EQ(Tk().GetGadgetAttribute(19, Attribute::kSplitterPosition), 160);
  EXPECT_EQ(Tk().GetGadgetAttribute(19, Attribute::kSplitterSeparatorSize), 4);
  EXPECT_EQ(Tk().GetGadgetAttribute(20, Attribute::kSplitterFirstMinimum), 600);
  EXPECT_EQ(Tk().GadgetX(20), 0);
  EXPECT_EQ(Tk().GadgetY(20), 30);
  // Splitter 19 is the first part of 20; 16 the second part of 19.
  EXPECT_EQ(Tk().GadgetWidth(19), 820);
  EXPECT_EQ(Tk().GadgetWidth(1), 160);
  EXPECT_EQ(Tk().GadgetX(16), 164);
  EXPECT_EQ(Tk().GadgetWidth(16), 820 - 164);
  EXPECT_EQ(Tk().GadgetHeight(16), 628);
  EXPECT_EQ(Tk().GadgetX(2), 824);
  EXPECT_EQ(Tk().GadgetWidth(2), 1000 - 824);
  // The canvas's scroll area: its viewport's origin in the client area.
  auto* area = qobject_cast<QScrollArea*>(GadgetWidget(16));
  const int frame = area->frameWidth();
  // The inner origin is where the viewport starts in the client area, hence the added frame width.
  // The canvas adds its own offset of 20 to that.
  EXPECT_EQ(Tk().GadgetInnerWindowX(16), 164 + frame);
  EXPECT_EQ(Tk().GadgetInnerWindowY(16), 30 + frame);
  EXPECT_EQ(Tk().GadgetInnerWindowX(0), 164 + frame + 20);
  EXPECT_EQ(Tk().GetGadgetAttribute(16, Attribute::kInnerWidth), 1240);
  EXPECT_EQ(Tk().GetGadgetAttribute(16, Attribute::kInnerHeight), 940);
}

TEST_F(QtSplitterTest, ScrollingMovesTheCanvasNotTheInnerOrigin) {
  Tk().SetGadgetAttribute(16, Attribute::kScrollX, 90);
  Tk().SetGadgetAttribute(16, Attribute::kScrollY, 60);
  EXPECT_EQ(Tk().GetGadgetAttribute(16, Attribute::kScrollX), 90);
  EXPECT_EQ(Tk().GetGadgetAttribute(16, Attribute::kScrollY), 60);
  const int innerX = Tk().GadgetInnerWindowX(16);
  const int innerY = Tk().GadgetInnerWindowY(16);
  QWidget* canvas = GadgetWidget(0);
  const QPoint at = canvas->mapTo(tk->ClientWidget(0), QPoint(0, 0));
  // The canvas moves left by the scroll amount while the inner origin stays put: it now begins 20
  // - 90 = -70 from the viewport's edge.
  EXPECT_EQ(at.x(), innerX + 20 - 90);
  EXPECT_EQ(at.y(), innerY + 20 - 60);
  // Window mouse position + scroll - inner origin = inner-surface position.
  CanvasMove(0, 100, 50);
  TakeEvents();
  // With x scrolled by 90, canvas pixel 100 lies at innerX + 20 - 90 + 100 = innerX + 30 in the
  // window; adding 90 and removing innerX gives 120 again.
  EXPECT_EQ(Tk().WindowMouseX(0) + 90 - innerX, 20 + 100);
  EXPECT_EQ(Tk().WindowMouseY(0) + 60 - innerY, 20 + 50);
  // The scroll step.
  EXPECT_EQ(qobject_cast<QScrollArea*>(GadgetWidget(16))->horizontalScrollBar()->singleStep(), 30);
}

TEST_F(QtSplitterTest, DraggingASeparatorMovesThePartsAndReportsIt) {
  QSplitter* outer = qobject_cast<QSplitter*>(GadgetWidget(20));
  ASSERT_NE(outer, nullptr);
  // QSplitter's handle 0 belongs to the left edge and is never shown; handle 1 is the separator
  // between the two parts.
  QWidget* handle = outer->handle(1);
  ASSERT_NE(handle, nullptr);
  TakeEvents();
  // Window positions taken before the handle moves.
  const QPoint from = InWindow(handle, handle->rect().center());
  const QPoint to = from + QPoint(-100, 0);
  // The whole drag uses window coordinates, which do not shift as the separator moves under the
  // mouse.
  QTest::mousePress(HandleOf(handle), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(HandleOf(handle), to);
  QTest::mouseRelease(HandleOf(handle), Qt::LeftButton, Qt::NoModifier, to);
  EXPECT_EQ(Tk().GetGadgetAttribute(20, Attribute::kSplitterPosition), 720);
  EXPECT_EQ(Tk().GadgetX(2), 724);
  bool moved = false;
  for (const Event& e : TakeEvents()) moved |= e.kind == EventKind::kGadget && e.source == 20;
  EXPECT_TRUE(moved);
  // The inner splitter's second part shrank, its first kept its width.
  EXPECT_EQ(Tk().GadgetWidth(1), 160);
  // Splitter 19 shrank to 720 and its first part is fixed, so the scroll area alone takes the
  // loss: 720 - 160 - 4 = 556.
  EXPECT_EQ(Tk().GadgetWidth(16), 720 - 164);
  const int frame = qobject_cast<QScrollArea*>(GadgetWidget(16))->frameWidth();
  EXPECT_EQ(Tk().GadgetInnerWindowX(16), 164 + frame);
  // Minimum sizes hold.
  Tk().SetGadgetAttribute(19, Attribute::kSplitterPosition, 10);
  // The minimum of 80 set for the first part wins over the 10 asked for, which puts the inner
  // origin at 80 + 4 plus the frame.
  EXPECT_EQ(Tk().GetGadgetAttribute(19, Attribute::kSplitterPosition), 80);
  EXPECT_EQ(Tk().GadgetInnerWindowX(16), 84 + frame);
}

TEST_F(QtSplitterTest, TheGreySurroundAndTheCanvasShowInTheWindow) {
  Settle();
  const int x = Tk().GadgetInnerWindowX(16);
  const int y = Tk().GadgetInnerWindowY(16);
  // The canvas starts 20 pixels into the scroll area. An offset of 5 is thus still in the grey
  // margin, and 40 is 20 pixels inside the white surface.
  EXPECT_EQ(Tk().WindowPixel(0, x + 5, y + 5), RGB(128, 128, 128));
  EXPECT_EQ(Tk().WindowPixel(0, x + 40, y + 40), RGB(255, 255, 255));
}

}  // namespace
}  // namespace colvaro::testing
