/*
 * Finds commands by number, builds their menu text and runs them. FindCommand uses an index made
 * on first use, and RunCommand goes through it for every command it runs.
 */
#include "ui/command_table.h"

#include <cassert>
#include <cstdio>
#include <unordered_map>

#include "app/language.h"

namespace colvaro {

namespace {

const std::unordered_map<MenuItemNumber, const Command*>& ByNumber() {
  static const std::unordered_map<MenuItemNumber, const Command*> index = [] {
    std::unordered_map<MenuItemNumber, const Command*> out;
    // The index points into the table, which must therefore stay in place; of two commands with
    // the same number, the first is kept.
    for (const Command& c : CommandTable()) out.emplace(c.number, &c);
    return out;
  }();
  return index;
}

}  // namespace

const Command* FindCommand(MenuItemNumber number) {
  const auto& index = ByNumber();
  const auto it = index.find(number);
  return it == index.end() ? nullptr : it->second;
}

std::string MenuText(const Command& command) {
  std::string text = command.captionKey ? LookUpText(command.captionKey) : command.caption;
  // The tab parts the caption from the hint; if both hints are set, the looked-up one comes first.
  if (command.hintKey || command.hint) text.push_back('\t');
  if (command.hintKey) text.append(LookUpText(command.hintKey));
  if (command.hint) text.append(command.hint);
  return text;
}

void NotMadeYet(MenuItemNumber) {}

void RunCommand(MenuItemNumber number) {
  const Command* command = FindCommand(number);
  if (command == nullptr) {
    std::fprintf(stderr, "colvaro: no command has the number %d; nothing done\n", number);
    assert(command != nullptr && "a command number the command table does not have");
    return;
  }
  command->run(number);
  // Runs after the command itself, so it sees the state the command left.
  if (command->after) command->after();
  // The toolkit may have turned the entry's mark itself: it shows the state.
  if (command->checked) Tk().SetMenuItemChecked(number, command->checked());
}

}  // namespace colvaro
