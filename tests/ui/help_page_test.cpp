// The help page against the program: every menu entry it names is one the
// program builds (in English for the page, in French for its French summary),
// every key it names is bound to what the page says, and every file and
// anchor it links to is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ui/shell_fixture.h"

namespace colvaro::testing {
namespace {

const std::filesystem::path kHelpFolder = std::filesystem::path(COLVARO_SOURCE_DIR) / "data" / "help";

// The page can be swapped for another one (an older copy, say) to see what
// this test says about it.
std::filesystem::path HelpPagePath() {
  const char* other = std::getenv("COLVARO_HELP_PAGE");
  return other != nullptr && *other != '\0' ? std::filesystem::path(other) : kHelpFolder / "colvaro.html";
}

std::string ReadPage() {
  std::ifstream in(HelpPagePath(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The English part of the page and its French summary (from the heading with
// the id "francais" on).
struct PageParts {
  std::string english, french;
};

PageParts SplitPage(const std::string& page) {
  const std::size_t french = page.find("id=\"francais\"");
  if (french == std::string::npos) return {page, ""};
  return {page.substr(0, french), page.substr(french)};
}

// Tags dropped, entities read, every run of white space one space.
std::string PlainText(const std::string& html) {
  std::string text = std::regex_replace(html, std::regex("<[^>]*>"), "");
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&nbsp;", " "}, {"&quot;", "\""}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities) {
    for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, std::string(entity).size(), character);
    }
  }
  text = std::regex_replace(text, std::regex("\\s+"), " ");
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> Matches(const std::string& html, const std::string& pattern, int group = 1) {
  std::vector<std::string> out;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator(); ++it) {
    out.push_back((*it)[group].str());
  }
  return out;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
    parts.push_back(PlainText(text.substr(from, at - from)));
    from = at + separator.size();
  }
  parts.push_back(PlainText(text.substr(from)));
  return parts;
}

// The menu paths the page names: "File › Export › Export the Image as PNG".
std::vector<std::string> MenuSpans(const std::string& html) {
  return Matches(html, "<span class=\"menu\">([\\s\\S]*?)</span>");
}

// Every path of the menu bar the program built, each as its captions: the
// titles, the submenus and the entries (the key hint after a tab is not part
// of the caption).
struct BuiltMenus {
  std::set<std::vector<std::string>> paths;
  std::map<std::vector<std::string>, MenuItemNumber> commands;
};

BuiltMenus MenusOf(const FakeToolkit& tk) {
  BuiltMenus menus;
  for (const std::string& title : tk.menuTitles) menus.paths.insert({title});
  for (const FakeMenuItem& item : tk.menuItems) {
    std::vector<std::string> path = Split(item.path, "/");
    for (std::size_t n = 1; n <= path.size(); ++n) menus.paths.insert({path.begin(), path.begin() + n});
    if (item.separator || item.hidden || item.text.empty()) continue;
    path.push_back(PlainText(item.text.substr(0, item.text.find('\t'))));
    menus.paths.insert(path);
    menus.commands.emplace(path, item.command);
  }
  return menus;
}

// The full path a page's path names: itself when it starts at a menu title,
// else the one path it is the end of (a sentence may name "Zoom Out" after
// "View › Zoom In"). Empty when there is none, or more than one.
std::vector<std::string> Resolve(const BuiltMenus& menus, const std::vector<std::string>& named) {
  if (named.empty()) return {};
  // The one-caption paths are the titles: every path begins with one.
  if (menus.paths.count({named.front()}) != 0)
    return menus.paths.count(named) != 0 ? named : std::vector<std::string>{};
  std::vector<std::string> found;
  int count = 0;
  for (const auto& path : menus.paths) {
    if (path.size() < named.size() || !std::equal(named.rbegin(), named.rend(), path.rbegin())) continue;
    found = path;
    ++count;
  }
  return count == 1 ? found : std::vector<std::string>{};
}

// The paths of one part of the page that the menus do not hold.
std::vector<std::string> UnknownPaths(const std::string& part, const BuiltMenus& menus) {
  std::vector<std::string> unknown;
  for (const std::string& span : MenuSpans(part)) {
    if (Resolve(menus, Split(span, "›")).empty()) unknown.push_back(PlainText(span));
  }
  return unknown;
}

// --- Keys ------------------------------------------------------------------------

// "Ctrl+shift+alt+S", "Ctrl+Shift+Alt+S" and "Alt+Ctrl+Shift+s" are the same
// keys: the modifiers in one order, the key in capitals, the names the
// program's key strings use.
std::string CanonicalKeys(const std::string& keys) {
  std::vector<std::string> parts;
  std::string part;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == '+' && !part.empty()) {
      parts.push_back(part);
      part.clear();
    } else {
      part += keys[i];
    }
  }
  if (!part.empty()) parts.push_back(part);
  const std::map<std::string, std::string> names = {{"↑", "UP"},    {"↓", "DOWN"}, {"←", "LEFT"},
                                                    {"→", "RIGHT"}, {"−", "-"},    {"ESCAPE", "ESC"}};
  std::vector<std::string> modifiers;
  std::string key;
  for (std::string p : parts) {
    for (char& c : p) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (const auto it = names.find(p); it != names.end()) p = it->second;
    if (p == "CTRL" || p == "SHIFT" || p == "ALT") {
      modifiers.push_back(p);
    } else {
      key = p;
    }
  }
  std::sort(modifiers.begin(), modifiers.end());
  std::string out;
  for (const std::string& m : modifiers) out += (out.empty() ? "" : "+") + m;
  if (key.empty()) return out;  // a modifier alone
  return out.empty() ? key : out + "+" + key;
}

// The key combinations of a piece of the page: runs of <kbd> joined by "+"
// and nothing else. A run that goes on with a word ("Ctrl + click") is a
// gesture of the mouse, not a key.
std::vector<std::string> KeyCombinations(const std::string& html) {
  std::vector<std::string> combos;
  const std::regex run("((?:<kbd>[^<]*</kbd>\\s*\\+\\s*)*<kbd>[^<]*</kbd>)(\\s*\\+\\s*[A-Za-z]+)?");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), run); it != std::sregex_iterator(); ++it) {
    if ((*it)[2].matched) continue;
    std::string keys;
    for (const std::string& k : Matches((*it)[1].str(), "<kbd>([^<]*)</kbd>")) keys += (keys.empty() ? "" : "+") + k;
    combos.push_back(keys);
  }
  return combos;
}

// Keys the page names that are no shortcut of the window: held with the
// mouse (Ctrl for the pick and the wheel, Space to pan), read by the canvas
// itself (B, E and M, the arrows that nudge) or by the field or tool that has
// the keyboard (Return).
const std::set<std::string> kKeysOfTheCanvas = {"CTRL", "SPACE", "B",    "E",     "M",
                                                "UP",   "DOWN",  "LEFT", "RIGHT", "RETURN"};

// What each key runs: a key bound again runs what it was bound to last, as
// in the window.
std::map<std::string, MenuItemNumber> Bindings(const FakeToolkit& tk) {
  std::map<std::string, MenuItemNumber> bound;
  for (const auto& [keys, command] : tk.shortcuts) bound[CanonicalKeys(keys)] = command;
  return bound;
}

bool Bound(const std::map<std::string, MenuItemNumber>& bound, const std::string& keys, MenuItemNumber command) {
  const auto it = bound.find(keys);
  return it != bound.end() && it->second == command;
}

class HelpPageTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    page_ = ReadPage();
    ASSERT_FALSE(page_.empty()) << HelpPagePath();
    parts_ = SplitPage(page_);
  }
  // Starts the program with the interface in `language` ("eng", "fr").
  void StartIn(const std::string& language) {
    std::ifstream in(Folder() / "options.ini", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    std::ofstream(Folder() / "options.ini", std::ios::binary)
        << std::regex_replace(text.str(), std::regex("lang = [a-z]+"), "lang = " + language);
    ASSERT_TRUE(StartUpProgram());
  }
  std::string page_;
  PageParts parts_;
};

TEST_F(HelpPageTest, EveryMenuEntryTheEnglishPageNamesIsInTheEnglishMenus) {
  StartIn("eng");
  const BuiltMenus menus = MenusOf(*tk);
  ASSERT_FALSE(MenuSpans(parts_.english).empty());
  EXPECT_EQ(UnknownPaths(parts_.english, menus), std::vector<std::string>{});
}

TEST_F(HelpPageTest, EveryMenuEntryTheFrenchSummaryNamesIsInTheFrenchMenus) {
  ASSERT_FALSE(parts_.french.empty()) << "the page ends with a French summary";
  StartIn("fr");
  EXPECT_EQ(UnknownPaths(parts_.french, MenusOf(*tk)), std::vector<std::string>{});
}

// Every key of the English page is a shortcut the window has (or a key of the
// canvas); in the table of keys, a row that names menu entries binds its keys
// to them: one entry for all its keys, or one entry for each ("C / X": next /
// previous brush).
TEST_F(HelpPageTest, EveryKeyThePageNamesDoesWhatThePageSays) {
  StartIn("eng");
  const BuiltMenus menus = MenusOf(*tk);
  const auto bound = Bindings(*tk);
  for (const std::string& keys : KeyCombinations(parts_.english)) {
    const std::string canonical = CanonicalKeys(keys);
    if (kKeysOfTheCanvas.count(canonical) != 0) continue;
    EXPECT_NE(bound.count(canonical), 0u) << keys << " is no shortcut of the program";
  }

  const std::size_t keys = parts_.english.find("id=\"keys\"");
  ASSERT_NE(keys, std::string::npos);
  const std::size_t end = parts_.english.find("</table>", keys);
  const std::string table = parts_.english.substr(keys, end - keys);
  int rowsWithEntries = 0;
  for (const std::string& row : Matches(table, "<tr>([\\s\\S]*?)</tr>")) {
    const std::vector<std::string> cells = Matches(row, "<td>([\\s\\S]*?)</td>");
    if (cells.size() != 2) continue;
    const std::vector<std::string> spans = MenuSpans(cells[1]);
    if (spans.empty()) continue;
    ++rowsWithEntries;
    std::vector<std::string> combos = KeyCombinations(cells[0]);
    SCOPED_TRACE(PlainText(row));
    ASSERT_TRUE(spans.size() == 1 || spans.size() == combos.size()) << "which key goes with which entry?";
    for (std::size_t i = 0; i < combos.size(); ++i) {
      const std::vector<std::string> path = Resolve(menus, Split(spans[spans.size() == 1 ? 0 : i], "›"));
      ASSERT_FALSE(path.empty());
      const auto command = menus.commands.find(path);
      ASSERT_NE(command, menus.commands.end()) << "a submenu has no key";
      EXPECT_TRUE(Bound(bound, CanonicalKeys(combos[i]), command->second))
          << combos[i] << " does not run " << PlainText(spans[spans.size() == 1 ? 0 : i]);
    }
  }
  EXPECT_GT(rowsWithEntries, 0);
}

TEST_F(HelpPageTest, EveryFileAndAnchorThePageLinksToIsThere) {
  const std::vector<std::string> ids = Matches(page_, "\\sid=\"([^\"]+)\"");
  const std::set<std::string> anchors(ids.begin(), ids.end());
  std::vector<std::string> targets = Matches(page_, "\\s(?:href|src)=\"([^\"]+)\"");
  ASSERT_FALSE(targets.empty());
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    if (target.rfind("#", 0) == 0) {
      EXPECT_EQ(anchors.count(target.substr(1)), 1u) << "no such anchor";
    } else {
      EXPECT_EQ(target.find("://"), std::string::npos) << "the page is read without a network";
      EXPECT_TRUE(std::filesystem::is_regular_file(kHelpFolder / target.substr(0, target.find('#'))))
          << "not shipped in data/help";
    }
  }
}

// The checks themselves, on pages made for them: a wrong path, a wrong key
// and a missing file are each found.
TEST(HelpPageChecks, FindWhatIsWrong) {
  BuiltMenus menus;
  menus.paths = {
      {"File"}, {"File", "Export"}, {"File", "Export", "Export the Image as PNG"}, {"View"}, {"View", "Zoom In"}};
  EXPECT_FALSE(Resolve(menus, {"File", "Export", "Export the Image as PNG"}).empty());
  EXPECT_FALSE(Resolve(menus, {"Zoom In"}).empty());
  EXPECT_TRUE(Resolve(menus, {"Images", "Size of the image"}).empty());
  EXPECT_TRUE(Resolve(menus, {"Export", "Export the image as PNG"}).empty());

  EXPECT_EQ(CanonicalKeys("Ctrl+shift+alt+S"), CanonicalKeys("Alt+Ctrl+Shift+s"));
  EXPECT_EQ(CanonicalKeys("Ctrl++"), "CTRL++");
  EXPECT_EQ(CanonicalKeys("−"), "-");
  EXPECT_EQ(KeyCombinations("<kbd>Ctrl</kbd>+<kbd>Shift</kbd>+<kbd>Z</kbd> or <kbd>Ctrl</kbd> + click, <kbd>+</kbd>"),
            (std::vector<std::string>{"Ctrl+Shift+Z", "+"}));
}

}  // namespace
}  // namespace colvaro::testing
