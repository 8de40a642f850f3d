// File > Open Recent: the documents last saved or opened, newest first.
#pragma once

#include <cstddef>

#include "platform/toolkit.h"

namespace colvaro {

// The entries' commands: 31 for the newest, then 221 ... 227.
constexpr MenuItemNumber kRecentFirst = 31;
constexpr MenuItemNumber kRecentMore = 221;

// The command of entry `index` (0 the newest); -1 past the eighth.
MenuItemNumber RecentCommand(std::size_t index);
// The entry a command opens, or -1 when it is none of them.
int RecentIndex(MenuItemNumber command);

// Adds the eight entries to the open submenu (part of the File menu).
void AddRecentMenuItems();
// The entries show the list as it is now; those beyond it are hidden.
void RefreshRecentMenu();
// Opens entry `index`: a file that has gone is taken off the list, with a message.
void OpenRecentDocument(int index);

}  // namespace colvaro
