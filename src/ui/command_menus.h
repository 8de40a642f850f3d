// The main window's menus, toolbar, blend pop-up and keys, made from the
// command table (ui/command_table.h), and the entries' enabled states and
// check marks kept up to date.
#pragma once

#include "platform/toolkit.h"

namespace colvaro {

// The toolbar's buttons.
constexpr MenuItemNumber kButtonNew = 210;
constexpr MenuItemNumber kButtonOpen = 211;
constexpr MenuItemNumber kButtonSave = 212;
constexpr MenuItemNumber kButtonDeleteLayer = 213;
constexpr MenuItemNumber kButtonUndo = 214;
constexpr MenuItemNumber kButtonRedo = 215;

void BuildMenuBar();
void BuildToolBar();
void BuildBlendPopup();
// Binds every key of the table to its command in the main window.
void BindCommandKeys();

// Each entry with an enabled state or a check mark shows it as it is now;
// the toolkit is told only of what changed, unless `force`.
void RefreshCommandStates(bool force = false);

}  // namespace colvaro
