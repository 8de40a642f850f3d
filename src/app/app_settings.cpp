#include "app/app_settings.h"

#include <algorithm>

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/settings_file.h"

namespace colvaro {

AppSettings& AppSet() {
  static AppSettings settings;
  return settings;
}

void ResetAppSettings() { AppSet() = AppSettings{}; }

const std::string& AppSettingsPath() {
  static const std::string path = "colvaro.ini";
  return path;
}

void ReadAppSettings() {
  ResetAppSettings();
  SettingsFile file;
  if (!file.Open(AppSettingsPath())) return;  // none yet: the defaults
  AppSettings& s = AppSet();
  file.SelectGroup("colvaro");
  s.settingsVersion = static_cast<std::int32_t>(file.ReadInteger("settings_version", s.settingsVersion));
  s.pressureSize = file.ReadInteger("pressure_size", s.pressureSize ? 1 : 0) != 0;
  s.pressureOpacity = file.ReadInteger("pressure_opacity", s.pressureOpacity ? 1 : 0) != 0;
  s.smoothing = std::clamp(static_cast<std::int32_t>(file.ReadInteger("smoothing", s.smoothing)), 0, 100);
}

bool WriteAppSettings() {
  SettingsFile file;
  if (!file.Open(AppSettingsPath())) {
    // First write: start from an empty file, then fill it as usual.
    if (!WriteFileAtomically(AppSettingsPath(), "") || !file.Open(AppSettingsPath())) return false;
  }
  const AppSettings& s = AppSet();
  file.SelectGroup("colvaro");
  file.WriteInteger("settings_version", s.settingsVersion);
  file.WriteInteger("pressure_size", s.pressureSize ? 1 : 0);
  file.WriteInteger("pressure_opacity", s.pressureOpacity ? 1 : 0);
  file.WriteInteger("smoothing", s.smoothing);
  return file.Close();
}

}  // namespace colvaro
