#include "app/app_settings.h"

#include <algorithm>

#include "platform/atomic_file.h"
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
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b > 0x7E || c == '%') {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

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
  if (count < most) file.WriteString(prefix + std::to_string(count + 1), "");
}

}  // namespace

AppSettings& AppSet() {
  static AppSettings settings;
  return settings;
}

void ResetAppSettings() { AppSet() = AppSettings{}; }

namespace {
std::string& AppSettingsPathValue() {
  static std::string path = "colvaro.ini";
  return path;
}
}  // namespace

const std::string& AppSettingsPath() { return AppSettingsPathValue(); }
void SetAppSettingsPath(const std::string& path) { AppSettingsPathValue() = path; }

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
  s.undoMemoryMiB = static_cast<std::int32_t>(file.ReadInteger("undo_memory_mib", s.undoMemoryMiB));
  s.recoverySeconds = static_cast<std::int32_t>(file.ReadInteger("recovery_seconds", s.recoverySeconds));
  s.recentDocuments = ReadPathList(file, "recent", kMaxRecentDocuments);
}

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
  file.WriteInteger("settings_version", s.settingsVersion);
  file.WriteInteger("pressure_size", s.pressureSize ? 1 : 0);
  file.WriteInteger("pressure_opacity", s.pressureOpacity ? 1 : 0);
  file.WriteInteger("smoothing", s.smoothing);
  file.WriteInteger("undo_memory_mib", s.undoMemoryMiB);
  file.WriteInteger("recovery_seconds", s.recoverySeconds);
  WritePathList(file, "recent", s.recentDocuments, kMaxRecentDocuments);
  return file.Close(errorNumber);
}

}  // namespace colvaro
