// Text conversions. Text inside the program is UTF-8; files use the 8-bit
// Windows-1252 code page.
#pragma once

#include <cstdint>
#include <string>

namespace colvaro {

// Windows-1252 bytes to UTF-8 (the five bytes the code page leaves unassigned
// become the C1 control of the same value).
std::string Cp1252ToUtf8(const std::string& bytes);
// UTF-8 to Windows-1252; a character the code page cannot hold becomes "?",
// stray bytes that start no character are dropped.
std::string Utf8ToCp1252(const std::string& utf8);
// UTF-8 to ISO 8859-1 single bytes: up to U+00FF the byte of the same value,
// anything else "?", stray bytes dropped (the language files' BOM rule).
std::string Utf8ToLatin1(const std::string& utf8);
// ISO 8859-1 single bytes to UTF-8 (every byte the character of the same value).
std::string Latin1ToUtf8(const std::string& bytes);

std::string ToLowerAscii(std::string s);
bool EqualsNoCase(const std::string& a, const std::string& b);  // ASCII letters fold; other bytes compare as they are

// The numeric prompts' parser: blanks, a sign, "$" hex, "%" binary or decimal
// digits, up to the first other character; wraps in 64 bits.
std::int64_t ParseNumber(const std::string& text);

}  // namespace colvaro
