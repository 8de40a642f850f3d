#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

namespace colvaro {
namespace {

TEST(TextTest, CodePageRoundTripsEveryByte) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string utf8 = Cp1252ToUtf8(byte);
    EXPECT_EQ(Utf8ToCp1252(utf8), byte) << "byte " << b;
    EXPECT_EQ(b < 0x80, utf8.size() == 1) << "byte " << b;
  }
}

TEST(TextTest, CodePageCharacters) {
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");                                              // euro sign
  EXPECT_EQ(Cp1252ToUtf8("\x9F"), "\xC5\xB8");                                                  // Y with diaeresis
  EXPECT_EQ(Cp1252ToUtf8("\x92"), "\xE2\x80\x99");                                              // right single quote
  EXPECT_EQ(Cp1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");  // unassigned
  EXPECT_EQ(Cp1252ToUtf8("Pr\xE9"
                         "f\xE9rence"),
            "Pr\xC3\xA9"
            "f\xC3\xA9rence");
  EXPECT_EQ(Utf8ToCp1252("Fran\xC3\xA7"
                         "ais \xE2\x82\xAC"),
            "Fran\xE7"
            "ais \x80");
}

struct NarrowCase {
  const char* utf8;
  const char* cp1252;
  const char* latin1;
};

TEST(TextTest, NarrowingHandlesWhatTheByteCannotHold) {
  const NarrowCase cases[] = {
      {"plain", "plain", "plain"},
      {"\xC3\xBF", "\xFF", "\xFF"},                  // U+00FF fits both
      {"\xE2\x82\xAC", "\x80", "?"},                 // euro: code page only
      {"\xC2\x80", "?", "\x80"},                     // U+0080: Latin-1 only
      {"\xC4\x80", "?", "?"},                        // U+0100
      {"\xE4\xB8\xAD\xF0\x9F\x98\x80", "??", "??"},  // CJK and an emoji
      {"a\x80"
       "b",
       "ab", "ab"},                      // stray continuation byte
      {"a\xC3", "a", "a"},               // cut short at the end
      {"\xC3(", "(", "("},               // lead byte without continuation
      {"\xC0\xAF\xE0\x80\xAF", "", ""},  // overlong forms
      {"\xF5\x80\x80\x80", "", ""},      // beyond U+10FFFF
      {"\xED\xA0\x80", "?", "?"},        // a lone surrogate
      {"\xFF\xFE", "", ""},
  };
  for (const NarrowCase& c : cases) {
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
    EXPECT_EQ(Utf8ToLatin1(c.utf8), c.latin1) << c.utf8;
  }
}

TEST(TextTest, Latin1RoundTripsEveryByte) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToLatin1(Latin1ToUtf8(byte)), byte) << "byte " << b;
  }
}

TEST(TextTest, CaseHelpersFoldAsciiOnly) {
  EXPECT_EQ(ToLowerAscii("Color_FG \xC3\x89"), "color_fg \xC3\x89");
  EXPECT_TRUE(EqualsNoCase("MENUTOP", "menutop"));
  EXPECT_TRUE(EqualsNoCase("", ""));
  EXPECT_FALSE(EqualsNoCase("brush", "brush "));
  EXPECT_FALSE(EqualsNoCase("[", "{"));  // 0x5B and 0x7B differ by the case bit but are no letters
}

}  // namespace
}  // namespace colvaro
