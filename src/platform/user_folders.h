// The user's own folders, after the XDG base directory rules.
#pragma once

#include <string>

namespace colvaro {

// $XDG_STATE_HOME/colvaro, or ~/.local/state/colvaro: what the program keeps
// between runs that is no setting (the recovery copy). "" without a home.
std::string StateFolder();
// $XDG_CONFIG_HOME/colvaro, or ~/.config/colvaro: the settings files. "" without a home.
std::string ConfigFolder();

}  // namespace colvaro
