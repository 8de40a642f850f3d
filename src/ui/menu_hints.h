// The key hints of the main menu's entries ("New\tCtrl+N"): every key a hint
// names is bound to its entry's command, so that what the menu shows works.
#pragma once

#include <string>

#include "platform/toolkit.h"

namespace colvaro {

// The keys a hint names, in the toolkit's key text: "Ctrl+N" for "Ctrl+N",
// "0" for "(0)", "Ctrl+Down" for "Ctrl+Fléche bas"; "" for a hint naming none.
std::string HintKeys(const std::string& hint);

// Remembers the hint of a main-menu entry (ForgetMenuHints when the menus are
// built anew); BindMenuHints binds each remembered key to its command.
void RememberMenuHint(MenuItemNumber command, const std::string& hint);
void ForgetMenuHints();
void BindMenuHints();

}  // namespace colvaro
