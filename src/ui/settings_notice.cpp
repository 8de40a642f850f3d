/*
 * Builds one status bar message from the ignored settings, filling a translated pattern for each
 * and joining them with two spaces.
 */
#include "ui/settings_notice.h"

#include "app/app_settings.h"
#include "app/language.h"
#include "platform/toolkit.h"

namespace colvaro {

namespace {

constexpr int kMessageField = 3;  // the status bar's free field

// `text` with its first `mark` replaced by `by`.
std::string Filled(std::string text, const std::string& mark, const std::string& by) {
  // A text without the mark comes back unchanged.
  const std::size_t at = text.find(mark);
  if (at != std::string::npos) text.replace(at, mark.size(), by);
  return text;
}

}  // namespace

std::string IgnoredSettingsText() {
  std::string text;
  for (const AppSettings::Ignored& line : AppSet().ignored) {
    if (!text.empty()) text += "  ";
    // The inner call puts the key and its text at %1, the outer one the value used instead at %2.
    text += Filled(Filled(LookUpText("msg_settingIgnored"), "%1", line.key + " = " + line.text), "%2",
                   std::to_string(line.used));
  }
  return text;
}

void ShowIgnoredSettings() {
  const std::string text = IgnoredSettingsText();
  if (!text.empty()) Tk().StatusBarText(kMessageField, text);
}

}  // namespace colvaro
