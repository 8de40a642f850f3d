#include "ui/recovery_notice.h"

#include <string>

#include "app/language.h"
#include "platform/toolkit.h"

namespace colvaro {

namespace {

constexpr int kMessageField = 3;  // the status bar's free field

struct Notice {
  bool failing = false;  // the last copy failed, and the painter was told
  std::string shown;     // the status text it left
};

Notice& N() {
  static Notice notice;
  return notice;
}

}  // namespace

void TickRecoveryCopy(std::uint32_t now) {
  if (const auto result = TickRecovery(now)) ShowRecoveryResult(*result);
}

void ShowRecoveryResult(const RecoveryCopyResult& result) {
  Notice& n = N();
  if (result.written) {
    if (n.failing && Tk().StatusBarFieldText(kMessageField) == n.shown) Tk().StatusBarText(kMessageField, "");
    n.failing = false;
    return;
  }
  if (n.failing) return;
  n.failing = true;
  n.shown = LookUpText("rec_failedStatus");
  Tk().StatusBarText(kMessageField, n.shown);
  Tk().MessageRequester(
      LookUpText("rec_title"),
      LookUpText("rec_failed") + "\n" + result.path + "\n(" + result.reason + ")\n" + LookUpText("rec_unprotected"),
      MessageIcon::kWarning);
}

}  // namespace colvaro
