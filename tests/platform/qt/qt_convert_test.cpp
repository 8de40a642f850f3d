// Conversions between the program's values and Qt's, and the text rasteriser.
#include "platform/qt/qt_convert.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "platform/drawing.h"
#include "platform/qt/qt_install.h"
#include "platform/qt/qt_text.h"
#include "support/qt_driver.h"

namespace colvaro::testing {
namespace {

// Compares the conversion functions with literal results, then looks at rasterised text and at
// what installing the toolkit sets up. The conversion tests call their functions directly and
// share no state. The last test differs: it installs a toolkit and a text rasteriser for the whole
// process, draws through them, and has to clear both before it ends.
TEST(QtConvert, ChooserFiltersBecomeQtNameFilters) {
  EXPECT_EQ(qt::NameFilters("Colvaro (.cvd)|*.cvd"), QStringList{"Colvaro (.cvd) (*.cvd)"});
  EXPECT_EQ(qt::NameFilters("Fichiers Images|*.jpg;*.jpeg;*.png;*.bmp;*.tga;*.tiff"),
            QStringList{"Fichiers Images (*.jpg *.jpeg *.png *.bmp *.tga *.tiff)"});
  // Labels and patterns alternate between the bars, so four parts make two filters, and the
  // semicolons within a pattern become spaces. A label with no pattern after it gives no filter.
  EXPECT_EQ(qt::NameFilters("A|*.a|B|*.b;*.c"), (QStringList{"A (*.a)", "B (*.b *.c)"}));
  EXPECT_TRUE(qt::NameFilters("").isEmpty());
  EXPECT_TRUE(qt::NameFilters("Label without pattern").isEmpty());
}

TEST(QtConvert, PlainFileNames) {
  for (const char* ok : {"picture.png", "Ouvrir un fichier Colvaro", "été 2011", "a.b.c", ""}) {
    EXPECT_TRUE(qt::IsPlainFileName(ok)) << ok;
  }
  for (const char* bad : {"a\\b", "a/b", "c:", "*.png", "what?", "say \"hi\"", "<x>", "a|b", "tab\there"}) {
    EXPECT_FALSE(qt::IsPlainFileName(bad)) << bad;
  }
}

TEST(QtConvert, MessageTextsBreakLinesAtCarriageReturns) {
  // A lone carriage return is one line break, so two in a row keep the blank line, while a return
  // followed by a line feed counts once.
  EXPECT_EQ(qt::MessageText("a\rb\r\rc"), "a\nb\n\nc");
  EXPECT_EQ(qt::MessageText("a\r\nb"), "a\nb");
  EXPECT_EQ(qt::MessageText("Fléche"), QString::fromUtf8("Fléche"));
}

TEST(QtConvert, VirtualKeys) {
  EXPECT_EQ(qt::VirtualKey(Qt::Key_Control, Qt::ControlModifier), 17);
  EXPECT_EQ(qt::VirtualKey(Qt::Key_A, Qt::ShiftModifier), 65);
  EXPECT_EQ(qt::VirtualKey(Qt::Key_Escape, {}), 27);
  EXPECT_EQ(qt::VirtualKey(Qt::Key_Up, {}), 38);
  // The keypad modifier picks the code: this 5 is 101, not the 53 of the digit row. A shifted sign
  // goes back to its key, so the exclamation mark gives 49, the code of 1. A key with no code
  // gives 0.
  EXPECT_EQ(qt::VirtualKey(Qt::Key_5, Qt::KeypadModifier), 101);
  EXPECT_EQ(qt::VirtualKey(Qt::Key_Plus, Qt::KeypadModifier), 107);
  EXPECT_EQ(qt::VirtualKey(Qt::Key_Exclam, Qt::ShiftModifier), 49);
  EXPECT_EQ(qt::VirtualKey(Qt::Key_F12, {}), 123);
  EXPECT_EQ(qt::VirtualKey(Qt::Key_Eacute, {}), 0);
}

TEST(QtConvert, ImagesKeepTheirPixelsAnd24BitIsOpaque) {
  Image image;
  image.width = 2;
  image.height = 1;
  image.depth = 32;
  image.pixels = {RGBA(1, 2, 3, 4), RGBA(250, 251, 252, 255)};
  QImage q = qt::ToQImage(image);
  ASSERT_EQ(q.size(), QSize(2, 1));
  EXPECT_EQ(q.pixel(0, 0), qRgba(1, 2, 3, 4));
  EXPECT_EQ(q.pixel(1, 0), qRgba(250, 251, 252, 255));
  // The same pixels are read again as 24 bit: the alpha of 4 is now ignored and the pixel comes
  // out opaque.
  image.depth = 24;
  q = qt::ToQImage(image);
  EXPECT_EQ(q.pixel(0, 0), qRgb(1, 2, 3));
  // The size promises 25 pixels but the vector is empty; the conversion must answer with a null
  // image, not read past the end.
  Image broken;
  broken.width = 5;
  broken.height = 5;
  EXPECT_TRUE(qt::ToQImage(broken).isNull());
}

TEST(QtText, TextIsWhiteWithItsCoverageInTheAlpha) {
  const Image text = qt::RasterizeText("Layer1");
  ASSERT_GT(text.width, 10);
  ASSERT_GT(text.height, 5);
  EXPECT_EQ(text.depth, 32);
  int covered = 0, transparent = 0;
  for (Color c : text.pixels) {
    // Even pixels with no coverage stay white, so the letter shapes are in the alpha alone.
    EXPECT_EQ(c & 0xFFFFFFu, RGB(255, 255, 255));
    covered += Alpha(c) == 255;
    transparent += Alpha(c) == 0;
  }
  EXPECT_GT(covered, 5);
  EXPECT_GT(transparent, text.width * text.height / 2);
  EXPECT_EQ(qt::RasterizeText("").width, 0);
  // Longer text, wider picture.
  EXPECT_GT(qt::RasterizeText("Layer10").width, text.width);
}

TEST(QtInstall, InstallingKeepsTheTestsApplicationAndDrawsTextWithQt) {
  QCoreApplication* before = QCoreApplication::instance();
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  InstallQtToolkit(argc, argv);
  EXPECT_EQ(QCoreApplication::instance(), before);
  EXPECT_NE(QtTk(), nullptr);
  EXPECT_TRUE(Tk().InitKeyboard());
  EXPECT_GT(Tk().DesktopWidth(), 0);
  Image target;
  ASSERT_TRUE(MakeImage(target, 80, 30, 32));
  Drawing d(target);
  d.Text(0, 0, "Hi");
  const Image hi = qt::RasterizeText("Hi");
  // The touched rectangle has the size of Qt's own raster of the same text, which shows that
  // Drawing went through the installed rasteriser.
  EXPECT_EQ(d.Touched(), (Rect{0, 0, hi.width, hi.height}));
  InstallToolkit(nullptr);
  SetTextRasterizer(nullptr);
}

}  // namespace
}  // namespace colvaro::testing
