/*
 * Checks how the settings file is read into the shared AppSet() and written back. A test puts raw
 * bytes in the file, calls ReadAppSettings, looks at the fields and the ignored list, then calls
 * WriteAppSettings and examines the file again. The exact bytes matter, because a write has to
 * keep the lines it does not own and the lines it could not use. The fixture gives each test an
 * empty folder as the current one, so the order of the tests does not matter.
 */
#include "app/app_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace colvaro {
namespace {

namespace fs = std::filesystem;

// Makes a fresh temporary folder the current one for each test. The current folder and AppSet()
// belong to the whole process, so both are put back afterwards.
class AppSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    // Two random numbers in the name keep test processes running at the same time out of each
    // other's folder.
    dir_ = fs::temp_directory_path() / ("colvaro_appsettings_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir_);
    cwd_ = fs::current_path();
    fs::current_path(dir_);
    ResetAppSettings();
  }
  void TearDown() override {
    // The old current folder comes back before the removal, so the process is not left standing in
    // a deleted folder. The error code keeps a failed removal from throwing.
    fs::current_path(cwd_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
    ResetAppSettings();
  }
  // The file's bytes as they are: binary mode keeps each \r\n. A file that cannot be opened gives
  // an empty string, so a missing file shows up as a failed comparison.
  static std::string Get() {
    std::ifstream in(AppSettingsPath(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_, cwd_;
};

// The time-lapse export's settings, as their defaults are written.
constexpr const char* kTimelapseLines =
    "timelapse_format = 0\r\ntimelapse_seconds = 20\r\ntimelapse_fps = 30\r\ntimelapse_width = "
    "1920\r\ntimelapse_height = 1080\r\ntimelapse_hold = 3\r\ntimelapse_show_first = 0\r\ntimelapse_first = "
    "2\r\ntimelapse_leave_out_undone = 1\r\n";

TEST_F(AppSettingsTest, AMissingFileGivesTheDefaultsAndIsCreatedAtTheFirstWrite) {
  // A value other than the default, so that the check after the read proves that ReadAppSettings
  // put the default back and did not just leave the field alone.
  AppSet().settingsVersion = 7;
  ReadAppSettings();
  EXPECT_EQ(AppSet().settingsVersion, 1);
  ASSERT_TRUE(WriteAppSettings());
  EXPECT_EQ(
      Get(),
      "[colvaro]\r\nsettings_version = 1\r\npressure_size = 1\r\npressure_opacity = 1\r\npressure_gamma = "
      "100\r\nrandom_hue = 10\r\nrandom_value = 10\r\nsmoothing = 0\r\n"
      "undo_memory_mib = 1024\r\nrecovery_seconds = 300\r\nrecent1 = \r\nlast_folder = \r\nsimilar_tolerance = 32\r\n" +
          std::string(kTimelapseLines) + "record_painting = 1\r\nrecording_limit_mib = 256\r\n");
}

TEST_F(AppSettingsTest, ValuesRoundTripAndOtherLinesStay) {
  // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
  // before ReadAppSettings opens it.
  std::ofstream(AppSettingsPath(), std::ios::binary)
      << "[other]\r\nkeep = 1\r\n[colvaro]\r\nsettings_version = 3\r\npressure_opacity = 0\r\nsmoothing = 250\r\n";
  ReadAppSettings();
  EXPECT_EQ(AppSet().settingsVersion, 3);
  // The file has no pressure_size line, so this is the default.
  EXPECT_TRUE(AppSet().pressureSize);
  EXPECT_FALSE(AppSet().pressureOpacity);
  EXPECT_EQ(AppSet().smoothing, 0) << "out of 0..100: the default";
  AppSet().settingsVersion = 4;
  AppSet().smoothing = 35;
  ASSERT_TRUE(WriteAppSettings());
  // Lines already in the file keep their place and take the new value, as smoothing does with 35;
  // the settings that had no line follow after them, and the [other] group is untouched.
  EXPECT_EQ(Get(),
            "[other]\r\nkeep = 1\r\n[colvaro]\r\nsettings_version = 4\r\npressure_opacity = 0\r\nsmoothing = 35\r\n"
            "pressure_size = 1\r\npressure_gamma = 100\r\nrandom_hue = 10\r\nrandom_value = 10\r\nundo_memory_mib = "
            "1024\r\nrecovery_seconds = 300\r\nrecent1 = \r\nlast_folder = \r\nsimilar_tolerance = 32\r\n" +
                std::string(kTimelapseLines) + "record_painting = 1\r\nrecording_limit_mib = 256\r\n");
}

// A value that is not a whole number, or is out of its range, leaves the
// default in force; its line stays as the user wrote it.
TEST_F(AppSettingsTest, UnusableValuesKeepTheDefaultAndTheirLine) {
  // The limit depends on the machine, so the first value beyond it is worked out at run time.
  const std::string tooMuch = std::to_string(MaxUndoMemoryMiB() + 1);
  struct Case {
    std::string line;
    std::int32_t undo, recovery;
    bool pressureSize;
    std::int32_t smoothing;
  };
  // Each line comes with the four values expected after reading it alone; the fields it does not
  // name stay at 1024, 300, true and 0. For recovery_seconds, 0 is accepted apart from the range:
  // 9 and 86401 are refused, 10 and 86400 are not.
  const std::vector<Case> cases = {
      {"undo_memory_mib = abc", 1024, 300, true, 0},
      {"undo_memory_mib = 2147483648", 1024, 300, true, 0},
      {"undo_memory_mib = 1GiB", 1024, 300, true, 0},
      {"undo_memory_mib = -1", 1024, 300, true, 0},
      {"undo_memory_mib = " + tooMuch, 1024, 300, true, 0},
      {"undo_memory_mib = ", 1024, 300, true, 0},
      {"recovery_seconds = abc", 1024, 300, true, 0},
      {"recovery_seconds = 4294968", 1024, 300, true, 0},
      {"recovery_seconds = 86401", 1024, 300, true, 0},
      {"recovery_seconds = 9", 1024, 300, true, 0},
      {"recovery_seconds = -300", 1024, 300, true, 0},
      {"recovery_seconds = 5min", 1024, 300, true, 0},
      {"pressure_size = off", 1024, 300, true, 0},
      {"pressure_size = 2", 1024, 300, true, 0},
      {"smoothing = 1e3", 1024, 300, true, 0},
      // Values that can be used.
      {"undo_memory_mib = 0", 0, 300, true, 0},
      {"undo_memory_mib = 16", 16, 300, true, 0},
      {"recovery_seconds = 0", 1024, 0, true, 0},
      {"recovery_seconds = 10", 1024, 10, true, 0},
      {"recovery_seconds = 86400", 1024, 86400, true, 0},
      {"pressure_size = 0", 1024, 300, false, 0},
      {"smoothing =  100 ", 1024, 300, true, 100},
  };
  for (const Case& c : cases) {
    const std::string before = "[colvaro]\r\n" + c.line + "\r\n";
    // Truncating drops what the previous case's write added, so a case sees only its own line.
    std::ofstream(AppSettingsPath(), std::ios::binary | std::ios::trunc) << before;
    ReadAppSettings();
    EXPECT_EQ(AppSet().undoMemoryMiB, c.undo) << c.line;
    EXPECT_EQ(AppSet().recoverySeconds, c.recovery) << c.line;
    EXPECT_EQ(AppSet().pressureSize, c.pressureSize) << c.line;
    EXPECT_EQ(AppSet().smoothing, c.smoothing) << c.line;
    // A case counts as usable when it expects something other than the defaults. A new usable case
    // must therefore change a value: "smoothing = 0" would be taken for a refused line.
    const bool usable = c.undo != 1024 || c.recovery != 300 || !c.pressureSize || c.smoothing != 0;
    EXPECT_EQ(AppSet().ignored.size(), usable ? 0u : 1u) << c.line;
    ASSERT_TRUE(WriteAppSettings());
    const std::string after = Get();
    if (usable) continue;
    // The refused line must still be at the top exactly as written, with the other settings after
    // it.
    EXPECT_TRUE(after.starts_with(before)) << c.line << " became:\n" << after;
    const std::string key = c.line.substr(0, c.line.find(' '));
    // The first and the last place of the key are the same only if it occurs once, so the write
    // did not add a second line with the default.
    EXPECT_EQ(after.find(key), after.rfind(key)) << "written twice: " << after;
  }
}

TEST_F(AppSettingsTest, PressureCurveAndRandomColourAmountsKeepToTheirRanges) {
  const struct {
    const char* line;
    // A pointer to member, so one table can test several int32 settings; the loop reads the field
    // as AppSet().*c.field.
    std::int32_t AppSettings::*field;
    std::int32_t value;
    bool ignored;
  } cases[] = {
      {"pressure_gamma = 250", &AppSettings::pressureGamma, 250, false},
      {"pressure_gamma = 25", &AppSettings::pressureGamma, 25, false},
      {"pressure_gamma = 24", &AppSettings::pressureGamma, 100, true},
      {"pressure_gamma = 401", &AppSettings::pressureGamma, 100, true},
      {"random_hue = 0", &AppSettings::randomHue, 0, false},
      {"random_hue = 180", &AppSettings::randomHue, 180, false},
      {"random_hue = 181", &AppSettings::randomHue, 10, true},
      {"random_value = 100", &AppSettings::randomValue, 100, false},
      {"random_value = -1", &AppSettings::randomValue, 10, true},
      {"random_value = lots", &AppSettings::randomValue, 10, true},
  };
  for (const auto& c : cases) {
    std::ofstream(AppSettingsPath(), std::ios::binary | std::ios::trunc) << "[colvaro]\r\n" << c.line << "\r\n";
    ReadAppSettings();
    EXPECT_EQ(AppSet().*c.field, c.value) << c.line;
    EXPECT_EQ(AppSet().ignored.size(), c.ignored ? 1u : 0u) << c.line;
    ASSERT_TRUE(WriteAppSettings());
    // The second read shows that a write does not change the outcome: a good value comes back, and
    // a refused line, still in the file, leads to the default again.
    ReadAppSettings();
    EXPECT_EQ(AppSet().*c.field, c.value) << c.line << " after a write";
  }
}

TEST_F(AppSettingsTest, AnIgnoredLineIsReplacedOnceTheValueIsChanged) {
  std::ofstream(AppSettingsPath(), std::ios::binary) << "[colvaro]\r\nsmoothing = lots\r\n";
  ReadAppSettings();
  EXPECT_EQ(AppSet().smoothing, 0);
  ASSERT_EQ(AppSet().ignored.size(), 1u);
  EXPECT_EQ(AppSet().ignored[0].key, "smoothing");
  EXPECT_EQ(AppSet().ignored[0].text, "lots");
  // The entry records the value in force instead of the refused text, here the default 0.
  EXPECT_EQ(AppSet().ignored[0].used, 0);
  // Now the value differs from the 0 that stood in for the refused text, so the write replaces
  // "lots" in place. With the value unchanged the line would have stayed.
  AppSet().smoothing = 40;  // the painter chose a value in the program
  ASSERT_TRUE(WriteAppSettings());
  EXPECT_TRUE(Get().starts_with("[colvaro]\r\nsmoothing = 40\r\n")) << Get();
}

TEST_F(AppSettingsTest, TheUndoLimitIsTheMachinesMemory) {
  EXPECT_GE(MaxUndoMemoryMiB(), 64);
  // Shifted in 64 bits, since 2^31 does not fit in a 32-bit int.
  EXPECT_LE(MaxUndoMemoryMiB(), std::int64_t{1} << 31);
  // The limit itself is still accepted; one more is refused, as the table of unusable values
  // tests.
  std::ofstream(AppSettingsPath(), std::ios::binary)
      << "[colvaro]\r\nundo_memory_mib = " << MaxUndoMemoryMiB() << "\r\n";
  ReadAppSettings();
  EXPECT_EQ(AppSet().undoMemoryMiB, MaxUndoMemoryMiB());
  EXPECT_TRUE(AppSet().ignored.empty());
}

}  // namespace
}  // namespace colvaro
