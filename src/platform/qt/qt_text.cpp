/*
 * Draws the text once with Qt in white on a transparent image, then copies just the alpha of each
 * pixel, so that the result holds the glyph shapes and no colour of its own.
 */
#include "platform/qt/qt_text.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "platform/qt/qt_convert.h"

namespace colvaro::qt {

Image RasterizeText(const std::string& utf8) {
  Image out;
  out.depth = 32;
  // Fonts need a GUI application, so a plain QCoreApplication fails the cast and gives the empty
  // image too.
  if (utf8.empty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return out;
  const QString text = ToQ(utf8);
  const QFont font = QGuiApplication::font();
  const QFontMetrics metrics(font);
  const int w = metrics.horizontalAdvance(text);
  const int h = metrics.height();
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) return out;

  QImage coverage(w, h, QImage::Format_ARGB32_Premultiplied);
  coverage.fill(Qt::transparent);
  {
    // The painter lives in its own block so that painting has ended before the pixels are read.
    QPainter painter(&coverage);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(0, metrics.ascent(), text);
  }
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
    Color* dst = out.Row(y);
    for (int x = 0; x < w; ++x) dst[x] = RGBA(255, 255, 255, static_cast<std::uint32_t>(qAlpha(src[x])));
  }
  return out;
}

}  // namespace colvaro::qt
