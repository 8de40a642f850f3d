/*
 * Walks through the orphaned recovery copies at start-up and asks about each in turn, restoring
 * those accepted.
 */
#include "ui/recovery_offer.h"

#include <string>

#include "app/language.h"
#include "io/recovery.h"
#include "platform/toolkit.h"

namespace colvaro {

void OfferRecovery() {
  for (const OrphanedCopy& copy : StartRecovery()) {
    const std::string name = copy.name.empty() ? "Untitled" : copy.name;
    const bool restore = Tk().YesNoRequester(
        "Colvaro",
        LookUpText("box_recover1", {RecoveryCopyTime(copy)}) + "\n" + name + "\n" + LookUpText("box_recover2"),
        LookUpText("box_yes"), LookUpText("box_no"));
    // A refusal goes on to the next copy, and nothing here deletes the one refused.
    if (!restore) continue;
    std::string error;
    // A failed restore is reported and the loop goes on.
    if (!RestoreRecoveryCopy(copy, error)) {
      Tk().MessageRequester(LookUpText("box_error"),
                            LookUpText("box_restoreFailed") + "\n" + copy.path + "\n(" + error + ")",
                            MessageIcon::kError);
    }
  }
}

}  // namespace colvaro
