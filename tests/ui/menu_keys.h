// Reading the keys a menu entry shows after its tab, as a painter reads them,
// and naming a key as the toolkit takes it: what the tests of the menus and
// the key bindings compare.
#pragma once

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace colvaro::testing {

inline std::string TrimmedBlanks(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The keys a hint names, in the toolkit's key text: "Ctrl+N" for "Ctrl+N",
// "0" for "(0)", "Ctrl+Down" for "Ctrl+Fléche bas"; "" for a hint naming none.
inline std::string HintKeys(const std::string& hint) {
  std::string keys = TrimmedBlanks(hint);
  if (keys.size() >= 3 && keys.front() == '(' && keys.back() == ')') {
    keys = TrimmedBlanks(keys.substr(1, keys.size() - 2));
  }
  const std::pair<const char*, const char*> arrows[] = {{"Fléche bas", "Down"}, {"Fléche haut", "Up"}};
  for (const auto& [name, key] : arrows) {
    const std::size_t plus = keys.rfind('+', keys.size() >= 2 ? keys.size() - 2 : 0);
    const std::size_t start = plus == std::string::npos ? 0 : plus + 1;
    if (EqualsNoCase(keys.substr(start), name)) keys = keys.substr(0, start) + key;
  }
  return keys;
}

// A key as the toolkit takes it: the modifiers' case and order do not count
// ("Ctrl+shift+alt+S" is "Ctrl+Shift+Alt+S"), nor a single letter's case.
inline std::string KeyName(const std::string& keys) {
  std::string mods, key;
  if (keys.size() >= 2 && keys.substr(keys.size() - 2) == "++") {
    mods = keys.substr(0, keys.size() - 2);
    key = "+";
  } else if (const std::size_t plus = keys.rfind('+'); plus == std::string::npos || plus + 1 == keys.size()) {
    key = keys;
  } else {
    mods = keys.substr(0, plus);
    key = keys.substr(plus + 1);
  }
  std::vector<std::string> parts;
  std::stringstream in(mods);
  for (std::string part; std::getline(in, part, '+');) {
    for (char& c : part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!part.empty()) parts.push_back(part);
  }
  std::sort(parts.begin(), parts.end());
  if (key.size() == 1) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  std::string out;
  for (const std::string& p : parts) out += p + "+";
  return out + key;
}

}  // namespace colvaro::testing
