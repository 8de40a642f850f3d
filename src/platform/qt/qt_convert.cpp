/*
 * Stateless helpers that translate text, key codes, pixels, file filters and file names between
 * the program's forms and Qt's. Pixels take two routes. ToQImage and FromQImage copy whole
 * pictures with straight alpha into a new image. CopyToMirror refreshes one clipped rectangle of
 * an existing premultiplied image, handing each row to MirrorRow, which picks the AVX2 or the
 * scalar loop. Both loops must give the same pixels, as the AVX2 one passes translucent groups and
 * the row's tail to the scalar one.
 */
#include "platform/qt/qt_convert.h"

#include "platform/checker.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <utility>

namespace colvaro::qt {

QString MessageText(const std::string& utf8) {
  QString s = ToQ(utf8);
  // Pairs go first: were lone returns replaced before them, "a\r\nb" would end up with two line
  // breaks instead of one.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

namespace {

// Several Qt keys may share one vk, since Qt names the shifted character while the code stands for
// the physical key: Key_Colon and Key_Semicolon both give 186.
struct KeyCode {
  int qtKey;
  int vk;
};

// Keys whose code is not their Latin-1 character.
constexpr KeyCode kKeyCodes[] = {
    {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9},
    {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},
    {Qt::Key_AltGr, 18},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},
    {Qt::Key_Meta, 91},
    {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
    // US layout punctuation, unshifted and shifted.
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
    // Shifted digits.
    {Qt::Key_Exclam, 49},
    {Qt::Key_At, 50},
    {Qt::Key_NumberSign, 51},
    {Qt::Key_Dollar, 52},
    {Qt::Key_Percent, 53},
    {Qt::Key_AsciiCircum, 54},
    {Qt::Key_Ampersand, 55},
    {Qt::Key_Asterisk, 56},
    {Qt::Key_ParenLeft, 57},
    {Qt::Key_ParenRight, 48},
};

}  // namespace

int VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  // The keypad is tested first because Qt reports its digits with the same key values as the main
  // row: 5 gives 96 + 5 = 101 here but 48 + 5 = 53 below. Keypad keys without a case, such as
  // Enter, fall through to the common rules.
  if (modifiers & Qt::KeypadModifier) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
    switch (qtKey) {
      case Qt::Key_Asterisk:
        return 106;
      case Qt::Key_Plus:
        return 107;
      case Qt::Key_Minus:
        return 109;
      case Qt::Key_Period:
        return 110;
      case Qt::Key_Comma:
        return 110;
      case Qt::Key_Slash:
        return 111;
      default:
        break;
    }
  }
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 65 + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 48 + (qtKey - Qt::Key_0);
  // Relies on Qt numbering the function keys consecutively: F5 gives 112 + 4 = 116.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
  for (const KeyCode& k : kKeyCodes) {
    if (k.qtKey == qtKey) return k.vk;
  }
  return 0;
}

QImage ToQImage(const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
    return {};
  }
  const bool opaque = image.depth != 32;
  // Both formats hold straight colour, so translucent pixels keep their exact channel values.
  QImage out(image.width, image.height, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
  for (int y = 0; y < image.height; ++y) {
    const Color* src = image.Row(y);
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < image.width; ++x) {
      const Color c = src[x];
      dst[x] = qRgba(static_cast<int>(Red(c)), static_cast<int>(Green(c)), static_cast<int>(Blue(c)),
                     opaque ? 255 : static_cast<int>(Alpha(c)));
    }
  }
  return out;
}

bool FromQImage(const QImage& image, Image& out) {
  if (image.isNull()) return false;
  // Built aside and moved at the end, so a failed call leaves out untouched.
  Image made;
  if (!MakeImage(made, image.width(), image.height(), 32)) return false;
  // Brings every source format to straight-alpha 32-bit, so the loop needs to read only one
  // layout; formats without alpha come out as 255.
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    Color* dst = made.Row(y);
    for (int x = 0; x < argb.width(); ++x) {
      const QRgb c = src[x];
      dst[x] = RGBA(static_cast<std::uint32_t>(qRed(c)), static_cast<std::uint32_t>(qGreen(c)),
                    static_cast<std::uint32_t>(qBlue(c)), static_cast<std::uint32_t>(qAlpha(c)));
    }
  }
  out = std::move(made);
  return true;
}

namespace {

// One row of surface pixels (R in the low byte) as premultiplied 0xAARRGGBB
// (PremultipliedArgb); a 24-bit surface's as opaque.
void MirrorRowScalar(const Color* src, QRgb* dst, int n, bool opaque) {
  for (int x = 0; x < n; ++x) {
    const Color c = src[x];
    dst[x] =
        opaque || Alpha(c) == 255 ? 0xFF000000u | (Red(c) << 16) | (Green(c) << 8) | Blue(c) : PremultipliedArgb(c);
  }
}

#if defined(__x86_64__) || defined(__i386__)
// Eight pixels a step: red and blue swapped by a byte shuffle, stored as they
// are where all eight are opaque.
__attribute__((target("avx2"))) void MirrorRowAvx2(const Color* src, QRgb* dst, int n, bool opaque) {
  // The shuffle works within each 128-bit half, hence the same sixteen indices twice. Bytes 0 and
  // 2 of a pixel trade places and alpha stays: 0xFF0000FF (red) becomes 0xFFFF0000.
  const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4, 7,
                                         10, 9, 8, 11, 14, 13, 12, 15);
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
    if (opaque) {
      v = _mm256_or_si256(v, alpha);
    } else if (!_mm256_testc_si256(v, alpha)) {
      MirrorRowScalar(src + x, dst + x, 8, false);
      continue;
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), _mm256_shuffle_epi8(v, order));
  }
  // The last 0 to 7 pixels: with n = 19, two steps cover 16 and 3 are left.
  MirrorRowScalar(src + x, dst + x, n - x, opaque);
}
#endif

void MirrorRow(const Color* src, QRgb* dst, int n, bool opaque) {
#if defined(__x86_64__) || defined(__i386__)
  // Asked once per process, then reused for every row.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    MirrorRowAvx2(src, dst, n, opaque);
    return;
  }
#endif
  MirrorRowScalar(src, dst, n, opaque);
}

}  // namespace

void CopyToMirror(const Image& surface, QImage& mirror, Rect r) {
  const int w = std::min(surface.width, mirror.width());
  const int h = std::min(surface.height, mirror.height());
  if (surface.pixels.size() < static_cast<std::size_t>(surface.width) * static_cast<std::size_t>(surface.height)) {
    return;
  }
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  // Summed in 64 bits so that a huge rectangle can't overflow. With r.x = -5 and r.w = 20, x0 is 0
  // and x1 is 15, if the images are that wide.
  const int x1 = static_cast<int>(std::min<std::int64_t>(std::int64_t{r.x} + r.w, w));
  const int y1 = static_cast<int>(std::min<std::int64_t>(std::int64_t{r.y} + r.h, h));
  // An empty width must stop here, before a row is touched; an empty height simply skips the loop.
  if (x1 <= x0) return;
  for (int y = y0; y < y1; ++y) {
    MirrorRow(surface.Row(y) + x0, reinterpret_cast<QRgb*>(mirror.scanLine(y)) + x0, x1 - x0, surface.depth != 32);
  }
}

QStringList NameFilters(const std::string& filter) {
  const QStringList parts = ToQ(filter).split(QLatin1Char('|'));
  QStringList out;
  // Parts are read as label and pattern pairs; a last label without patterns is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns) p = p.trimmed();
    // Both arguments go into one arg call, so a "%2" inside a label is kept as text and not filled
    // in.
    out << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns.join(QLatin1Char(' ')));
  }
  return out;
}

bool IsPlainFileName(const std::string& name) {
  // Tested byte by byte as unsigned: the bytes of non-ASCII UTF-8 characters are 128 or more and
  // pass, where a signed char would make them negative and fail the control test. An empty name
  // passes too.
  for (unsigned char c : name) {
    if (c < 32 || c == 127) return false;
    switch (c) {
      case '"':
      case '*':
      case '/':
      case ':':
      case '<':
      case '>':
      case '?':
      case '\\':
      case '|':
        return false;
      default:
        break;
    }
  }
  return true;
}

}  // namespace colvaro::qt
