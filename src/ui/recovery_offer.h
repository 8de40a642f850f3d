// The start-up offer of the recovery copies that programs no longer running
// left behind (io/recovery.h finds and restores them).
#pragma once

namespace colvaro {

// Takes this program's recovery lock, then, for each copy found (newest
// first), a Yes/No box offers to restore the painting of its name, date and
// time; yes opens it as a document of its own under its name, its changes
// unsaved; one that cannot be read gets an error box. The window shows the
// current document afterwards.
void OfferRecovery();

}  // namespace colvaro
