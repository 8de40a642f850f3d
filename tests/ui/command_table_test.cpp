// The command table: each number once, each key once, every entry doing
// something, its texts in both shipped languages, every number the window
// delivers known to it; an unknown number is a fault that does nothing.
#include "ui/command_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/global_state.h"
#include "app/language.h"
#include "support/shipped_language.h"
#include "ui/command_menus.h"
#include "ui/menu_keys.h"
#include "ui/shell_fixture.h"

namespace colvaro::testing {
namespace {

TEST(CommandTableTest, EveryNumberOnceAndEveryEntryRuns) {
  std::set<MenuItemNumber> numbers;
  for (const Command& c : CommandTable()) {
    EXPECT_TRUE(numbers.insert(c.number).second) << "number given twice: " << c.number;
    EXPECT_NE(c.run, nullptr) << "no handler: " << c.number;
    EXPECT_FALSE(c.captionKey && !c.caption.empty()) << "two captions: " << c.number;
    EXPECT_FALSE(c.hint && c.hintKey) << "two hints: " << c.number;
    EXPECT_EQ(FindCommand(c.number), &c);
  }
  EXPECT_EQ(FindCommand(-1), nullptr);
  EXPECT_EQ(FindCommand(999), nullptr);
}

TEST(CommandTableTest, NoKeyIsBoundTwice) {
  std::map<std::string, MenuItemNumber> bound;
  for (const Command& c : CommandTable()) {
    for (const std::string& keys : c.keys) {
      ASSERT_FALSE(keys.empty()) << c.number;
      const auto [it, fresh] = bound.emplace(KeyName(keys), c.number);
      EXPECT_TRUE(fresh) << keys << " is bound to " << it->second << " and " << c.number;
    }
  }
}

class CommandTextsTest : public ::testing::TestWithParam<const char*> {};

// Every key the table names is an entry of the program's language table and
// has a text in the shipped file; every hint the menu shows names a key that
// is bound to its entry.
TEST_P(CommandTextsTest, CaptionsAndHintsComeFromTheLanguageFile) {
  LoadShippedLanguage(GetParam());
  const LanguageTable table = G().languageTable;  // before any look-up adds to it
  for (const Command& c : CommandTable()) {
    SCOPED_TRACE(c.number);
    for (const char* key : {c.captionKey, c.hintKey}) {
      if (!key) continue;
      ASSERT_EQ(table.count(key), 1u) << key;
      EXPECT_FALSE(table.at(key).empty()) << key;
    }
    const std::string shown = MenuText(c);
    const std::size_t tab = shown.find('\t');
    if (tab == std::string::npos || HintKeys(shown.substr(tab + 1)).empty()) continue;
    bool bound = false;
    for (const std::string& keys : c.keys) bound |= KeyName(keys) == KeyName(HintKeys(shown.substr(tab + 1)));
    EXPECT_TRUE(bound) << shown;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, CommandTextsTest, ::testing::Values("eng", "fr"));

class CommandDispatchTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(StartUpProgram());
  }
  const FakeMenuItem* Entry(MenuItemNumber n) const {
    for (const FakeMenuItem& item : tk->menuItems) {
      if (!item.separator && item.command == n) return &item;
    }
    return nullptr;
  }
};

// Whatever the menus, the pop-up, the toolbar and the keys deliver has its entry.
TEST_F(CommandDispatchTest, EveryNumberTheWindowDeliversIsInTheTable) {
  for (const FakeMenuItem& item : tk->menuItems) {
    if (!item.separator) {
      EXPECT_NE(FindCommand(item.command), nullptr) << "menu " << item.command;
    }
  }
  for (const FakeMenuItem& item : tk->popupItems) {
    if (!item.separator) {
      EXPECT_NE(FindCommand(item.command), nullptr) << "pop-up " << item.command;
    }
  }
  for (const auto& [n, tip] : tk->toolbar) {
    if (n >= 0) {
      EXPECT_NE(FindCommand(n), nullptr) << "toolbar " << n;
    }
  }
  for (const auto& [keys, n] : tk->shortcuts) EXPECT_NE(FindCommand(n), nullptr) << keys;
}

#ifdef NDEBUG
// A number no entry has does nothing, and says so once on stderr.
TEST_F(CommandDispatchTest, AnUnknownNumberIsLoggedAndDoesNothing) {
  const GlobalState before = G();
  const std::size_t requests = tk->requests.size();
  ::testing::internal::CaptureStderr();
  Command(999);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(log, "colvaro: no command has the number 999; nothing done\n");
  EXPECT_EQ(tk->requests.size(), requests);
  EXPECT_EQ(G().tool, before.tool);
  EXPECT_EQ(G().brushSize, before.brushSize);
  EXPECT_EQ(G().quitRequested, before.quitRequested);
}
#else
TEST_F(CommandDispatchTest, AnUnknownNumberStopsADebugBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(RunCommand(999), "no command has the number 999");
}
#endif

// A mark shows the setting however it changed: by its entry, its key or the
// tool panel's box.
TEST_F(CommandDispatchTest, CheckMarksFollowTheirSettings) {
  ASSERT_NE(Entry(100), nullptr);
  const bool was = Entry(100)->checked;
  Command(100);  // the key D delivers the entry's number; the toolkit turns no mark
  EXPECT_EQ(Entry(100)->checked, !was);
  EXPECT_EQ(Entry(100)->checked, G().fixedSize == 0);
  tk->SetGadgetState(ctl::kRandomSizeBox, G().fixedSize == 0 ? 0 : 1);  // the box turned by hand
  Control(ctl::kRandomSizeBox);
  EXPECT_EQ(Entry(100)->checked, was);
  EXPECT_EQ(Entry(100)->checked, G().fixedSize == 0);
  Command(101);
  EXPECT_EQ(Entry(101)->checked, G().randomRotation == 1);
}

}  // namespace
}  // namespace colvaro::testing
