// The settings-file reader and writer on arbitrary file contents, in memory
// (no file per input): read as options.ini and as a language file, written
// to, and what was written read again.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string written;
  for (auto marked : {colvaro::SettingsFile::MarkedText::kCodePage, colvaro::SettingsFile::MarkedText::kLatin1}) {
    colvaro::SettingsFile file;
    if (!file.OpenText(bytes, marked)) continue;
    file.SelectGroup("general");
    file.ReadString("Language", "eng");
    file.ReadInteger("Doc_width", 2000);
    file.SelectGroup("brush");
    file.ReadInteger("P_size", 300);
    file.ReadString("Color_FG", "0");
    if (marked == colvaro::SettingsFile::MarkedText::kCodePage) {
      file.WriteInteger("P_size", 301);
      file.WriteString("Name", "\xC3\xA9t\xC3\xA9");
      written = file.Text();
    }
    file.Close();
  }
  // What was written back reads again.
  colvaro::SettingsFile again;
  if (again.OpenText(written)) {
    again.SelectGroup("brush");
    again.ReadInteger("P_size", 0);
    again.ReadString("Name", "");
  }
  return 0;
}
