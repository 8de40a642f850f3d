/*
 * Checks how options.ini is read into the global state and the current document, and how both go
 * back to the file. The fixture moves the process into a fresh folder, so the relative name used
 * by Put and Get points at the test's own file. Tests put raw bytes there, run ReadOptions and
 * WriteOptions, together or apart, and compare the state and the exact bytes. Message boxes land
 * in a fake toolkit, whose request list shows whether a failure was reported. The state belongs to
 * the process, so it is reset before and after each test.
 */
#include "app/options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "document/workspace.h"
#include "support/fake_toolkit.h"
#include "support/small_disk.h"

namespace colvaro {
namespace {

namespace fs = std::filesystem;
using testing::FakeToolkit;

// A fresh working folder, the start values, and a toolkit that records the boxes.
class OptionsTest : public ::testing::Test {
 protected:
  // The old working folder is saved before the move, for TearDown to return to. The raw pointer is
  // taken before the toolkit is moved away, since the unique_ptr is empty afterwards.
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("colvaro_options_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir_);
    cwd_ = fs::current_path();
    fs::current_path(dir_);
    auto toolkit = std::make_unique<FakeToolkit>();
    tk_ = toolkit.get();
    InstallToolkit(std::move(toolkit));
    ResetGlobalState();
  }
  // Leaves the folder before deleting it. The error_code overloads keep a missing options.ini from
  // throwing, and the owner's rights are given back because some tests take them away.
  void TearDown() override {
    InstallToolkit(nullptr);
    fs::current_path(cwd_);
    std::error_code ec;
    fs::permissions(dir_ / "options.ini", fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
    ResetGlobalState();
  }

  // Binary mode keeps line ends as given, which matters as tests tell \n from \r\n. The temporary
  // stream closes at the end of the statement, so the bytes are in the file before the next call.
  static void Put(const std::string& bytes) { std::ofstream("options.ini", std::ios::binary) << bytes; }
  // Returns the raw bytes; a file that cannot be opened gives an empty string.
  static std::string Get() {
    std::ifstream in("options.ini", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // What start-up does: read, then write back at once.
  static void StartUp() {
    ReadOptions();
    WriteOptions();
  }

  fs::path dir_, cwd_;
  // Not owned: the installed toolkit belongs to whoever InstallToolkit handed it to.
  FakeToolkit* tk_ = nullptr;
};

TEST_F(OptionsTest, EmptyFileIsFilledWithTheDefaults) {
  Put("");
  StartUp();
  EXPECT_TRUE(tk_->requests.empty());
  // Pins the order of sections and keys as well as the values. There is no doc_w or doc_h line,
  // although the document has a size.
  EXPECT_EQ(Get(),
            "[general]\r\n"
            "lang = fr\r\n"
            "version = 0.156\r\n"
            "Color_FG = 0\r\n"
            "Color_BG = 16777215\r\n"
            "[brush]\r\n"
            "brush_directory = brush\\quillmor\r\n"
            "brush = 1\r\n"
            "space = 0\r\n"
            "size = 1\r\n"
            "sizeW = 100\r\n"
            "sizeH = 100\r\n"
            "transparence = 255\r\n"
            "tool = 1\r\n"
            "size_mini = 50\r\n"
            "viscosity = 1\r\n"
            "mix_ok = 1\r\n"
            "mix = 15\r\n");
  const GlobalState& g = G();
  EXPECT_EQ(g.mixRate, 15);
  // The factor is the rate in hundredths: 15 gives 0.15.
  EXPECT_EQ(g.mixFactor, 0.15f);
  EXPECT_EQ(g.brushSize, 1);
  EXPECT_EQ(g.brushIndex, 1);
  EXPECT_EQ(CurrentDocument().width, 2000);
  EXPECT_EQ(CurrentDocument().height, 2000);
  EXPECT_EQ(g.sizeMinPercent, 50);
  // Fields the file does not hold keep their start values.
  EXPECT_EQ(g.brushListDirectory, "brush\\quillmor");
  EXPECT_EQ(g.previewSize, 50);
}

TEST_F(OptionsTest, HandWrittenFileIsReadAndNormalised) {
  // Mixes what a person may type: keys in other cases, missing spaces around the equals sign,
  // blank lines, an unknown key, text after a section's bracket, a word where a number belongs and
  // numbers too large for their field.
  Put("; Colvaro settings\n"
      "[General]\n"
      "  LANG = eng\n"
      "unknown = keep me\n"
      "\n"
      "COLOR_FG=255\n"
      "doc_w = 800\n"
      "doc_h = 600\n"
      ";brush part\n"
      "\n"
      "[Brush] old\n"
      "Transparence = 300\n"
      "mix = abc\n"
      "mix_ok = 0\n"
      "extra=1\n"
      "size = 70000\n");
  ReadOptions();
  const GlobalState& g = G();
  EXPECT_EQ(g.languageCode, "eng");
  EXPECT_EQ(g.colorFG, 255u);
  // Color_BG is not in the file, so it takes the default for an absent key.
  EXPECT_EQ(g.colorBG, 16777215u);
  EXPECT_EQ(CurrentDocument().width, 800);
  EXPECT_EQ(CurrentDocument().height, 600);
  EXPECT_EQ(g.brushAlpha, 44);  // the low 8 bits of 300
  // A value that is no number reads as 0, not as the default 15 that an absent mix gets.
  EXPECT_EQ(g.mixRate, 0);
  EXPECT_EQ(g.mixFactor, 0.0f);
  EXPECT_EQ(g.mixEnabled, 0);
  EXPECT_EQ(g.brushSize, 4464);  // the low 16 bits of 70000
  EXPECT_EQ(g.brushDirectory, "brush\\quillmor");

  WriteOptions();
  EXPECT_TRUE(tk_->requests.empty());
  // Lines keep their place and known keys get their usual spelling, while unknown keys and section
  // names stay as typed. Blank lines and the text after the bracket go. Absent keys are added at
  // the end of their section, so version follows the comment that closes [General].
  EXPECT_EQ(Get(),
            "; Colvaro settings\r\n"
            "[General]\r\n"
            "lang = eng\r\n"
            "unknown = keep me\r\n"
            "Color_FG = 255\r\n"
            "doc_w = 800\r\n"
            "doc_h = 600\r\n"
            "; brush part\r\n"
            "version = 0.156\r\n"
            "Color_BG = 16777215\r\n"
            "[Brush]\r\n"
            "transparence = 44\r\n"
            "mix = 0\r\n"
            "mix_ok = 0\r\n"
            "extra = 1\r\n"
            "size = 4464\r\n"
            "brush_directory = brush\\quillmor\r\n"
            "brush = 1\r\n"
            "space = 0\r\n"
            "sizeW = 100\r\n"
            "sizeH = 100\r\n"
            "tool = 1\r\n"
            "size_mini = 50\r\n"
            "viscosity = 1\r\n");
}

// The options.ini that comes with the program is already in the written form.
TEST_F(OptionsTest, ShippedFileComesBackUnchanged) {
  // The source folder must be an absolute path, since SetUp has already changed the working
  // folder.
  std::ifstream in(fs::path(COLVARO_SOURCE_DIR) / "data" / "options.ini", std::ios::binary);
  const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Stops here if the file could not be read; otherwise the test would go on with an empty
  // options.ini.
  ASSERT_FALSE(shipped.empty());
  Put(shipped);
  StartUp();
  EXPECT_TRUE(tk_->requests.empty());
  EXPECT_EQ(Get(), shipped);
  // The default language is fr, so eng proves that the value came from the file.
  EXPECT_EQ(G().languageCode, "eng");
  EXPECT_EQ(G().brushDirectory, "brush\\quillmor");
}

TEST_F(OptionsTest, IntegersKeepTheLowBitsOfTheirField) {
  // Values are cut to the field's width, not clamped. In 16 bits 65537 gives 1, 32768 gives -32768
  // and -70000 gives -4464; in 8 signed bits 200 gives -56, 255 gives -1 and -129 gives 127. The
  // mix is 2^32 + 15 and gives 15, so digits beyond 32 bits must not saturate.
  Put("[general]\r\nColor_FG = -1\r\nColor_BG = 4311744512\r\ndoc_w = 65537\r\ndoc_h = -3\r\n"
      "[brush]\r\nbrush = 32768\r\ntool = 257\r\nsize_mini = 200\r\nviscosity = -70000\r\n"
      "mix = 4294967311\r\nsizeW = 255\r\nsizeH = -129\r\n");
  ReadOptions();
  const GlobalState& g = G();
  EXPECT_EQ(g.colorFG, 0xFFFFFFFFu);
  EXPECT_EQ(g.colorBG, 16777216u);  // 2^32 + 2^24 keeps 2^24
  EXPECT_EQ(CurrentDocument().width, 1);
  EXPECT_EQ(CurrentDocument().height, -3);
  EXPECT_EQ(g.brushIndex, -32768);
  EXPECT_EQ(g.tool, Tool::kBrush);
  EXPECT_EQ(g.sizeMinPercent, -56);
  EXPECT_EQ(g.viscosity, -4464);
  EXPECT_EQ(g.mixRate, 15);
  EXPECT_EQ(g.mixFactor, 0.15f);
  EXPECT_EQ(g.brushWidthPercent, -1);
  EXPECT_EQ(g.brushHeightPercent, 127);
}

TEST_F(OptionsTest, WritesWhatTheRunChanged) {
  Put("[general]\r\n[brush]\r\nmix_ok = 0\r\n");
  // Fills in the absent keys first, so the later write has to replace existing lines.
  StartUp();
  EXPECT_EQ(G().mixEnabled, 0);
  GlobalState& g = G();
  g.languageCode = "eng";
  // Red sits in the low byte: 1 + 2 * 256 + 3 * 65536 = 197121.
  g.colorFG = RGB(1, 2, 3);
  g.brushDirectory = "brush\\brushAnim1";
  g.brushIndex = -2;
  g.mixRate = 40;
  g.mixEnabled = 1;
  CurrentDocument().width = 123;  // never written
  WriteOptions();
  const std::string text = Get();
  EXPECT_NE(text.find("lang = eng\r\n"), std::string::npos);
  EXPECT_NE(text.find("Color_FG = 197121\r\n"), std::string::npos);
  EXPECT_NE(text.find("brush_directory = brush\\brushAnim1\r\n"), std::string::npos);
  EXPECT_NE(text.find("brush = -2\r\n"), std::string::npos);
  EXPECT_NE(text.find("mix_ok = 1\r\n"), std::string::npos);
  EXPECT_NE(text.find("mix = 40\r\n"), std::string::npos);
  EXPECT_EQ(text.find("doc_"), std::string::npos);
}

// The dab spacing: read as its value, 0 when absent, written as it is.
TEST_F(OptionsTest, SpaceIsReadAndWrittenAsItsValue) {
  Put("[brush]\r\nspace = 25\r\n");
  StartUp();
  EXPECT_EQ(G().brushSpace, 25);
  EXPECT_NE(Get().find("space = 25\r\n"), std::string::npos);
  // 400 does not fit in 8 bits, so this also shows that the spacing is held in a wider field.
  G().brushSpace = 400;
  WriteOptions();
  EXPECT_NE(Get().find("space = 400\r\n"), std::string::npos);
  Put("[brush]\r\nsize = 3\r\n");
  // Drops the 400 left from the step above, as a new run would, so the 0 below comes from reading
  // a file without the key.
  ResetGlobalState();
  StartUp();
  EXPECT_EQ(G().brushSpace, 0);
  EXPECT_NE(Get().find("space = 0\r\n"), std::string::npos);
}

TEST_F(OptionsTest, DocumentSizeIsOnlyRead) {
  Put("[general]\r\ndoc_w = 800\r\ndoc_h = 600\r\n");
  ReadOptions();
  // The file must still say 800 after this: the writer keeps the doc_ lines as they were read.
  CurrentDocument().width = 1000;
  WriteOptions();
  const std::string text = Get();
  // Searching backwards from position 0 can only match at the start, so this is a prefix test. The
  // new lang line comes after the lines already there.
  EXPECT_EQ(text.rfind("[general]\r\ndoc_w = 800\r\ndoc_h = 600\r\nlang = fr\r\n", 0), 0u) << text;
  // Looks for a second doc_w past the first one; finding none shows that the key was not added
  // again.
  EXPECT_EQ(text.find("doc_w", text.find("doc_w") + 1), std::string::npos);
}

TEST_F(OptionsTest, MissingFileIsReportedAndNeverCreated) {
  // Reading and writing each report the missing file, which makes two boxes in that order.
  StartUp();
  // No settings name a language: the boxes speak English.
  ASSERT_EQ(tk_->requests.size(), 2u);
  EXPECT_EQ(tk_->requests[0].title, "Error");
  EXPECT_EQ(tk_->requests[0].text, "Cannot load the preferences file");
  EXPECT_EQ(tk_->requests[0].icon, MessageIcon::kError);
  EXPECT_EQ(tk_->requests[1].title, "Error");
  EXPECT_EQ(tk_->requests[1].text, "Cannot save the preferences file");
  EXPECT_EQ(tk_->requests[1].icon, MessageIcon::kError);
  EXPECT_FALSE(fs::exists("options.ini"));
  // The start values stand.
  const GlobalState& g = G();
  EXPECT_EQ(g.languageCode, "");
  // These differ from the defaults for absent keys: without a file the background is 0 and the
  // brush size 300, while an empty file gives 16777215 and 1.
  EXPECT_EQ(g.colorFG, 0u);
  EXPECT_EQ(g.colorBG, 0u);
  EXPECT_EQ(g.tool, Tool::kCircleEraser);
  EXPECT_EQ(g.brushSize, 300);
  EXPECT_EQ(g.brushIndex, 4);
  EXPECT_EQ(g.mixRate, 0);
  EXPECT_EQ(CurrentDocument().width, 2000);
  WriteOptions();  // the end of the run
  EXPECT_EQ(tk_->requests.size(), 3u);
  EXPECT_FALSE(fs::exists("options.ini"));
}

TEST_F(OptionsTest, ReadOnlyFileIsReadAndLeftAlone) {
  const std::string before = "[general]\nlang = eng\n\n[brush]\nsize = 42\n";
  Put(before);
  // Sets the time two days back, so that even a rewrite with the same bytes would show in it.
  const auto old = fs::last_write_time("options.ini") - std::chrono::hours(48);
  fs::last_write_time("options.ini", old);
  fs::permissions("options.ini", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  StartUp();
  WriteOptions();
  EXPECT_TRUE(tk_->requests.empty());
  EXPECT_EQ(G().languageCode, "eng");
  EXPECT_EQ(G().brushSize, 42);
  // The text has bare \n line ends and lacks most keys, so a rewrite would change it.
  EXPECT_EQ(Get(), before);
  EXPECT_EQ(fs::last_write_time("options.ini"), old);
}

// A rewrite at the end of the run that fails where the file is not read-only
// (here a folder the process may not write, as on a read-only mount) is
// reported once, with why; a read-only file is still left alone without a word.
TEST_F(OptionsTest, AFailedWriteAtExitIsReported) {
  Put("[general]\nlang = eng\n");
  ReadOptions();
  G().brushSize = 77;
  // Gives its verdict as a bool because it may run in a child process, where a failed EXPECT would
  // not reach the parent; only the exit code does.
  const auto attempt = [this] {
    WriteSettingsAtExit();
    return tk_->requests.size() == 1 && tk_->requests[0].title == "Error" &&
           tk_->requests[0].text == "Cannot save the preferences file\n(Permission denied)" &&
           tk_->requests[0].icon == MessageIcon::kError;
  };
  if (::geteuid() == 0) {  // root writes anywhere: the write runs in a child that has given that up
    // In this style the child starts the test program again and runs this test from its beginning,
    // SetUp included, before it gives up root.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The group goes first: once the user is no longer root, the process may not change its group.
    // The exit code is 0 only if both calls and the attempt succeed.
    EXPECT_EXIT(std::_Exit(::setgid(65534) == 0 && ::setuid(65534) == 0 && attempt() ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
  } else {
    // Only the folder loses its write bit; options.ini keeps its own, so this is not the read-only
    // file case that passes in silence.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_TRUE(attempt());
    // Write access must come back, or TearDown could not delete what is in the folder.
    fs::permissions(dir_, fs::perms::owner_all);
  }
  EXPECT_EQ(Get(), "[general]\nlang = eng\n");

  // Outside root the attempt ran in this process and its box is still in the list.
  tk_->requests.clear();
  fs::permissions("options.ini", fs::perms::owner_read);
  WriteSettingsAtExit();
  EXPECT_TRUE(tk_->requests.empty());
}

// On a full disk of its own, and then a read-only one, the box at the end
// says which.
TEST_F(OptionsTest, AFullOrReadOnlyDiskAtExitIsNamed) {
  fs::create_directories("disk");
  if (!testing::SmallDisksAllowed("disk")) GTEST_SKIP() << "no mount of its own for this process";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Mounts, paths and state are changed in the child only and end with it. Its exit code names the
  // step that failed: 2 the mount, 3 the full disk, 4 the read-only one. The filler asks for 65536
  // bytes on a disk of 16384, so no room is left. The disk is still full when it turns read-only,
  // yet the box must then name the second reason.
  EXPECT_EXIT(
      {
        if (!testing::MountSmallDisk("disk", 16384)) std::_Exit(2);
        std::ofstream("disk/options.ini", std::ios::binary) << "[general]\nlang = eng\n";
        std::ofstream("disk/filler", std::ios::binary) << std::string(65536, 'x');  // as much as fits
        SetOptionsPath("disk/options.ini");
        SetAppSettingsPath("disk/colvaro.ini");
        ReadOptions();
        const auto boxSays = [this](const char* reason) {
          // Each call must count its own box only.
          tk_->requests.clear();
          WriteSettingsAtExit();
          return tk_->requests.size() == 1 && tk_->requests[0].text.ends_with("\n(" + std::string(reason) + ")");
        };
        if (!boxSays("No space left on the disk")) std::_Exit(3);
        if (!testing::MakeDiskReadOnly("disk") || !boxSays("Read-only file system")) std::_Exit(4);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(OptionsTest, MarkedFileKeepsItsMarkAndUtf8) {
  Put("\xEF\xBB\xBF[general]\nlang = fr\n[brush]\nbrush_directory = brush\\pinceau \xC3\xA9t\xC3\xA9\n");
  StartUp();
  EXPECT_EQ(G().brushDirectory, "brush\\pinceau \xC3\xA9t\xC3\xA9");
  const std::string text = Get();
  // The three mark bytes are written back on a line of their own, before the first section.
  EXPECT_EQ(text.rfind("\xEF\xBB\xBF\r\n[general]\r\nlang = fr\r\nversion = 0.156\r\n", 0), 0u);
  EXPECT_NE(text.find("brush_directory = brush\\pinceau \xC3\xA9t\xC3\xA9\r\n"), std::string::npos);
}

TEST_F(OptionsTest, UnmarkedFileStaysInTheCodePage) {
  Put("[brush]\r\nbrush_directory = brush\\pinceau \xE9t\xE9\r\n");
  StartUp();
  // In memory the text is UTF-8 whatever the file uses: the single byte E9 becomes C3 A9, and the
  // write turns it back.
  EXPECT_EQ(G().brushDirectory, "brush\\pinceau \xC3\xA9t\xC3\xA9");
  EXPECT_NE(Get().find("brush_directory = brush\\pinceau \xE9t\xE9\r\n"), std::string::npos);
}

TEST_F(OptionsTest, DocumentSizeOutsideTheLimitsIsReplaced) {
  struct Case {
    int w, h;
    bool replaced;
  };
  // Each side may run from 1 to 8192. One bad side replaces both: 0 x 600 becomes 2000 x 2000, not
  // 2000 x 600.
  const Case cases[] = {{800, 600, false}, {1, 1, false},     {8192, 8192, false}, {0, 600, true},     {800, 0, true},
                        {-5, 10, true},    {8193, 100, true}, {100, 32767, true},  {2000, 2000, false}};
  for (const Case& c : cases) {
    CurrentDocument().width = static_cast<std::int16_t>(c.w);
    CurrentDocument().height = static_cast<std::int16_t>(c.h);
    EXPECT_EQ(SanitizeDocumentSize(), c.replaced) << c.w << " x " << c.h;
    EXPECT_EQ(CurrentDocument().width, c.replaced ? 2000 : c.w);
    EXPECT_EQ(CurrentDocument().height, c.replaced ? 2000 : c.h);
  }
  // As the file gives it: 65536 keeps the low bits 0.
  Put("[general]\r\ndoc_w = 65536\r\ndoc_h = 70000\r\n");
  // Reading does not check the size; SanitizeDocumentSize is a separate step. Here 70000 leaves a
  // height of 4464, within the limits, but the width of 0 replaces both.
  ReadOptions();
  EXPECT_EQ(CurrentDocument().width, 0);
  EXPECT_EQ(CurrentDocument().height, 4464);
  EXPECT_TRUE(SanitizeDocumentSize());
  EXPECT_EQ(CurrentDocument().width, 2000);
  EXPECT_EQ(CurrentDocument().height, 2000);
}

TEST_F(OptionsTest, ColoursAreWrittenInSignedDecimal) {
  Put("[general]\r\nColor_FG = -1\r\nColor_BG = 16777215\r\n");
  ReadOptions();
  WriteOptions();
  const std::string text = Get();
  // The field holds 0xFFFFFFFF, which must come out as -1 and not as 4294967295, so the line reads
  // back as it was.
  EXPECT_NE(text.find("Color_FG = -1\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Color_BG = 16777215\r\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace colvaro
