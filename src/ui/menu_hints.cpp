/*
 * Keeps the key hints shown in the main menu and turns them into keyboard shortcuts. Hints are
 * stored as written, in the order they come, and parsed by the same function both when stored and
 * when bound, so a hint without a key never enters the list.
 */
#include "ui/menu_hints.h"

#include <utility>
#include <vector>

#include "app/numbers.h"
#include "platform/text.h"

namespace colvaro {

namespace {

std::vector<std::pair<MenuItemNumber, std::string>>& Hints() {
  static std::vector<std::pair<MenuItemNumber, std::string>> hints;
  return hints;
}

// Spaces and tabs only; a text made of nothing else comes back empty.
std::string Trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string HintKeys(const std::string& hint) {
  std::string keys = Trimmed(hint);
  // A single key in parentheses: "(0)", "(+)".
  if (keys.size() >= 3 && keys.front() == '(' && keys.back() == ')') keys = Trimmed(keys.substr(1, keys.size() - 2));
  // The arrow keys as the French hints name them.
  const std::pair<const char*, const char*> arrows[] = {{"Fléche bas", "Down"}, {"Fléche haut", "Up"}};
  for (const auto& [name, key] : arrows) {
    // Looks for the last separator, starting one character before the end so that a final plus
    // counts as the key: in "Ctrl++" it finds index 4.
    const std::size_t plus = keys.rfind('+', keys.size() >= 2 ? keys.size() - 2 : 0);
    const std::size_t start = plus == std::string::npos ? 0 : plus + 1;
    if (EqualsNoCase(keys.substr(start), name)) keys = keys.substr(0, start) + key;
  }
  return keys;
}

void RememberMenuHint(MenuItemNumber command, const std::string& hint) {
  if (!HintKeys(hint).empty()) Hints().emplace_back(command, hint);
}

void ForgetMenuHints() { Hints().clear(); }

void BindMenuHints() {
  for (const auto& [command, hint] : Hints()) Tk().AddKeyboardShortcut(win::kMain, HintKeys(hint), command);
}

}  // namespace colvaro
