// File > Open Recent and the command line's document.
#include "ui/recent_menu.h"

#include <gtest/gtest.h>

#include "app/app_settings.h"
#include "app/language.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "io/document_file.h"
#include "io/save_job.h"
#include "shell/startup.h"
#include "ui/file_jobs.h"
#include "ui/shell_fixture.h"

namespace colvaro::testing {
namespace {

class RecentMenuTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseLanguage("fr");  // the texts are checked as the French interface shows them
    ASSERT_TRUE(StartUpProgram());
    tk->requests.clear();
  }
  std::string Path(const std::string& name) const { return (Folder() / name).string(); }
  void SaveAs(const std::string& name) {
    tk->answers.push_back(Accept(Path(name)));
    Command(30);
    if (WaitForSave()) RefreshRecentMenu();  // as the main loop does when the save is written
  }
  const FakeMenuItem* Entry(MenuItemNumber n) const {
    for (const FakeMenuItem& item : tk->menuItems) {
      if (!item.separator && item.command == n) return &item;
    }
    return nullptr;
  }
  // The captions of the entries shown, in menu order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < kMaxRecentDocuments; ++i) {
      const FakeMenuItem* e = Entry(RecentCommand(i));
      if (e != nullptr && !e->hidden) out.push_back(e->text);
    }
    return out;
  }
  std::string Caption(const std::string& name) const {
    std::string text = name;
    text.append("  (").append(Folder().string()).append(")");
    return text;
  }
};

TEST_F(RecentMenuTest, TheNewestSavedOrOpenedComesFirstAndEachEntryOpensItsDocument) {
  EXPECT_EQ(Shown(), std::vector<std::string>{LookUpText("RecentEmpty")});
  Command(31);  // nothing to open
  EXPECT_TRUE(tk->requests.empty());

  SaveAs("a.ora");
  SaveAs("b");
  tk->yesNoAnswer = true;  // a.ora is there: replace it
  SaveAs("a.ora");
  tk->yesNoAnswer.reset();
  EXPECT_EQ(Shown(), (std::vector<std::string>{Caption("a.ora"), Caption("b.ora")}));
  EXPECT_EQ(Entry(221)->path, Entry(31)->path);  // in the same submenu

  AddLayer();
  Command(221);  // b.ora
  EXPECT_EQ(tk->WindowTitle(win::kMain), "Colvaro 0.156 - [b.ora]");
  EXPECT_EQ(CurrentDocument().layers.size(), 1u);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Caption("b.ora"), Caption("a.ora")}));

  // A document that has gone is taken off the list, with a word.
  std::filesystem::remove(Path("a.ora"));
  tk->requests.clear();
  Command(221);
  ASSERT_EQ(tk->requests.size(), 1u);
  EXPECT_EQ(tk->requests[0].title, "Erreur");
  EXPECT_NE(tk->requests[0].text.find(Path("a.ora")), std::string::npos);
  EXPECT_EQ(Shown(), std::vector<std::string>{Caption("b.ora")});
  EXPECT_EQ(tk->WindowTitle(win::kMain), "Colvaro 0.156 - [b.ora]");
}

TEST_F(RecentMenuTest, EightAreKeptAndComeBackFromTheSettingsFileExactly) {
  for (const char* name :
       {"d1.ora", "d2.ora", "d3.ora", "d4.ora", "d5.ora", "d6.ora", "d7.ora", "d8.ora", "d9.ora", "d10.ora"}) {
    SaveAs(name);
  }
  // Ten saves against a limit of eight: d1 and d2, the oldest, drop off, leaving d10 down to d3.
  ASSERT_EQ(AppSet().recentDocuments.size(), 8u);
  EXPECT_EQ(AppSet().recentDocuments.front(), Path("d10.ora"));
  EXPECT_EQ(AppSet().recentDocuments.back(), Path("d3.ora"));
  EXPECT_EQ(Shown().size(), 8u);

  // The path mixes non-ASCII bytes with characters a settings file could misread: "=", ";" and a
  // literal "%25", which must not come back as "%".
  AppSet().recentDocuments[1] = "/tmp/caf\xC3\xA9 100%25 \xE6\x97\xA5\xE6\x9C\xAC/x=y;z.ora";
  const std::vector<std::string> kept = AppSet().recentDocuments;
  ASSERT_TRUE(WriteAppSettings());
  ReadAppSettings();
  EXPECT_EQ(AppSet().recentDocuments, kept);

  // Shorter again: nothing of the longer list comes back.
  AppSet().recentDocuments.resize(2);
  ASSERT_TRUE(WriteAppSettings());
  ReadAppSettings();
  EXPECT_EQ(AppSet().recentDocuments.size(), 2u);
}

TEST_F(RecentMenuTest, TheCommandLinesDocumentIsOpenedAfterStartUp) {
  SaveAs("start.ora");
  SetDocumentName("Untitled");  // the program's own start: a document without a file
  AddLayer();
  AddLayer();
  CurrentDocument().modified = false;
  OpenStartDocument({Path("start.ora")});
  EXPECT_EQ(CurrentDocument().layers.size(), 1u);
  EXPECT_EQ(tk->WindowTitle(win::kMain), "Colvaro 0.156 - [start.ora]");
  EXPECT_EQ(DocumentCount(), 1u);  // the untouched start document made way for it

  // A name given in the working folder is taken exactly: another case is another file.
  tk->requests.clear();
  OpenStartDocument({"START.ora"});
  ASSERT_EQ(tk->requests.size(), 1u);
  EXPECT_EQ(tk->requests[0].title, "Erreur");
  // The same file by its name alone is the document open already: shown, not opened twice.
  AddLayer();
  CurrentDocument().modified = false;
  OpenStartDocument({"start.ora"});
  EXPECT_EQ(CurrentDocument().layers.size(), 2u);
  EXPECT_EQ(DocumentCount(), 1u);

  tk->requests.clear();
  OpenStartDocument({Path("missing.ora")});
  ASSERT_EQ(tk->requests.size(), 1u);
  EXPECT_EQ(tk->requests[0].title, "Erreur");
  EXPECT_EQ(tk->WindowTitle(win::kMain), "Colvaro 0.156 - [start.ora]");
}

}  // namespace
}  // namespace colvaro::testing
