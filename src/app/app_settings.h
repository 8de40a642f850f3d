// colvaro.ini: the program's own settings beside options.ini (what options.ini
// has no key for). Same text form and writer as options.ini; a missing file
// gives the defaults and is created at the first write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "paint/stroke_settings.h"

namespace colvaro {

struct AppSettings {
  // Each feature adds its fields here, with its default, and one line each in
  // ReadAppSettings and WriteAppSettings.
  std::int32_t settingsVersion = 1;
  // Pen pressure scales the dab size (between the minimum size and 100 %) and
  // the dab alpha; each can be turned off.
  bool pressureSize = true;
  bool pressureOpacity = true;
  // How pressure p maps to size and opacity: p^(pressureGamma / 100), 100
  // being the straight line (kMinPressureGamma..kMaxPressureGamma).
  std::int32_t pressureGamma = kDefaultPressureGamma;
  // The random colour's reach either way: hue degrees (0..kMaxRandomHue) and
  // value percent (0..kMaxRandomValue).
  std::int32_t randomHue = kDefaultRandomHue;
  std::int32_t randomValue = kDefaultRandomValue;
  // The lag of the stroke behind the pointer, 0 (none) to 100.
  std::int32_t smoothing = 0;
  // What the undo history may keep, in MiB (the oldest steps go first).
  std::int32_t undoMemoryMiB = 1024;
  // The documents last saved or opened, newest first (at most kMaxRecentDocuments).
  std::vector<std::string> recentDocuments;
  // Seconds between two recovery copies of a document with unsaved changes:
  // 0 (none) or kMinRecoverySeconds to kMaxRecoverySeconds.
  std::int32_t recoverySeconds = 300;
  // The folder of the file last chosen in a file chooser ("": none yet).
  std::string lastFolder;
  // How far a colour may be from the clicked one (each channel, 0..255) for
  // the similar-colour selection to take it.
  std::int32_t similarTolerance = 32;
  // The time-lapse export's last choices: the format (0 MP4, 1 WebM, 2 WebP,
  // 3 PNG frames), the replay's seconds and frames a second, the size the
  // frames fit within, the seconds the end is held and the finished picture
  // shown first (when on), whether undone work is left out.
  std::int32_t timelapseFormat = 0;
  std::int32_t timelapseSeconds = 20;
  std::int32_t timelapseFps = 30;
  std::int32_t timelapseWidth = 1920;
  std::int32_t timelapseHeight = 1080;
  std::int32_t timelapseHold = 3;
  bool timelapseShowFirst = false;
  std::int32_t timelapseFirst = 2;
  bool timelapseLeaveOutUndone = true;
  // The painting records itself for its replay (on by default), keeping at
  // most this many MiB of recording (the oldest part goes first).
  bool recordPainting = true;
  std::int32_t recordingLimitMiB = 256;

  // The lines of the file whose value could not be used (not a whole number,
  // or out of its range): the default is in force instead, and the line is
  // left as it was written for as long as that default stays in force.
  struct Ignored {
    std::string key;
    std::string text;   // the value as written
    std::int64_t used;  // the default used instead
  };
  std::vector<Ignored> ignored;
};

constexpr std::int32_t kMinRecoverySeconds = 10;
constexpr std::int32_t kMaxRecoverySeconds = 24 * 60 * 60;
// The most undo memory the settings may ask for: the machine's memory.
std::int64_t MaxUndoMemoryMiB();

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
