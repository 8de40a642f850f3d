#include "platform/user_folders.h"

#include <cstdlib>

namespace colvaro {

namespace {

// The variable's folder when it is set to an absolute path (the rules ignore
// a relative one), else the home folder's `fallback`.
std::string BaseFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return std::string(value) + "/colvaro";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return "";
  return std::string(home) + "/" + fallback + "/colvaro";
}

}  // namespace

std::string StateFolder() { return BaseFolder("XDG_STATE_HOME", ".local/state"); }
std::string ConfigFolder() { return BaseFolder("XDG_CONFIG_HOME", ".config"); }

}  // namespace colvaro
