/*
 * Checks how the settings file is read and written: defaults without a file, values held to their
 * range, and foreign lines kept. Each test works in a temporary folder of its own, made the
 * current one so that a relative settings path leads there. The settings are shared by the whole
 * program, so they are reset before and after each test.
 */
#include "app/app_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace colvaro {
namespace {

namespace fs = std::filesystem;

class AppSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("colvaro_appsettings_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir_);
    cwd_ = fs::current_path();
    fs::current_path(dir_);
    ResetAppSettings();
  }
  void TearDown() override {
    // The current folder is left before it is removed, as some systems refuse to delete it while
    // in use.
    fs::current_path(cwd_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
    ResetAppSettings();
  }
  static std::string Get() {
    std::ifstream in(AppSettingsPath(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_, cwd_;
};

TEST_F(AppSettingsTest, AMissingFileGivesTheDefaultsAndIsCreatedAtTheFirstWrite) {
  // Differs from the default of 1, to show that reading without a file puts the defaults back.
  AppSet().settingsVersion = 7;
  ReadAppSettings();
  EXPECT_EQ(AppSet().settingsVersion, 1);
  ASSERT_TRUE(WriteAppSettings());
  EXPECT_EQ(Get(),
            "[colvaro]\r\nsettings_version = 1\r\npressure_size = 1\r\npressure_opacity = 1\r\nsmoothing = 0\r\n"
            "undo_memory_mib = 1024\r\nrecovery_seconds = 300\r\nrecent1 = \r\n");
}

TEST_F(AppSettingsTest, ValuesRoundTripAndOtherLinesStay) {
  std::ofstream(AppSettingsPath(), std::ios::binary)
      << "[other]\r\nkeep = 1\r\n[colvaro]\r\nsettings_version = 3\r\npressure_opacity = 0\r\nsmoothing = 250\r\n";
  ReadAppSettings();
  EXPECT_EQ(AppSet().settingsVersion, 3);
  EXPECT_TRUE(AppSet().pressureSize);
  EXPECT_FALSE(AppSet().pressureOpacity);
  EXPECT_EQ(AppSet().smoothing, 100) << "kept within 0..100";
  AppSet().settingsVersion = 4;
  AppSet().smoothing = 35;
  // Keys found in the file keep their place, and missing ones such as pressure_size are added
  // after them.
  ASSERT_TRUE(WriteAppSettings());
  EXPECT_EQ(Get(),
            "[other]\r\nkeep = 1\r\n[colvaro]\r\nsettings_version = 4\r\npressure_opacity = 0\r\nsmoothing = 35\r\n"
            "pressure_size = 1\r\nundo_memory_mib = 1024\r\nrecovery_seconds = 300\r\nrecent1 = \r\n");
}

}  // namespace
}  // namespace colvaro
