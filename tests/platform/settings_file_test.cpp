/*
 * Drives SettingsFile from raw bytes to raw bytes: a test puts exact bytes on disk, opens them,
 * selects a group, reads or writes keys, closes, and compares what the file then holds. Reads and
 * writes act on the group selected last, so a SelectGroup comes before them. Changes reach the
 * disk when the object is closed or destroyed, so file contents are compared only after that. The
 * fixture shares one path and one SettingsFile among its helpers, and several tests reopen that
 * object to check that a second pass is stable.
 */
#include "platform/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace colvaro {
namespace {

namespace fs = std::filesystem;

// Every test runs in a fresh folder of its own.
class SettingsFileTest : public ::testing::Test {
 protected:
  // Only the folder is created. The settings file itself does not exist until Put, which the
  // missing-file test relies on.
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("colvaro_settings_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir_);
    path_ = (dir_ / "options.ini").string();
  }
  // The error_code overloads keep a missing file from throwing here. Owner permissions are given
  // back first because one test leaves the file read-only, and some platforms refuse to delete
  // such a file.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  // Binary mode keeps CR and LF exactly as given. The stream closes on return, so the bytes are on
  // disk before a following Open.
  void Put(const std::string& bytes) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  // A missing file gives the same empty string as an empty one, so existence has to be checked
  // separately.
  std::string Get() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Opens `bytes` as a file and selects `group`.
  SettingsFile& OpenWith(const std::string& bytes, const std::string& group,
                         SettingsFile::MarkedText marked = SettingsFile::MarkedText::kCodePage) {
    Put(bytes);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so compiles only in
    // void functions.
    EXPECT_TRUE(file_.Open(path_, marked));
    file_.SelectGroup(group);
    return file_;
  }
  // The file after writing key = value in `group` and closing.
  std::string AfterWrite(const std::string& bytes, const std::string& group, const std::string& key,
                         const std::string& value) {
    // Close has to come between the write and Get, as it is what puts the change on disk.
    OpenWith(bytes, group).WriteString(key, value);
    EXPECT_TRUE(file_.Close());
    return Get();
  }

  fs::path dir_;
  std::string path_;
  SettingsFile file_;
};

TEST_F(SettingsFileTest, OpenFailsForMissingFileOrFolder) {
  SettingsFile file;
  EXPECT_FALSE(file.Open(path_));
  EXPECT_FALSE(file.IsOpen());
  // A folder exists but cannot be read as a file, so it is refused like a missing path.
  EXPECT_FALSE(file.Open(dir_.string()));
  // Reads of a file that is not open give the defaults, writes go nowhere.
  file.SelectGroup("general");
  EXPECT_EQ(file.ReadString("lang", "fr"), "fr");
  EXPECT_EQ(file.ReadInteger("mix", 15), 15);
  file.WriteString("lang", "eng");
  // With nothing open there is nothing to save, which counts as success. The next check shows that
  // the dropped write created no file.
  EXPECT_TRUE(file.Close());
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(SettingsFileTest, OversizedFileIsRefusedAndLeftAlone) {
  // Five header bytes plus 1048576 filler bytes make 1048581, past the size limit even though the
  // text is well formed.
  const std::string big = "[g]\r\n" + std::string(std::size_t{1} << 20, 'x');
  Put(big);
  SettingsFile file;
  EXPECT_FALSE(file.Open(path_));
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(Get(), big);
}

// Random files built from the characters that matter to the text form: a
// rewrite changes no value the program can read, and a second rewrite changes
// no byte.
TEST_F(SettingsFileTest, RewriteKeepsEveryValueAndIsStable) {
  // A lone \xE9 is a letter in Windows-1252 but broken UTF-8, while \xC3\xA9 is valid in both
  // readings, so the pieces tell the two decodings apart.
  const std::vector<std::string> pieces = {"[", "]", "=", ";", " ", "\t",   "\r",       "\n",           "\r\n", "g",
                                           "G", "k", "K", "v", "x", "\xE9", "\xC3\xA9", "\xEF\xBB\xBF", "\x80", "0"};
  const std::vector<std::string> groups = {"g", "x", "", "G]"};
  const std::vector<std::string> keys = {"k", "kv", "v", "", "x", "g"};
  // The fixed seed yields the same 400 files on each run, so a failure can be reproduced.
  std::mt19937 random(20261222);
  for (int round = 0; round < 400; ++round) {
    std::string bytes = random() % 4 == 0 ? "\xEF\xBB\xBF" : "";
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) bytes += pieces[random() % pieces.size()];

    // Collects 4 x 6 = 24 values. The default contains '<', which no piece supplies, so a missing
    // key cannot be mistaken for a stored value. The selection is left on the last group, hence
    // the SelectGroup that follows each use.
    auto readAll = [&](SettingsFile& file) {
      std::vector<std::string> values;
      for (const std::string& group : groups) {
        file.SelectGroup(group);
        for (const std::string& key : keys) values.push_back(file.ReadString(key, "<none>"));
      }
      return values;
    };
    Put(bytes);
    ASSERT_TRUE(file_.Open(path_));
    const std::vector<std::string> before = readAll(file_);
    // No piece contains the letter p, so this group cannot be in the random file. Writing to it
    // forces a rewrite without touching a compared value.
    file_.SelectGroup("probe");
    file_.WriteInteger("n", 1);
    ASSERT_TRUE(file_.Close());
    const std::string once = Get();

    ASSERT_TRUE(file_.Open(path_));
    EXPECT_EQ(readAll(file_), before) << "file: " << ::testing::PrintToString(bytes);
    file_.SelectGroup("probe");
    EXPECT_EQ(file_.ReadInteger("n", 0), 1);
    // Stores the value already there, so the text must come out byte for byte as after the first
    // rewrite.
    file_.WriteInteger("n", 1);
    ASSERT_TRUE(file_.Close());
    EXPECT_EQ(Get(), once) << "file: " << ::testing::PrintToString(bytes);
  }
}

// Bytes in memory read and write as the same bytes in a file do; Close writes
// no file for them.
TEST_F(SettingsFileTest, TextInMemoryReadsAndWritesAsTheFileWould) {
  const std::string bytes = "\xEF\xBB\xBF; c\r\n[Brush]\nsize = 42\r\n\r\nname = \xC3\xA9\n[other]\nx=1";
  Put(bytes);
  SettingsFile onDisk, inMemory;
  ASSERT_TRUE(onDisk.Open(path_));
  ASSERT_TRUE(inMemory.OpenText(bytes));
  // Identical steps on both objects. The group and "Size" are spelt in another case than in the
  // text, so lookup without regard to case is covered for both sources.
  for (SettingsFile* f : {&onDisk, &inMemory}) {
    f->SelectGroup("brush");
    EXPECT_EQ(f->ReadInteger("Size", 0), 42);
    EXPECT_EQ(f->ReadString("name", ""), "\xC3\xA9");
    f->WriteInteger("size", 43);
    f->SelectGroup("new");
    f->WriteString("k", "v");
  }
  // Compared before either object is closed, since Text is empty after Close, as checked below for
  // the one in memory.
  EXPECT_EQ(inMemory.Text(), onDisk.Text());
  ASSERT_TRUE(onDisk.Close());
  EXPECT_EQ(Get(), inMemory.Text());
  // The folder holds one file, so the iterator's first entry is that file. Its unchanged time and
  // the entry count of 1 show that closing the in-memory text wrote nothing.
  const auto before = fs::directory_iterator(dir_)->last_write_time();
  EXPECT_TRUE(inMemory.Close());
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  EXPECT_EQ(fs::directory_iterator(dir_)->last_write_time(), before);
  EXPECT_EQ(inMemory.Text(), "");
  // 1048577 bytes, one more than 1 MiB, is refused for text in memory too.
  EXPECT_FALSE(inMemory.OpenText(std::string((1 << 20) + 1, 'x')));
}

struct ReadCase {
  const char* name;
  std::string bytes;
  std::string group;
  std::string key;
  std::string expected;  // "<default>" when the default must come back
};
// GoogleTest finds this by argument-dependent lookup and shows the case name instead of dumping
// the struct's bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// Joins the temporary-folder helpers with GetParam, so each case gets a fresh folder.
class SettingsReadText : public SettingsFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsReadText, FindsTheValue) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(OpenWith(c.bytes, c.group).ReadString(c.key, "<default>"), c.expected);
}

// Unmarked bytes are read as Windows-1252, so \x80 comes back as the euro's \xE2\x82\xAC. Marked
// text is UTF-8 narrowed through the code page, so a CJK character comes back as '?'. A second
// group of the same name is not merged: b under [G] stays unfound. One literal is split before "b"
// because a hex escape would swallow it as another digit. The case names become test names, so
// they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsReadText,
    ::testing::Values(
        ReadCase{"Plain", "[general]\r\nlang = fr\r\n", "general", "lang", "fr"},
        ReadCase{"KeyInCapitals", "[general]\r\nCOLOR_FG = 5\r\n", "general", "Color_FG", "5"},
        ReadCase{"GroupInCapitalsAndTail", "[Brush] anything\r\nsize = 9\r\n", "brush", "size", "9"},
        ReadCase{"GroupNameNotTrimmed", "[ brush ]\r\nsize = 9\r\n", "brush", "size", "<default>"},
        ReadCase{"GroupWithoutBracket", "[brush\r\nsize = 9\r\n", "brush", "size", "9"},
        ReadCase{"KeyBeforeFirstHeaderIsInNoGroup", "lang = x\r\n[general]\r\n", "general", "lang", "<default>"},
        ReadCase{"OnlyTheSelectedGroup", "[general]\r\nsize = 1\r\n[brush]\r\n", "brush", "size", "<default>"},
        ReadCase{"MissingGroup", "[general]\r\nlang = fr\r\n", "brush", "lang", "<default>"},
        ReadCase{"FirstGroupOfTheName", "[g]\r\na = 1\r\n[G]\r\na = 2\r\nb = 3\r\n", "g", "b", "<default>"},
        ReadCase{"FirstMatchingKey", "[g]\r\nKey = 1\r\nkey = 2\r\n", "g", "KEY", "1"},
        ReadCase{"BlanksAroundKeyAndValue", "[g]\r\n \t key \t=  \t two  words \t \r\n", "g", "key", "two  words"},
        ReadCase{"EmptyValue", "[g]\r\nkey =\r\n", "g", "key", ""},
        ReadCase{"SecondEqualsBelongsToValue", "[g]\r\na = b = c\r\n", "g", "a", "b = c"},
        ReadCase{"LineWithoutEquals", "[g]\r\nflag\r\n", "g", "flag", ""},
        ReadCase{"CommentIsNoKey", "[g]\r\n;a = 1\r\n", "g", ";a", "<default>"},
        ReadCase{"IndentedHeader", "  \t[g]\r\n\ta=1\r\n", "g", "a", "1"},
        ReadCase{"LfOnly", "[g]\nx = 1\ny = 2\n", "g", "y", "2"},
        ReadCase{"CrOnly", "[g]\rx = 1\ry = 2\r", "g", "y", "2"},
        ReadCase{"MixedEndsAndBlankLines", "\r\n\n[g]\r\r\n\n  \t \nx = 1\n\ry = 2", "g", "y", "2"},
        ReadCase{"CodePageBytes", "[g]\r\nname = pr\xE9 \x80\r\n", "g", "name", "pr\xC3\xA9 \xE2\x82\xAC"},
        ReadCase{"MarkedUtf8", "\xEF\xBB\xBF[g]\r\nname = pr\xC3\xA9 \xE2\x82\xAC\r\n", "g", "name",
                 "pr\xC3\xA9 \xE2\x82\xAC"},
        ReadCase{"MarkedPastCodePage", "\xEF\xBB\xBF[g]\r\nname = \xE4\xB8\xAD!\r\n", "g", "name", "?!"},
        ReadCase{"MarkedStrayBytesDropped",
                 "\xEF\xBB\xBF[g]\r\nname = a\xFF\x80"
                 "b\r\n",
                 "g", "name", "ab"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsFileTest, MarkedFileThroughLatin1) {
  SettingsFile& file = OpenWith("\xEF\xBB\xBF[g]\r\nname = \xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xC3\xBF\r\n", "g",
                                SettingsFile::MarkedText::kLatin1);
  // Latin-1 has no euro sign, hence '?', but it does hold U+00FF, its last character.
  EXPECT_EQ(file.ReadString("name", ""), "\xC3\xA9t\xC3\xA9 ? \xC3\xBF");
}

TEST_F(SettingsFileTest, ReadsIntegers) {
  SettingsFile& file = OpenWith(
      "[g]\r\nplain = 300\r\nneg = -12x\r\nplus = +7\r\nword = abc\r\nempty =\r\nspaced = - 5\r\n"
      "blank =   42 \r\nhuge = 99999999999999999999\r\n",
      "g");
  EXPECT_EQ(file.ReadInteger("plain", 1), 300);
  EXPECT_EQ(file.ReadInteger("neg", 1), -12);
  EXPECT_EQ(file.ReadInteger("plus", 1), 7);
  // A present key without leading digits gives 0, not the default. The default is for an absent
  // key, as with "absent" below.
  EXPECT_EQ(file.ReadInteger("word", 1), 0);
  EXPECT_EQ(file.ReadInteger("empty", 1), 0);
  EXPECT_EQ(file.ReadInteger("spaced", 1), 0);
  EXPECT_EQ(file.ReadInteger("blank", 1), 42);
  EXPECT_EQ(file.ReadInteger("absent", 15), 15);
  // Too long for 64 bits: the low bits, like every narrower field.
  EXPECT_EQ(static_cast<std::uint64_t>(file.ReadInteger("huge", 0)), 7766279631452241919u);
}

// Unlike ReadInteger, the whole value must be a number that fits 64 signed bits: "12x" and one
// past either limit give no value instead of a prefix or wrapped bits.
TEST_F(SettingsFileTest, ReadsWholeIntegersOnly) {
  struct Case {
    const char* value;
    std::optional<std::int64_t> want;
  };
  const std::vector<Case> cases = {
      {"300", 300},
      {"  -12 ", -12},
      {"+7", 7},
      {"0", 0},
      {"9223372036854775807", INT64_C(9223372036854775807)},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"abc", std::nullopt},
      {"1GiB", std::nullopt},
      {"1e3", std::nullopt},
      {"12x", std::nullopt},
      {"- 5", std::nullopt},
      {"+", std::nullopt},
      {"", std::nullopt},
      {"1 2", std::nullopt},
  };
  for (const Case& c : cases) {
    SettingsFile& file = OpenWith(std::string("[g]\r\nkey = ") + c.value + "\r\n", "g");
    // Both an unreadable value and an absent key read as nullopt, so HasKey is what tells them
    // apart.
    EXPECT_TRUE(file.HasKey("KEY"));
    EXPECT_EQ(file.ReadWholeInteger("key"), c.want) << "value \"" << c.value << "\"";
    EXPECT_FALSE(file.HasKey("absent"));
    EXPECT_EQ(file.ReadWholeInteger("absent"), std::nullopt);
    // The next round overwrites the file and opens it with the same object.
    file.Close();
  }
}

TEST_F(SettingsFileTest, WritingReplacesInPlaceAndRespellsTheKey) {
  EXPECT_EQ(AfterWrite("[general]\r\nCOLOR_FG   =   5  \r\n; note\r\nother = 1\r\n", "general", "Color_FG", "7"),
            "[general]\r\nColor_FG = 7\r\n; note\r\nother = 1\r\n");
}

TEST_F(SettingsFileTest, NewKeyGoesAfterTheLastLineOfItsGroup) {
  // "A" finds [a], and the new line lands below the closing comment but above [b].
  EXPECT_EQ(AfterWrite("[a]\r\nx = 1\r\n; end of a\r\n[b]\r\ny = 2\r\n", "A", "z", "3"),
            "[a]\r\nx = 1\r\n; end of a\r\nz = 3\r\n[b]\r\ny = 2\r\n");
  EXPECT_EQ(AfterWrite("[a]\r\nx = 1\r\n", "a", "z", "3"), "[a]\r\nx = 1\r\nz = 3\r\n");
}

TEST_F(SettingsFileTest, NewGroupGoesAtTheEnd) {
  EXPECT_EQ(AfterWrite("top = 1\r\n[a]\r\nx = 1\r\n", "brush", "size", "9"),
            "top = 1\r\n[a]\r\nx = 1\r\n[brush]\r\nsize = 9\r\n");
  EXPECT_EQ(AfterWrite("", "general", "lang", "fr"), "[general]\r\nlang = fr\r\n");
}

TEST_F(SettingsFileTest, RewriteNormalisesEveryLine) {
  // Blank lines go, comments get "; ", keys get " = ", headers lose their tail,
  // every line ends CR LF; keys before the first header stay where they are.
  const std::string before =
      "  stray=1\n\n;plain\n;  two spaces\n;\n  [Brush] tail\r\n\r\n\tsize=3   \rname\n[other]\nk = v";
  // Writing k triggers the rewrite of the untouched lines too. Blanks after a value survive, as in
  // "size = 3   ", while "name" without an equals sign gains one. A comment's first blank counts
  // as the separator, so two blanks stay two.
  EXPECT_EQ(AfterWrite(before, "other", "k", "w"),
            "stray = 1\r\n; plain\r\n;  two spaces\r\n; \r\n[Brush]\r\nsize = 3   \r\nname = \r\n[other]\r\nk = w\r\n");
}

TEST_F(SettingsFileTest, UnmarkedFileIsNotRewrittenAsMarked) {
  // The first line of this Windows-1252 file starts with the bytes of the mark.
  EXPECT_EQ(AfterWrite("\n\xEF\xBB\xBFk=1\n", "g", "n", "2"), "\r\n\xEF\xBB\xBFk = 1\r\n[g]\r\nn = 2\r\n");
  ASSERT_TRUE(file_.Open(path_));
  file_.SelectGroup("g");
  file_.WriteString("n", "3");
  EXPECT_TRUE(file_.Close());
  EXPECT_EQ(Get(), "\r\n\xEF\xBB\xBFk = 1\r\n[g]\r\nn = 3\r\n");
}

TEST_F(SettingsFileTest, WrittenTextStaysOnOneLine) {
  // Line breaks are removed, not replaced by blanks. Left in, the rest of the value would be read
  // back as lines of its own.
  EXPECT_EQ(AfterWrite("[g]\r\n", "g", "k", "a\r\nb\rc\nd"), "[g]\r\nk = abcd\r\n");
}

TEST_F(SettingsFileTest, IntegersAreWrittenInSignedDecimal) {
  OpenWith("[g]\r\n", "g");
  file_.WriteInteger("a", -42);
  // 2^32 - 1 must not come out as -1, which a 32-bit signed conversion would give.
  file_.WriteInteger("b", 4294967295);
  file_.WriteInteger("c", 0);
  EXPECT_TRUE(file_.Close());
  EXPECT_EQ(Get(), "[g]\r\na = -42\r\nb = 4294967295\r\nc = 0\r\n");
}

TEST_F(SettingsFileTest, CodePageFileIsWrittenInTheCodePage) {
  // The three-byte CJK character has no place in the code page and becomes a single '?'.
  EXPECT_EQ(AfterWrite("[g]\r\nold = caf\xE9\r\n", "g", "new",
                       "Pr\xC3\xA9"
                       "f\xC3\xA9rence \xE4\xB8\xAD"),
            "[g]\r\nold = caf\xE9\r\nnew = Pr\xE9"
            "f\xE9rence ?\r\n");
}

TEST_F(SettingsFileTest, MarkedFileRoundTrip) {
  // The mark is followed by an empty first line; the rest stays UTF-8, and the
  // text the program writes goes through the code page as its reads do.
  const std::string before = "\xEF\xBB\xBF[g]\nname = caf\xC3\xA9 \xE2\x82\xAC\n; \xC3\xBC\n";
  EXPECT_EQ(AfterWrite(before, "g", "dir", "pinceau \xC3\xA9 \xE4\xB8\xAD"),
            "\xEF\xBB\xBF\r\n[g]\r\nname = caf\xC3\xA9 \xE2\x82\xAC\r\n; \xC3\xBC\r\ndir = pinceau \xC3\xA9 ?\r\n");
  // Read again: the empty first line is no line at all.
  ASSERT_TRUE(file_.Open(path_));
  file_.SelectGroup("g");
  EXPECT_EQ(file_.ReadString("dir", ""), "pinceau \xC3\xA9 ?");
  EXPECT_EQ(file_.ReadString("name", ""), "caf\xC3\xA9 \xE2\x82\xAC");
  file_.WriteString("name", "x");
  EXPECT_TRUE(file_.Close());
  // The empty line after the mark is not doubled by the second rewrite, and the euro sign goes
  // only because its value was replaced.
  EXPECT_EQ(Get(), "\xEF\xBB\xBF\r\n[g]\r\nname = x\r\n; \xC3\xBC\r\ndir = pinceau \xC3\xA9 ?\r\n");
}

TEST_F(SettingsFileTest, NothingWrittenLeavesTheFileUntouched) {
  // A rewrite would normalise nearly every line of this text, so unchanged bytes show that none
  // took place.
  const std::string odd = "\n\n;x\n  [A] tail\r\nk=v\r\r\n";
  Put(odd);
  // Set back a day, so that a write during the test would show even where file times are coarse.
  const auto old = fs::last_write_time(path_) - std::chrono::hours(24);
  fs::last_write_time(path_, old);
  {
    SettingsFile file;
    ASSERT_TRUE(file.Open(path_));
    file.SelectGroup("a");
    EXPECT_EQ(file.ReadString("k", ""), "v");
    EXPECT_TRUE(file.Close());
  }
  {
    SettingsFile file;
    ASSERT_TRUE(file.Open(path_));
  }  // closed by its destructor
  EXPECT_EQ(Get(), odd);
  EXPECT_EQ(fs::last_write_time(path_), old);
}

TEST_F(SettingsFileTest, DestructorWritesBack) {
  Put("[g]\r\n");
  {
    SettingsFile file;
    ASSERT_TRUE(file.Open(path_));
    file.SelectGroup("g");
    file.WriteInteger("k", 1);
  }
  // The object's scope has ended, so its destructor has already saved the change.
  EXPECT_EQ(Get(), "[g]\r\nk = 1\r\n");
}

TEST_F(SettingsFileTest, ReadOnlyFileIsReadAndLeftAsItWas) {
  const std::string before = "[g]\nk=5\n\n";
  Put(before);
  const auto old = fs::last_write_time(path_) - std::chrono::hours(24);
  fs::last_write_time(path_, old);
  // Permissions are dropped last because Put needs to write to the file.
  fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  SettingsFile file;
  ASSERT_TRUE(file.Open(path_));
  file.SelectGroup("g");
  EXPECT_EQ(file.ReadInteger("k", 0), 5);
  file.WriteInteger("k", 6);
  // The write itself was accepted in memory. The failure to save is reported only here, and the
  // bytes, time and mode must all be as before.
  EXPECT_FALSE(file.Close());
  EXPECT_EQ(Get(), before);
  EXPECT_EQ(fs::last_write_time(path_), old);
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(SettingsFileTest, RewriteKeepsPermissionBitsAndLeavesNoStrayFiles) {
  Put("[g]\r\n");
  // The file must already exist for its mode to be set. Put inside AfterWrite truncates it in
  // place, so this mode is still there when Close rewrites.
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(AfterWrite("[g]\r\n", "g", "k", "1"), "[g]\r\nk = 1\r\n");
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++count;
  // Only the settings file may remain, with no helper file left beside it.
  EXPECT_EQ(count, 1);
}

TEST_F(SettingsFileTest, ProgramPathWithBackslashesAndOtherCase) {
  fs::create_directories(dir_ / "txt" / "lang");
  {
    std::ofstream out(dir_ / "txt" / "lang" / "fr.ini", std::ios::binary);
    out << "[menutop]\r\n0 = Fichier\r\n";
  }
  const fs::path cwd = fs::current_path();
  // The relative path resolves only from inside the test folder. The old working directory is
  // restored before the ASSERT, which would otherwise return early and leave the process in a
  // folder about to be deleted.
  fs::current_path(dir_);
  SettingsFile file;
  // Backslashes must act as separators, and TXT and FR.ini must match txt and fr.ini even where
  // file names are case-sensitive.
  const bool opened = file.Open("TXT\\lang\\FR.ini");
  fs::current_path(cwd);
  ASSERT_TRUE(opened);
  file.SelectGroup("MENUTOP");
  EXPECT_EQ(file.ReadString("0", ""), "Fichier");
}

}  // namespace
}  // namespace colvaro
