// Says in the status bar which lines of colvaro.ini could not be used.
#pragma once

#include <string>

namespace colvaro {

// The notice for the lines ReadAppSettings set aside ("" when there are none).
std::string IgnoredSettingsText();
// Puts that notice into the status bar's free field, if there is one to give.
void ShowIgnoredSettings();

}  // namespace colvaro
