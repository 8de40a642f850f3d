// The system clipboard's picture.
#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/qt/qt_convert.h"

namespace colvaro::qt {

// ToQImage gives a null picture for an empty image or one with too few pixels; the clipboard then
// keeps what it held.
bool CopyImageToClipboard(const Image& image) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QImage picture = ToQImage(image);
  if (clipboard == nullptr || picture.isNull()) return false;
  clipboard->setImage(picture);
  return true;
}

bool ImageFromClipboard(Image& out) {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (data == nullptr || !data->hasImage()) return false;
  // FromQImage assigns out only on success, so a failed conversion leaves the caller's image as it
  // was.
  return FromQImage(clipboard->image(), out);
}

}  // namespace colvaro::qt
