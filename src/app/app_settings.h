// colvaro.ini: the program's own settings beside options.ini (what options.ini
// has no key for). Same text form and writer as options.ini; a missing file
// gives the defaults and is created at the first write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace colvaro {

struct AppSettings {
  // Each feature adds its fields here, with its default, and one line each in
  // ReadAppSettings and WriteAppSettings.
  std::int32_t settingsVersion = 1;
  // Pen pressure scales the dab size (between the minimum size and 100 %) and
  // the dab alpha; each can be turned off.
  bool pressureSize = true;
  bool pressureOpacity = true;
  // The lag of the stroke behind the pointer, 0 (none) to 100.
  std::int32_t smoothing = 0;
  // What the undo history may keep, in MiB (the oldest steps go first).
  std::int32_t undoMemoryMiB = 1024;
  // The documents last saved or opened, newest first (at most kMaxRecentDocuments).
  std::vector<std::string> recentDocuments;
  // Seconds between two recovery copies of a document with unsaved changes (0: none).
  std::int32_t recoverySeconds = 300;
};

constexpr std::size_t kMaxRecentDocuments = 8;

AppSettings& AppSet();    // the values in force
void ResetAppSettings();  // every value to its default

// The file's program path: "colvaro.ini" beside options.ini (the data folder,
// or the user's settings folder for the installed program).
const std::string& AppSettingsPath();
void SetAppSettingsPath(const std::string& path);
void ReadAppSettings();
// False when the file could not be written (it is left as it was), with
// `errorNumber` saying why (as WriteFileAtomically).
bool WriteAppSettings(int* errorNumber = nullptr);

}  // namespace colvaro
