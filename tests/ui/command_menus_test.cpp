// What the menus, the toolbar, the blend pop-up and the keyboard show and do,
// entry by entry, in each shipped language and in the built-in English: the
// whole of it is compared with a record kept beside the test
// (tests/ui/data/menus_<language>.txt), so that no caption, order, check mark,
// enabled state, button or key changes unseen.
//
// After a deliberate change, COLVARO_WRITE_MENU_RECORD=1 rewrites the records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/global_state.h"
#include "app/language.h"
#include "ui/layout.h"
#include "ui/menu_keys.h"
#include "ui/shell_fixture.h"

namespace colvaro::testing {
namespace {

std::string Flags(const FakeMenuItem& item) {
  std::string out;
  if (item.checked) out += " [checked]";
  if (item.disabled) out += " [disabled]";
  if (item.hidden) out += " [hidden]";
  return out;
}

// Everything the recording toolkit holds of the menus, toolbar and keys, one line each.
std::string Record(const FakeToolkit& t) {
  std::ostringstream out;
  for (const std::string& title : t.menuTitles) out << "title " << title << "\n";
  for (const FakeMenuItem& item : t.menuItems) {
    if (item.separator) {
      out << "separator " << item.path << "\n";
    } else {
      out << "item " << item.path << " | " << item.command << " | " << item.text << Flags(item) << "\n";
    }
  }
  for (const FakeMenuItem& item : t.popupItems) {
    if (item.separator) {
      out << "pop-up separator\n";
    } else {
      out << "pop-up " << item.command << " | " << item.text << "\n";
    }
  }
  for (const auto& [command, tip] : t.toolbar) out << "toolbar " << command << " | " << tip << "\n";
  // A key given twice does what it was given last.
  std::map<std::string, int> keys;
  for (const auto& [k, command] : t.shortcuts) keys[KeyName(k)] = command;
  for (const auto& [k, command] : keys) out << "key " << k << " | " << command << "\n";
  return out.str();
}

class CommandMenusTest : public ShellTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CommandMenusTest, MenusToolbarAndKeysAreAsRecorded) {
  const std::string language = GetParam();
  UseLanguage(language == "none" ? "eng" : language);
  ASSERT_TRUE(StartUpProgram());
  if (language == "none") {  // no language file: the built-in English texts
    G().languageCode = "none";
    LoadLanguageTable();
    tk->menuItems.clear();
    tk->menuTitles.clear();
    tk->popupItems.clear();
    tk->toolbar.clear();
    tk->shortcuts.clear();
    BuildMainWindow();
  }
  const std::string record = Record(*tk);
  const std::filesystem::path path =
      std::filesystem::path(COLVARO_SOURCE_DIR) / "tests/ui/data" / ("menus_" + language + ".txt");
  if (std::getenv("COLVARO_WRITE_MENU_RECORD") != nullptr) {
    std::ofstream(path, std::ios::binary) << record;
    GTEST_SKIP() << "record written: " << path;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Line by line, so that a difference names its entry.
  std::istringstream a(record), b(kept);
  std::string got, want;
  for (int line = 1; std::getline(b, want); ++line) {
    ASSERT_TRUE(std::getline(a, got)) << "missing from line " << line << ": " << want;
    EXPECT_EQ(got, want) << "line " << line;
  }
  EXPECT_FALSE(std::getline(a, got)) << "more than recorded: " << got;
}

INSTANTIATE_TEST_SUITE_P(Languages, CommandMenusTest, ::testing::Values("eng", "fr", "none"));

}  // namespace
}  // namespace colvaro::testing
