// Texts kept to their gadget's width: a text that would be cut off gets a
// smaller font, a column of labels shares one size, and a label's font never
// grows back while its number changes.
#include "platform/qt/qt_fit_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

#include "support/qt_driver.h"

namespace colvaro::testing {
namespace {

class QtFitTextTest : public QtToolkitTest {
 protected:
  void SetUp() override {
    QtToolkitTest::SetUp();
    ASSERT_TRUE(Tk().OpenWindow(0, 0, 0, 400, 300, "Fit", kWindowTitleBar | kWindowSystemMenu));
    Tk().UseGadgetList(0);
  }
  static QWidget* W(ControlNumber n) { return GadgetWidget(n); }
  static bool Fits(ControlNumber n) { return qt::TextWidthOf(W(n)) <= qt::TextRoomOf(W(n)); }
  static QFont Default(ControlNumber n) { return QApplication::font(W(n)); }
};

TEST_F(QtFitTextTest, ATextThatFitsKeepsTheDefaultFont) {
  ASSERT_TRUE(Tk().TextGadget(1, 2, 20, 50, 20, "Rot(0)", 0));
  ASSERT_TRUE(Tk().CheckBoxGadget(2, 8, 140, 200, 20, "Size"));
  for (ControlNumber n : {1, 2}) {
    EXPECT_EQ(W(n)->font(), Default(n)) << n;
    EXPECT_TRUE(Fits(n)) << n;
  }
}

TEST_F(QtFitTextTest, TextsWiderThanTheirGadgetAreShownWhole) {
  // The tool panel's labels, a layer-panel box and dialog texts at their sizes.
  ASSERT_TRUE(Tk().TextGadget(1, 2, 20, 50, 20, "Size(1000)", 0));
  ASSERT_TRUE(Tk().CheckBoxGadget(2, 5, 62, 150, 15, "Keep the Transparency"));
  ASSERT_TRUE(Tk().CheckBoxGadget(3, 100, 90, 110, 20, "Lecture Random"));
  ASSERT_TRUE(Tk().TextGadget(4, 0, 130, 100, 20, "Nombre D'images : ", kTextRight));
  ASSERT_TRUE(Tk().OptionGadget(5, 20, 220, 120, 20, "Couleur d'arrière-plan"));
  ASSERT_TRUE(Tk().TextGadget(6, 5, 260, 90, 20, "Linear Light mode", kTextVCenter | kBorderSunken));
  for (ControlNumber n : {1, 2, 3, 4, 5, 6}) {
    EXPECT_TRUE(Fits(n)) << n << ": " << qt::TextWidthOf(W(n)) << " in " << qt::TextRoomOf(W(n));
    EXPECT_LT(W(n)->font().pointSizeF(), Default(n).pointSizeF() + 0.01) << n;
    EXPECT_NE(W(n)->font(), Default(n)) << n;
    EXPECT_GE(W(n)->font().pointSizeF(), qt::kSmallestFitPoints) << n;
  }
  // The text itself is unchanged.
  EXPECT_EQ(Tk().GetGadgetText(1), "Size(1000)");
  EXPECT_EQ(Tk().GetGadgetText(2), "Keep the Transparency");
}

TEST_F(QtFitTextTest, ALabelKeepsItsSizeWhileItsNumberChanges) {
  ASSERT_TRUE(Tk().TextGadget(1, 2, 20, 50, 20, "Size(300)", 0));
  ASSERT_TRUE(Fits(1));
  const QFont at300 = W(1)->font();
  Tk().SetGadgetText(1, "Size(5)");
  EXPECT_EQ(W(1)->font(), at300);
  Tk().SetGadgetText(1, "Size(1000)");
  EXPECT_TRUE(Fits(1));
  const QFont at1000 = W(1)->font();
  Tk().SetGadgetText(1, "Size(300)");
  EXPECT_EQ(W(1)->font(), at1000);
  EXPECT_EQ(Tk().GetGadgetText(1), "Size(300)");
}

TEST_F(QtFitTextTest, AColumnOfLabelsSharesOneSize) {
  ASSERT_TRUE(Tk().TextGadget(1, 2, 20, 50, 20, "Size(300)", 0));
  ASSERT_TRUE(Tk().TextGadget(2, 2, 40, 50, 20, "Opac(255)", 0));
  ASSERT_TRUE(Tk().TextGadget(3, 2, 60, 50, 20, "Diff(20)", 0));
  ASSERT_TRUE(Tk().TextGadget(4, 60, 60, 50, 20, "Diff(20)", 0));  // not in the column
  for (ControlNumber n : {1, 2, 3}) {
    EXPECT_TRUE(Fits(n)) << n;
    EXPECT_EQ(W(n)->font(), W(2)->font()) << n;
  }
  EXPECT_EQ(W(4)->font(), Default(4));
  // A label that needs less does not make the column grow.
  Tk().SetGadgetText(2, "Opac(1)");
  EXPECT_EQ(W(1)->font(), W(2)->font());
  EXPECT_NE(W(1)->font(), Default(1));
}

TEST_F(QtFitTextTest, ATextTooLongForAnySizeStopsAtTheSmallest) {
  ASSERT_TRUE(Tk().TextGadget(1, 2, 20, 30, 20, "A text far too long for thirty pixels", 0));
  EXPECT_DOUBLE_EQ(W(1)->font().pointSizeF(), qt::kSmallestFitPoints);
  Tk().SetGadgetText(1, "");
  EXPECT_DOUBLE_EQ(W(1)->font().pointSizeF(), qt::kSmallestFitPoints);
}

// The name fields of the dialogs start inside their "Nom :" labels: the text
// must end where the field begins. A field placed beside a label, or a frame
// around it, takes nothing.
TEST_F(QtFitTextTest, AFieldPlacedOverALabelsTextTakesItsRoom) {
  ASSERT_TRUE(Tk().TextGadget(1, 10, 10, 50, 50, "Nom :", 0));
  const double free = qt::TextRoomOf(W(1));
  ASSERT_TRUE(Tk().StringGadget(2, 40, 10, 200, 20, "", 0));
  EXPECT_LE(qt::TextRoomOf(W(1)), 30.0);
  EXPECT_LT(qt::TextRoomOf(W(1)), free);
  EXPECT_TRUE(Fits(1)) << qt::TextWidthOf(W(1)) << " in " << qt::TextRoomOf(W(1));
  EXPECT_EQ(Tk().GetGadgetText(1), "Nom :");

  ASSERT_TRUE(Tk().TextGadget(3, 100, 35, 40, 20, "Dir :", 0));
  ASSERT_TRUE(Tk().StringGadget(4, 160, 35, 120, 20, "brush", 0));
  ASSERT_TRUE(Tk().FrameGadget(5, 90, 30, 300, 130, "Frame"));
  EXPECT_EQ(W(3)->font(), Default(3));
}

// A panel wider than its container: its last tab headers would lie beyond the
// container's edge (here the French texts of the brush panel). The right
// panel's container gets its width only later, from a splitter, and the user
// can widen it.
TEST_F(QtFitTextTest, TabHeadersStayWithinThePartOfThePanelShown) {
  ASSERT_TRUE(Tk().ContainerGadget(1, 0, 0, 0, 0, kBorderFlat));
  ASSERT_TRUE(Tk().PanelGadget(7, 0, 120, 200, 180));
  for (const char* tab : {"Brosse", "Préréglages", "Palette"}) Tk().AddPanelTab(7, tab);
  Tk().CloseGadgetList();
  Tk().CloseGadgetList();
  auto* tabs = qobject_cast<QTabWidget*>(W(7));
  ASSERT_NE(tabs, nullptr);
  const QFont wide = tabs->tabBar()->font();
  W(1)->resize(176, 500);
  Settle();
  EXPECT_EQ(qt::TabsRoomOf(tabs), 176);
  EXPECT_LE(qt::TabsWidthOf(tabs), qt::TabsRoomOf(tabs));
  EXPECT_NE(tabs->tabBar()->font(), wide);
  // Every header lies inside the container.
  for (int i = 0; i < tabs->count(); ++i) {
    const QRect header = tabs->tabBar()->tabRect(i).translated(tabs->tabBar()->mapTo(W(1), QPoint(0, 0)));
    EXPECT_LE(header.right(), W(1)->width() - 1) << i;
  }
  // More room: the headers take a larger font again.
  const int narrow = qt::TabsWidthOf(tabs);
  W(1)->resize(400, 500);
  Settle();
  EXPECT_EQ(qt::TabsRoomOf(tabs), 200);
  EXPECT_GT(qt::TabsWidthOf(tabs), narrow);
  EXPECT_LE(qt::TabsWidthOf(tabs), 200);
}

}  // namespace
}  // namespace colvaro::testing
