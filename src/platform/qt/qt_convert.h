// Conversions between the program's values and Qt's.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <string>

#include "platform/image.h"

namespace colvaro::qt {

inline QString ToQ(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string FromQ(const QString& s) { return s.toUtf8().toStdString(); }

// A caption for a widget that reads "&" as a mnemonic marker (menus, tabs,
// buttons, check boxes, frames): every "&" doubled, so that it shows as written.
inline QString ToQCaption(const std::string& utf8) { return ToQ(utf8).replace(QLatin1Char('&'), QLatin1String("&&")); }
// The caption as written, from such a widget's text.
inline QString ShownCaption(QString text) { return text.replace(QLatin1String("&&"), QLatin1String("&")); }
inline std::string FromQCaption(const QString& text) { return FromQ(ShownCaption(text)); }

// A message text: carriage returns (alone or before a line feed) become line breaks.
QString MessageText(const std::string& utf8);

// The Windows virtual-key code of a Qt key (0 when there is none).
int VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers);

// A copy of an image as a Qt image: 24-bit images opaque, 32-bit with their alpha.
QImage ToQImage(const Image& image);

// A Qt image as a 32-bit image (opaque where the Qt image has no alpha);
// false for a null image or one past the program's image limits.
bool FromQImage(const QImage& image, Image& out);

// Copies the rectangle r (clipped) of a surface into a Format_ARGB32_Premultiplied
// mirror of the same size (a 24-bit surface as opaque).
void CopyToMirror(const Image& surface, QImage& mirror, Rect r);

// "Label|*.a;*.b|Label2|*.c" to Qt name filters "Label (*.a *.b)", "Label2 (*.c)".
QStringList NameFilters(const std::string& filter);

// Whether a name can stand in a file chooser's name field: no character that
// file names cannot hold on the program's home platform (\ / : * ? " < > | and
// control characters).
bool IsPlainFileName(const std::string& name);

}  // namespace colvaro::qt
