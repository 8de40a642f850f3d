// The system clipboard's picture.
#include "platform/qt/qt_clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QStringList>

#include "platform/qt/qt_convert.h"

namespace colvaro::qt {

namespace {

bool WithinLimits(QSize size) {
  if (size.width() < 1 || size.height() < 1) return false;
  if (size.width() > kMaxImageSide || size.height() > kMaxImageSide) return false;
  return static_cast<std::uint64_t>(size.width()) * static_cast<std::uint64_t>(size.height()) * 4u <= kMaxImageBytes;
}

// Qt's decoders refuse any picture past one process-wide allocation limit
// (256 MiB unless set), far below the program's own limits. A picture whose
// size was checked is read under a limit that leaves room for the largest
// one the program takes, even at 16 bits a channel.
class AllocationLimit {
 public:
  explicit AllocationLimit(int mebibytes) : previous_(QImageReader::allocationLimit()) {
    QImageReader::setAllocationLimit(mebibytes);
  }
  ~AllocationLimit() { QImageReader::setAllocationLimit(previous_); }
  AllocationLimit(const AllocationLimit&) = delete;
  AllocationLimit& operator=(const AllocationLimit&) = delete;

 private:
  int previous_;
};

constexpr int kReadLimitMiB = static_cast<int>(2 * (kMaxImageBytes >> 20));

// The encoded formats the data offers that Qt can decode, PNG first (what
// other programs put on the clipboard with their alpha).
QStringList EncodedFormats(const QMimeData& data) {
  QStringList formats;
  if (data.hasFormat(QStringLiteral("image/png"))) formats << QStringLiteral("image/png");
  for (const QByteArray& type : QImageReader::supportedMimeTypes()) {
    const QString format = QString::fromLatin1(type);
    if (!formats.contains(format) && data.hasFormat(format)) formats << format;
  }
  return formats;
}

// Another program's picture comes encoded: its size is read from its header
// before anything is decoded.
ClipboardPicture DecodeEncoded(const QMimeData& data, Image& out) {
  for (const QString& format : EncodedFormats(data)) {
    QByteArray bytes = data.data(format);
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) continue;
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid()) continue;
    if (!WithinLimits(size)) return ClipboardPicture::kTooLarge;
    QImage picture;
    {
      const AllocationLimit limit(kReadLimitMiB);
      if (!reader.read(&picture)) continue;
    }
    return FromQImage(picture, out) ? ClipboardPicture::kTaken : ClipboardPicture::kNone;
  }
  return ClipboardPicture::kNone;
}

}  // namespace

// ToQImage gives a null picture for an empty image or one with too few pixels; the clipboard then
// keeps what it held.
bool CopyImageToClipboard(const Image& image) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QImage picture = ToQImage(image);
  if (clipboard == nullptr || picture.isNull()) return false;
  clipboard->setImage(picture);
  return true;
}

ClipboardPicture ImageFromClipboard(Image& out) {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (data == nullptr) return ClipboardPicture::kNone;
  // A picture of this process (our own Copy) is held as it is; asked for as
  // an image, another program's is decoded by Qt under its allocation limit,
  // so the encoded bytes are taken first.
  const ClipboardPicture encoded = DecodeEncoded(*data, out);
  if (encoded != ClipboardPicture::kNone || !data->hasImage()) return encoded;
  const QImage picture = qvariant_cast<QImage>(data->imageData());
  if (picture.isNull()) return ClipboardPicture::kNone;
  if (!WithinLimits(picture.size())) return ClipboardPicture::kTooLarge;
  return FromQImage(picture, out) ? ClipboardPicture::kTaken : ClipboardPicture::kNone;
}

}  // namespace colvaro::qt
