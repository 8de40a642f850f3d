// colvaro.ini lines that cannot be used, as the program meets them at start:
// the defaults are in force, the status bar says which lines were set aside,
// and the lines are still there, as written, after the run.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "app/language.h"
#include "document/history.h"
#include "document/workspace.h"
#include "ui/settings_notice.h"
#include "ui/shell_fixture.h"

namespace colvaro::testing {
namespace {

class HostileSettingsTest : public ShellTest {
 protected:
  std::string ReadFile(const std::string& relative) const {
    std::ifstream in(Folder() / relative, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

TEST_F(HostileSettingsTest, DefaultsAreUsedTheStatusBarSaysSoAndTheLinesStay) {
  const std::string lines = "[colvaro]\r\nundo_memory_mib = 1GiB\r\nrecovery_seconds = 4294968\r\n";
  std::ofstream(Folder() / "colvaro.ini", std::ios::binary) << lines;
  ASSERT_TRUE(StartUpProgram());
  EXPECT_EQ(HistoryLimit(), std::uint64_t{1024} << 20);
  EXPECT_EQ(AppSet().recoverySeconds, 300);
  const std::string notice = tk->statusTexts[3];
  EXPECT_NE(notice.find("undo_memory_mib = 1GiB"), std::string::npos) << notice;
  EXPECT_NE(notice.find("1024"), std::string::npos) << notice;
  EXPECT_NE(notice.find("recovery_seconds = 4294968"), std::string::npos) << notice;
  EXPECT_EQ(notice, IgnoredSettingsText());
  ASSERT_TRUE(WriteAppSettings());
  EXPECT_TRUE(ReadFile("colvaro.ini").starts_with(lines)) << ReadFile("colvaro.ini");
}

TEST_F(HostileSettingsTest, TheNoticeComesFromTheLanguageTable) {
  std::ofstream(Folder() / "colvaro.ini", std::ios::binary) << "[colvaro]\r\nsmoothing = abc\r\n";
  G().languageCode = "fr";
  ReadAppSettings();
  LoadLanguageTable();
  EXPECT_EQ(IgnoredSettingsText(),
            "colvaro.ini : \xC2\xAB smoothing = abc \xC2\xBB n'est pas utilisable, 0 est utilis\xC3\xA9 \xC3\xA0 la "
            "place.");
  G().languageCode = "eng";
  LoadLanguageTable();
  EXPECT_EQ(IgnoredSettingsText(), "colvaro.ini: \"smoothing = abc\" cannot be used, 0 is used instead.");
}

TEST_F(HostileSettingsTest, UsableLinesGiveNoNotice) {
  std::ofstream(Folder() / "colvaro.ini", std::ios::binary) << "[colvaro]\r\nundo_memory_mib = 16\r\n";
  ASSERT_TRUE(StartUpProgram());
  EXPECT_EQ(HistoryLimit(), std::uint64_t{16} << 20);
  EXPECT_EQ(tk->statusTexts[3], "");
}

// options.ini values keep the low bits that fit their fields and are never
// refused: whatever they come to, the program starts and takes strokes (a size or
// brush that comes to nothing paints nothing).
TEST_F(HostileSettingsTest, AnyOptionsValueStartsAndTakesStrokes) {
  const std::vector<std::string> lines = {
      "size = 0",
      "size = 65535",
      "size = -1",
      "sizeW = 0",
      "sizeW = -128",
      "sizeH = 0",
      "sizeH = 127",
      "space = -5",
      "space = abc",
      "size_mini = -128",
      "size_mini = 127",
      "viscosity = 0",
      "viscosity = -32768",
      "tool = 0",
      "tool = 255",
      "brush = -1",
      "brush = 32767",
      "mix = 2147483647",
      "mix = -2147483648",
      "mix_ok = -1",
      "transparence = abc",
      "transparence = 0",
      "brush_directory = ..\\..\\nowhere",
  };
  const std::string shipped = ReadFile("options.ini");
  for (const std::string& line : lines) {
    // The shipped file with this one line in place of its own.
    const std::string key = line.substr(0, line.find(' '));
    std::string text = shipped;
    const std::size_t at = text.find("\n" + key + " = ");
    ASSERT_NE(at, std::string::npos) << key;
    text.replace(at + 1, text.find('\r', at) - at - 1, line);
    std::ofstream(Folder() / "options.ini", std::ios::binary | std::ios::trunc) << text;
    ResetGlobalState();
    FreeAllImages();
    ASSERT_TRUE(StartUpProgram()) << line;
    Drag(WindowXOf(10), WindowYOf(10), WindowXOf(200), WindowYOf(120), 6);
    Drag(WindowXOf(300), WindowYOf(40), WindowXOf(30), WindowYOf(400), 9);
    EXPECT_EQ(CurrentDocument().layers.size(), 1u) << line;
  }
}

}  // namespace
}  // namespace colvaro::testing
