// The settings-file reader and writer on arbitrary file contents, through its
// public interface and a real file.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/settings_file.h"

namespace {

const std::string& FilePath() {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("colvaro_settings_fuzz_" + std::to_string(::getpid()) + ".ini"))
          .string();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = FilePath();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  for (auto marked : {colvaro::SettingsFile::MarkedText::kCodePage, colvaro::SettingsFile::MarkedText::kLatin1}) {
    colvaro::SettingsFile file;
    if (!file.Open(path, marked)) continue;
    file.SelectGroup("general");
    file.ReadString("Language", "eng");
    file.ReadInteger("Doc_width", 2000);
    file.SelectGroup("brush");
    file.ReadInteger("P_size", 300);
    file.ReadString("Color_FG", "0");
    if (marked == colvaro::SettingsFile::MarkedText::kCodePage) {
      file.WriteInteger("P_size", 301);
      file.WriteString("Name", "\xC3\xA9t\xC3\xA9");
    }
    file.Close();
  }
  // What was written back reads again.
  colvaro::SettingsFile again;
  if (again.Open(path)) {
    again.SelectGroup("brush");
    again.ReadInteger("P_size", 0);
    again.ReadString("Name", "");
    again.Close();
  }
  std::remove(path.c_str());
  return 0;
}
