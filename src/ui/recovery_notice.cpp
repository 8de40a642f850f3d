#include "ui/recovery_notice.h"

#include <string>

#include "app/file_errors.h"
#include "app/global_state.h"
#include "app/language.h"
#include "app/state_values.h"
#include "platform/toolkit.h"
#include "ui/stroke_input.h"

namespace colvaro {

namespace {

constexpr int kMessageField = 3;  // the status bar's free field

struct Notice {
  bool failing = false;  // the last copy failed, and the painter was told
  std::string shown;     // the status text it left
  bool boxDue = false;   // the box waits for the stroke in progress to end
  std::string boxText;
};

Notice& N() {
  static Notice notice;
  return notice;
}

// A box never comes up in the middle of a stroke: it would take the release.
void ShowDueBox() {
  Notice& n = N();
  if (!n.boxDue || StrokeRunning()) return;
  n.boxDue = false;
  Tk().MessageRequester(LookUpText("rec_title"), n.boxText, MessageIcon::kWarning);
  G().canvasGuard = guard::kAfterControl;  // the click that closed it paints nothing
}

}  // namespace

void TickRecoveryCopy(std::uint32_t now) {
  if (const auto result = TickRecovery(now)) ShowRecoveryResult(*result);
  ShowDueBox();
}

void ShowRecoveryResult(const RecoveryCopyResult& result) {
  Notice& n = N();
  if (result.written) {
    if (n.failing && Tk().StatusBarFieldText(kMessageField) == n.shown) Tk().StatusBarText(kMessageField, "");
    n.failing = false;
    n.boxDue = false;  // what it would have said is past
    return;
  }
  if (n.failing) return;
  n.failing = true;
  n.shown = LookUpText("rec_failedStatus");
  Tk().StatusBarText(kMessageField, n.shown);
  n.boxText = LookUpText("rec_failed") + "\n" + result.path + "\n(" + FailureReason(result.errorNumber, result.reason) +
              ")\n" + LookUpText("rec_unprotected");
  n.boxDue = true;
  ShowDueBox();
}

}  // namespace colvaro
