#include "app/folders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/app_settings.h"
#include "app/options.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/user_folders.h"

namespace colvaro {

namespace {

namespace fs = std::filesystem;

bool IsDataFolder(const fs::path& folder) {
  std::error_code ec;
  return fs::is_directory(folder / "txt" / "lang", ec);
}

}  // namespace

std::string ShippedDataFolderFor(const std::string& executable) {
  if (executable.empty()) return "";
  // For /usr/bin/colvaro the candidates are /usr/share/colvaro and then /usr/bin/run.
  const fs::path bin = fs::path(executable).parent_path();
  for (const fs::path& candidate : {bin.parent_path() / "share" / "colvaro", bin / "run"}) {
    if (IsDataFolder(candidate)) return candidate.lexically_normal().string();
  }
  return "";
}

void ChooseFolders(const std::string& executable, const std::string& workingFolder) {
  std::error_code ec;
  const fs::path here(workingFolder);
  // A data folder is known by what ships in it, not by its options.ini, which
  // may be missing: then it is missing, and no other file stands in for it.
  if (IsDataFolder(here)) return;
  const std::string data = ShippedDataFolderFor(executable);
  if (data.empty()) return;  // nothing better to go by than the working folder
  SetDataFolder(data);
  const std::string user = ConfigFolder();
  if (user.empty()) return;  // no home: the shipped options.ini is read (and left as it is)
  fs::create_directories(user, ec);
  const std::string options = user + "/options.ini";
  if (!fs::exists(options, ec)) {
    std::string shipped;
    if (ReadWholeFile(data + "/options.ini", shipped, std::size_t{1} << 20)) WriteFileAtomically(options, shipped);
  }
  SetOptionsPath(options);
  SetAppSettingsPath(user + "/colvaro.ini");
}

void RemoveStaleTemporariesOfOwnFolders() {
  std::vector<std::string> folders;
  for (const std::string& file : {OptionsPath(), AppSettingsPath()}) {
    const fs::path parent = fs::path(NativePath(file)).parent_path();
    folders.push_back(parent.empty() ? "." : parent.string());
  }
  if (const std::string state = StateFolder(); !state.empty()) folders.push_back(state);
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  for (const std::string& folder : folders) RemoveStaleTemporariesIn(folder);
}

std::string ExecutablePath() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? "" : self.string();
}

}  // namespace colvaro
