// The system clipboard through the Qt toolkit (offscreen): a picture with
// alpha goes there and comes back bit for bit, a clipboard of text holds no
// picture, a picture without alpha comes back opaque; another program's
// encoded picture is taken up to the program's own limits (past Qt's default
// allocation limit) and one past them is called too large.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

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
  ASSERT_EQ(tk->ClipboardImage(back), ClipboardPicture::kTaken);
  EXPECT_EQ(back.width, 61);
  EXPECT_EQ(back.height, 17);
  EXPECT_EQ(back.depth, 32);
  EXPECT_EQ(back.pixels, picture.pixels);
}

TEST_F(QtClipboardTest, TextIsNoPictureAndAnOpaquePictureComesBackOpaque) {
  QGuiApplication::clipboard()->setText("not a picture");
  Image back;
  EXPECT_EQ(tk->ClipboardImage(back), ClipboardPicture::kNone);
  QImage rgb(3, 2, QImage::Format_RGB32);
  rgb.fill(qRgb(10, 20, 30));
  QGuiApplication::clipboard()->setImage(rgb);
  ASSERT_EQ(tk->ClipboardImage(back), ClipboardPicture::kTaken);
  EXPECT_EQ(back.pixels, std::vector<Color>(6, RGBA(10, 20, 30, 255)));
}

// What the window system's clipboard gives for another program's picture:
// the bytes it offers, and as an image what Qt's own decoding makes of them.
class OfferedPicture : public QMimeData {
 public:
  OfferedPicture(QString format, QByteArray bytes) : format_(std::move(format)), bytes_(std::move(bytes)) {}
  QStringList formats() const override { return {format_, QStringLiteral("application/x-qt-image")}; }
  bool hasFormat(const QString& format) const override { return formats().contains(format); }

 protected:
  QVariant retrieveData(const QString& format, QMetaType) const override {
    if (format == format_) return bytes_;
    if (format == QStringLiteral("application/x-qt-image")) return QImage::fromData(bytes_);
    return {};
  }

 private:
  QString format_;
  QByteArray bytes_;
};

QByteArray Encoded(const QImage& picture, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(picture.save(&buffer, format));
  return bytes;
}

TEST_F(QtClipboardTest, AnotherProgramsPictureIsTakenUpToTheProgramsLimits) {
  // 8200 x 8200 at 32 bits is past the 256 MiB Qt decodes by itself.
  QImage large(8200, 8200, QImage::Format_ARGB32);
  large.fill(qRgba(200, 40, 10, 255));
  for (int x = 0; x < 8200; ++x) large.setPixel(x, 8199 - x % 8200, qRgba(1, 2, 3, 4));
  QGuiApplication::clipboard()->setMimeData(new OfferedPicture(QStringLiteral("image/png"), Encoded(large, "PNG")));
  large = QImage();
  Image back;
  ASSERT_EQ(tk->ClipboardImage(back), ClipboardPicture::kTaken);
  ASSERT_EQ(back.width, 8200);
  ASSERT_EQ(back.height, 8200);
  EXPECT_EQ(back.At(0, 0), RGBA(200, 40, 10, 255));
  EXPECT_EQ(back.At(5, 8199 - 5), RGBA(1, 2, 3, 4));
  EXPECT_EQ(back.At(8199, 0), RGBA(1, 2, 3, 4));
  EXPECT_EQ(back.At(8199, 8199), RGBA(200, 40, 10, 255));
  // The largest side the program takes, as another program's BMP.
  QImage longest(kMaxImageSide, 2, QImage::Format_RGB32);
  longest.fill(qRgb(7, 8, 9));
  QGuiApplication::clipboard()->setMimeData(new OfferedPicture(QStringLiteral("image/bmp"), Encoded(longest, "BMP")));
  ASSERT_EQ(tk->ClipboardImage(back), ClipboardPicture::kTaken);
  EXPECT_EQ(back.width, kMaxImageSide);
  EXPECT_EQ(back.At(kMaxImageSide - 1, 1), RGBA(7, 8, 9, 255));
}

TEST_F(QtClipboardTest, APicturePastTheProgramsLimitsIsTooLarge) {
  const struct {
    int width, height;
    bool encoded;
  } kCases[] = {
      {kMaxImageSide + 1, 1, true},
      {1, kMaxImageSide + 1, true},
      {kMaxImageSide + 1, 3, false},  // this process's own picture
  };
  for (const auto& c : kCases) {
    QImage picture(c.width, c.height, QImage::Format_ARGB32);
    picture.fill(qRgba(1, 2, 3, 255));
    if (c.encoded) {
      QGuiApplication::clipboard()->setMimeData(
          new OfferedPicture(QStringLiteral("image/png"), Encoded(picture, "PNG")));
    } else {
      QGuiApplication::clipboard()->setImage(picture);
    }
    Image back;
    EXPECT_EQ(tk->ClipboardImage(back), ClipboardPicture::kTooLarge) << c.width << " x " << c.height;
    EXPECT_EQ(back.width, 0);
  }
}

}  // namespace
}  // namespace colvaro::testing
