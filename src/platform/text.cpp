/*
 * Converts text between UTF-8 and two single-byte encodings, folds ASCII case and parses typed
 * numbers. Both conversions out of UTF-8 run through DecodeUtf8, which hands each code point to a
 * callback that picks one output byte; both conversions into UTF-8 build on AppendUtf8. The
 * functions share only a constant table, so they may be called in any order. None of them reports
 * an error: input that does not fit is dropped, becomes "?" or ends the number.
 */
#include "platform/text.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace colvaro {
namespace {

// The characters of Windows-1252 bytes 0x80..0x9F; the five unassigned bytes
// map to the C1 control of the same value so that they survive a round trip.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

// The range picks the shortest form, and each continuation byte carries six bits: U+20AC gives E2
// 82 AC. The value is not checked, but the callers here pass only single bytes or table entries,
// all below 0x10000.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Calls `emit` with every well-formed character of `utf8`. A byte that does not
// start a complete, shortest-form sequence is dropped and decoding resumes at
// the next byte. Surrogate code points come through as they are (no single-byte
// code page holds them, so they turn into "?").
template <typename Emit>
void DecodeUtf8(std::string_view utf8, Emit emit) {
  std::size_t i = 0;
  const std::size_t n = utf8.size();
  while (i < n) {
    const auto b0 = static_cast<std::uint8_t>(utf8[i]);
    if (b0 < 0x80) {
      emit(static_cast<char32_t>(b0));
      ++i;
      continue;
    }
    // A length still 0 after the tests marks a byte that cannot lead a sequence: 80..BF continue
    // one, C0 and C1 could only start overlong forms, and F5..FF would pass U+10FFFF.
    std::size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2, c = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3, c = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4, c = b0 & 0x07, minimum = 0x10000;
    }
    // The length is tested before the continuation bytes are read, so a sequence cut off by the
    // end of the text fails without reading past it.
    bool ok = length != 0 && i + length <= n;
    for (std::size_t k = 1; ok && k < length; ++k) {
      const auto b = static_cast<std::uint8_t>(utf8[i + k]);
      if ((b & 0xC0) != 0x80) {
        ok = false;
      } else {
        c = (c << 6) | (b & 0x3F);
      }
    }
    // The lead byte alone does not rule out every overlong form: E0 80 AF decodes to 0x2F, below
    // the 0x800 minimum, and is refused. F4 90 80 80 fails the upper bound.
    if (ok && c >= minimum && c <= 0x10FFFF) {
      emit(c);
      i += length;
    } else {
      ++i;  // a stray byte
    }
  }
}

// The inverse of the table by linear search: U+20AC sits at index 0 and gives 0x80. A C1 control
// absent from the table, such as U+0080, becomes "?".
char CodePageByte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t k = 0; k < kCp1252High.size(); ++k) {
    if (kCp1252High[k] == c) return static_cast<char>(0x80 + k);
  }
  return '?';
}

}  // namespace

std::string Cp1252ToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char ch : bytes) {
    const auto b = static_cast<std::uint8_t>(ch);
    if (b < 0x80) {
      out.push_back(ch);
    } else if (b < 0xA0) {
      AppendUtf8(out, kCp1252High[b - 0x80]);
    } else {
      AppendUtf8(out, b);
    }
  }
  return out;
}

std::string Utf8ToCp1252(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  DecodeUtf8(utf8, [&out](char32_t c) { out.push_back(CodePageByte(c)); });
  return out;
}

std::string Utf8ToLatin1(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  // Unlike the code page, U+0080..U+009F keep their value here, while the euro sign becomes "?".
  DecodeUtf8(utf8, [&out](char32_t c) { out.push_back(c <= 0xFF ? static_cast<char>(c) : '?'); });
  return out;
}

std::string Latin1ToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  // The cast comes first because char may be signed: byte E9 would otherwise widen to a huge code
  // point.
  for (char ch : bytes) AppendUtf8(out, static_cast<std::uint8_t>(ch));
  return out;
}

// Bytes from 0x80 up are left alone, so multi-byte UTF-8 characters stay intact.
std::string ToLowerAscii(std::string s) {
  for (char& ch : s) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return s;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The sign goes before the base prefix: "-$1F" gives -31, while "$-1F" stops at once and gives 0,
// as does text without digits.
std::int64_t ParseNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  unsigned base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i < text.size() && text[i] == '%') {
    base = 2;
    ++i;
  }
  std::uint64_t value = 0;  // wraps in 64 bits, as the field keeps only its low bits
  for (; i < text.size(); ++i) {
    const char c = text[i];
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      break;
    }
    // Catches decimal digits too large for binary: "%102" stops at the 2 and gives 2.
    if (digit >= base) break;
    value = value * base + digit;
  }
  // Negating in unsigned arithmetic keeps the wrap defined, even for the lowest 64-bit value.
  if (negative) value = ~value + 1;
  return static_cast<std::int64_t>(value);
}

}  // namespace colvaro
