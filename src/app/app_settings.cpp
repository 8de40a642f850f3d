/*
 * Keeps the application's settings in one shared object and carries them to and from the "colvaro"
 * group of a settings file. Reading resets the object first, then checks each number against its
 * range; a refused value is noted in `ignored` and the default stays. Writing consults those
 * notes, so that a refused line is not overwritten by the default that stood in for it. Both
 * directions spell out the same keys, so a new setting needs a line in each. Paths go through an
 * ASCII escape and are not range-checked or noted.
 */
#include "app/app_settings.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include "platform/atomic_file.h"
#include "platform/machine.h"
#include "platform/paths.h"
#include "platform/settings_file.h"

namespace colvaro {

namespace {

// Paths are kept as ASCII: every byte past 0x7E, below 0x20, and "%" as %XX,
// so that any file name comes back exactly.
std::string EscapedPath(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : path) {
    // A plain char may be signed; without the cast a byte such as 0xC3 could be negative and give
    // a wrong index into kHex.
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b > 0x7E || c == '%') {
      out += '%';
      // The high half comes first: 0xC3 gives 12 and 3, so it is written as %C3.
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// Reverses EscapedPath and takes lower-case digits too. A "%" without two hex digits after it is
// kept as plain text, so a path typed by hand with a lone "%" still reads.
std::string UnescapedPath(const std::string& text) {
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && digit(text[i + 1]) >= 0 && digit(text[i + 2]) >= 0) {
      out += static_cast<char>(digit(text[i + 1]) * 16 + digit(text[i + 2]));
      // Skips the two digits; the loop's own step passes the "%".
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Keys prefix1 .. prefixN; the list ends at the first empty one.
std::vector<std::string> ReadPathList(SettingsFile& file, const std::string& prefix, std::size_t most) {
  std::vector<std::string> out;
  for (std::size_t i = 1; i <= most; ++i) {
    const std::string value = file.ReadString(prefix + std::to_string(i), "");
    if (value.empty()) break;
    out.push_back(UnescapedPath(value));
  }
  return out;
}

// The list, then one empty key that ends it (what lies past it is not read).
void WritePathList(SettingsFile& file, const std::string& prefix, const std::vector<std::string>& paths,
                   std::size_t most) {
  const std::size_t count = std::min(paths.size(), most);
  for (std::size_t i = 0; i < count; ++i) file.WriteString(prefix + std::to_string(i + 1), EscapedPath(paths[i]));
  // A full list needs no end mark, since ReadPathList stops at `most` by itself. A shorter one
  // does: when five paths shrink to three, the fourth key is emptied and the old fifth is never
  // reached.
  if (count < most) file.WriteString(prefix + std::to_string(count + 1), "");
}

// One integer setting: a present value that is not a whole number, or that
// `allowed` refuses, leaves `fallback` in force and is noted.
std::int64_t ReadSetting(SettingsFile& file, AppSettings& s, const std::string& key, std::int64_t fallback,
                         const std::function<bool(std::int64_t)>& allowed) {
  // A missing key is no mistake, so it takes the fallback without a note.
  if (!file.HasKey(key)) return fallback;
  const std::optional<std::int64_t> value = file.ReadWholeInteger(key);
  if (value && allowed(*value)) return *value;
  s.ignored.push_back({key, file.ReadString(key, ""), fallback});
  return fallback;
}

// Both ends are allowed. The bounds are captured by value, so the returned function outlives this
// call.
std::function<bool(std::int64_t)> Within(std::int64_t lo, std::int64_t hi) {
  return [lo, hi](std::int64_t v) { return v >= lo && v <= hi; };
}

// A noted line stays as written while the default that replaced it is in force.
void WriteSetting(SettingsFile& file, const AppSettings& s, const std::string& key, std::int64_t value) {
  // Suppose smoothing=500 was refused on reading: the line stays 500 while the setting still
  // equals the default, and is replaced once the setting has another value.
  for (const AppSettings::Ignored& line : s.ignored) {
    if (line.key == key && line.used == value) return;
  }
  file.WriteInteger(key, value);
}

}  // namespace

// The upper bound for undo_memory_mib on this machine, capped so that it fits the 32-bit field.
std::int64_t MaxUndoMemoryMiB() {
  constexpr std::int64_t kFieldMost = std::numeric_limits<std::int32_t>::max();
  const std::uint64_t bytes = PhysicalMemoryBytes();
  if (bytes == 0) return kFieldMost;  // the system does not say: the field's own limit
  // Shifting by 20 turns bytes into MiB: 8 GiB gives 8192.
  return std::min<std::int64_t>(static_cast<std::int64_t>(bytes >> 20), kFieldMost);
}

AppSettings& AppSet() {
  static AppSettings settings;
  return settings;
}

// Assigns into the same object, so references from AppSet() stay valid; the notes in `ignored` go
// too.
void ResetAppSettings() { AppSet() = AppSettings{}; }

namespace {
// Held in a function so that the string is built on first use. The default is a bare file name,
// relative to the current folder.
std::string& AppSettingsPathValue() {
  static std::string path = "colvaro.ini";
  return path;
}
}  // namespace

const std::string& AppSettingsPath() { return AppSettingsPathValue(); }
void SetAppSettingsPath(const std::string& path) { AppSettingsPathValue() = path; }

// The reset comes before the file is opened, so a missing file leaves plain defaults, and each
// field passed below as fallback still holds its default.
void ReadAppSettings() {
  ResetAppSettings();
  SettingsFile file;
  if (!file.Open(AppSettingsPath())) return;  // none yet: the defaults
  AppSettings& s = AppSet();
  file.SelectGroup("colvaro");
  // Every value within its field's range, so the casts keep it whole.
  const auto read = [&](const std::string& key, std::int64_t fallback,
                        const std::function<bool(std::int64_t)>& allowed) {
    return ReadSetting(file, s, key, fallback, allowed);
  };
  s.settingsVersion = static_cast<std::int32_t>(
      read("settings_version", s.settingsVersion, Within(0, std::numeric_limits<std::int32_t>::max())));
  // Switches are stored as 0 or 1; a 2 is refused and noted, not taken as true.
  s.pressureSize = read("pressure_size", s.pressureSize ? 1 : 0, Within(0, 1)) != 0;
  s.pressureOpacity = read("pressure_opacity", s.pressureOpacity ? 1 : 0, Within(0, 1)) != 0;
  s.pressureGamma =
      static_cast<std::int32_t>(read("pressure_gamma", s.pressureGamma, Within(kMinPressureGamma, kMaxPressureGamma)));
  s.randomHue = static_cast<std::int32_t>(read("random_hue", s.randomHue, Within(0, kMaxRandomHue)));
  s.randomValue = static_cast<std::int32_t>(read("random_value", s.randomValue, Within(0, kMaxRandomValue)));
  s.smoothing = static_cast<std::int32_t>(read("smoothing", s.smoothing, Within(0, 100)));
  // The bound depends on the machine: a value written where there is more memory can be refused
  // here, and then the default applies.
  s.undoMemoryMiB = static_cast<std::int32_t>(read("undo_memory_mib", s.undoMemoryMiB, Within(0, MaxUndoMemoryMiB())));
  // Zero is accepted beside the range, so a plain Within would not do.
  s.recoverySeconds = static_cast<std::int32_t>(read("recovery_seconds", s.recoverySeconds, [](std::int64_t v) {
    return v == 0 || (v >= kMinRecoverySeconds && v <= kMaxRecoverySeconds);
  }));
  s.recentDocuments = ReadPathList(file, "recent", kMaxRecentDocuments);
  s.lastFolder = UnescapedPath(file.ReadString("last_folder", ""));
  s.similarTolerance = static_cast<std::int32_t>(read("similar_tolerance", s.similarTolerance, Within(0, 255)));
  // The time-lapse's bounds are those its dialog keeps to (io/timelapse_plan.h).
  const auto int32 = [&](const char* key, std::int32_t fallback, std::int64_t lo, std::int64_t hi) {
    return static_cast<std::int32_t>(read(key, fallback, Within(lo, hi)));
  };
  s.timelapseFormat = int32("timelapse_format", s.timelapseFormat, 0, 3);
  s.timelapseSeconds = int32("timelapse_seconds", s.timelapseSeconds, 1, 3600);
  s.timelapseFps = int32("timelapse_fps", s.timelapseFps, 1, 60);
  s.timelapseWidth = int32("timelapse_width", s.timelapseWidth, 16, 8192);
  s.timelapseHeight = int32("timelapse_height", s.timelapseHeight, 16, 8192);
  s.timelapseHold = int32("timelapse_hold", s.timelapseHold, 0, 600);
  s.timelapseShowFirst = int32("timelapse_show_first", s.timelapseShowFirst ? 1 : 0, 0, 1) != 0;
  s.timelapseFirst = int32("timelapse_first", s.timelapseFirst, 0, 600);
  s.timelapseLeaveOutUndone = int32("timelapse_leave_out_undone", s.timelapseLeaveOutUndone ? 1 : 0, 0, 1) != 0;
  s.recordPainting = read("record_painting", s.recordPainting ? 1 : 0, Within(0, 1)) != 0;
  // The upper bound is 1048576 MiB, which is 1 TiB.
  s.recordingLimitMiB = static_cast<std::int32_t>(read("recording_limit_mib", s.recordingLimitMiB, Within(1, 1 << 20)));
}

// Opens the existing file instead of starting afresh, because WriteSetting leaves refused lines
// alone and they must still be there. The result is that of Close, so a caller has to check it.
bool WriteAppSettings(int* errorNumber) {
  SettingsFile file;
  if (!file.Open(AppSettingsPath())) {
    // First write: start from an empty file, then fill it as usual.
    if (!WriteFileAtomically(AppSettingsPath(), "", nullptr, errorNumber) || !file.Open(AppSettingsPath())) {
      return false;
    }
  }
  const AppSettings& s = AppSet();
  file.SelectGroup("colvaro");
  WriteSetting(file, s, "settings_version", s.settingsVersion);
  WriteSetting(file, s, "pressure_size", s.pressureSize ? 1 : 0);
  WriteSetting(file, s, "pressure_opacity", s.pressureOpacity ? 1 : 0);
  WriteSetting(file, s, "pressure_gamma", s.pressureGamma);
  WriteSetting(file, s, "random_hue", s.randomHue);
  WriteSetting(file, s, "random_value", s.randomValue);
  WriteSetting(file, s, "smoothing", s.smoothing);
  WriteSetting(file, s, "undo_memory_mib", s.undoMemoryMiB);
  WriteSetting(file, s, "recovery_seconds", s.recoverySeconds);
  WritePathList(file, "recent", s.recentDocuments, kMaxRecentDocuments);
  file.WriteString("last_folder", EscapedPath(s.lastFolder));
  WriteSetting(file, s, "similar_tolerance", s.similarTolerance);
  WriteSetting(file, s, "timelapse_format", s.timelapseFormat);
  WriteSetting(file, s, "timelapse_seconds", s.timelapseSeconds);
  WriteSetting(file, s, "timelapse_fps", s.timelapseFps);
  WriteSetting(file, s, "timelapse_width", s.timelapseWidth);
  WriteSetting(file, s, "timelapse_height", s.timelapseHeight);
  WriteSetting(file, s, "timelapse_hold", s.timelapseHold);
  WriteSetting(file, s, "timelapse_show_first", s.timelapseShowFirst ? 1 : 0);
  WriteSetting(file, s, "timelapse_first", s.timelapseFirst);
  WriteSetting(file, s, "timelapse_leave_out_undone", s.timelapseLeaveOutUndone ? 1 : 0);
  WriteSetting(file, s, "record_painting", s.recordPainting ? 1 : 0);
  WriteSetting(file, s, "recording_limit_mib", s.recordingLimitMiB);
  return file.Close(errorNumber);
}

}  // namespace colvaro
