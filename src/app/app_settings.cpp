#include "app/app_settings.h"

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
  s.undoMemoryMiB = static_cast<std::int32_t>(file.ReadInteger("undo_memory_mib", s.undoMemoryMiB));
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
  file.WriteInteger("undo_memory_mib", s.undoMemoryMiB);
  return file.Close();
}

}  // namespace colvaro
