// The Preferences dialog.
#pragma once

namespace colvaro {

// The Preferences dialog (command 146).
void ShowPreferencesDialog();

}  // namespace colvaro
