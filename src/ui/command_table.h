// The command table: every number a menu entry, toolbar button, pop-up entry
// or key delivers, with its caption, the keys bound to it, what it does and
// when it is enabled or checked. The menus, the toolbar, the key bindings and
// the dispatch of commands are all made from it (ui/command_menus.h).
#pragma once

#include <string>
#include <vector>

#include "platform/toolkit.h"

namespace colvaro {

struct Command {
  MenuItemNumber number = 0;
  const char* captionKey = nullptr;       // the caption's key in the language table
  std::string caption{};                  // or the caption as it stands (zoom steps, blend modes)
  const char* hint = nullptr;             // shown after a tab: "Ctrl+N", "(0)"; "" a bare tab; none: no tab
  const char* hintKey = nullptr;          // or the hint's key in the language table
  std::vector<std::string> keys{};        // the keys bound to the command, in the toolkit's key text
  void (*run)(MenuItemNumber) = nullptr;  // given the number it was chosen by
  bool (*enabled)() = nullptr;            // none: always enabled
  bool (*checked)() = nullptr;            // none: no check mark kept by the table
  void (*after)() = nullptr;              // shows what the command changed (the tool panel's controls)
};

// Every command, once; in no particular order.
const std::vector<Command>& CommandTable();
// The command of a number, or nullptr.
const Command* FindCommand(MenuItemNumber number);
// "Caption\tHint" in the language in force.
std::string MenuText(const Command& command);
// Does nothing: the entries and keys that are shown but not made yet.
void NotMadeYet(MenuItemNumber);

// Runs the command of `number`. A number the table does not have is a fault
// of the program: debug builds stop on it; others write one line on stderr
// and do nothing.
void RunCommand(MenuItemNumber number);

}  // namespace colvaro
