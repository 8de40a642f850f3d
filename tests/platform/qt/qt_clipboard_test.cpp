// The system clipboard through the Qt toolkit (offscreen): a picture with
// alpha goes there and comes back bit for bit, a clipboard of text holds no
// picture, and a picture without alpha comes back opaque.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include "platform/qt/qt_install.h"
#include "support/qt_driver.h"

namespace colvaro::testing {
namespace {

using QtClipboardTest = QtToolkitTest;

TEST_F(QtClipboardTest, APictureWithAlphaGoesAndComesBackBitForBit) {
  Image picture;
  ASSERT_TRUE(MakeImage(picture, 61, 17, 32));
  std::uint32_t seed = 9;
  for (Color& c : picture.pixels) c = (seed = seed * 1664525u + 1013904223u);
  picture.pixels[0] = RGBA(12, 34, 56, 0);  // a colour under no alpha stays too
  picture.pixels[1] = RGBA(255, 255, 255, 255);
  ASSERT_TRUE(tk->SetClipboardImage(picture));
  Image back;
  ASSERT_TRUE(tk->ClipboardImage(back));
  EXPECT_EQ(back.width, 61);
  EXPECT_EQ(back.height, 17);
  EXPECT_EQ(back.depth, 32);
  EXPECT_EQ(back.pixels, picture.pixels);
}

TEST_F(QtClipboardTest, TextIsNoPictureAndAnOpaquePictureComesBackOpaque) {
  QGuiApplication::clipboard()->setText("not a picture");
  Image back;
  EXPECT_FALSE(tk->ClipboardImage(back));
  QImage rgb(3, 2, QImage::Format_RGB32);
  rgb.fill(qRgb(10, 20, 30));
  QGuiApplication::clipboard()->setImage(rgb);
  ASSERT_TRUE(tk->ClipboardImage(back));
  EXPECT_EQ(back.pixels, std::vector<Color>(6, RGBA(10, 20, 30, 255)));
}

}  // namespace
}  // namespace colvaro::testing
