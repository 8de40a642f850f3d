// Save, Save As and the exports ask before they replace a file that is not the
// document's own, in the interface's language; the answer No writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "document/workspace.h"
#include "io/document_file.h"
#include "io/export_job.h"
#include "io/picture_export.h"
#include "io/replaced_files.h"
#include "io/save_job.h"
#include "io_fixture.h"
#include "ui/file_commands.h"
#include "ui/file_jobs.h"
#include "ui/picture_commands.h"

namespace colvaro::testing {
namespace {

// The using declarations make Answer and Path public, because the closures stored in ReplaceCase
// are not members of the fixture and reach it only through the reference passed to act.
class ReplaceQuestionTest : public IoTest {
 public:
  using IoTest::Answer;
  using IoTest::Path;
  // Only yes/no requests are counted, each adding 1, so a request of another kind kept in the same
  // list does not disturb the number.
  int Questions() const {
    int n = 0;
    for (const ModalRequest& r : fake->requests) n += r.kind == ModalRequest::Kind::kYesNo;
    return n;
  }
};

struct ReplaceCase {
  const char* name;
  // For the description case this is not the file asked for: the user names pix.cvd, but pix.ora
  // is the file already there and the one the question must name.
  const char* existing;  // a file there before ("" none)
  std::function<void(ReplaceQuestionTest&)> act;
  bool asked;
};

TEST_F(ReplaceQuestionTest, AnotherExistingFileIsReplacedOnlyAfterYes) {
  // The returned closure keeps the bare pointer, which is sound for string literals. It waits for
  // the worker, so the checks after act see the finished file or its absence.
  const auto saveAs = [](const char* name) {
    return [name](ReplaceQuestionTest& t) {
      t.Answer(t.Path(name));
      SaveDocumentAs();
      WaitForSave();
    };
  };
  const auto exportPng = [](const char* name) {
    return [name](ReplaceQuestionTest& t) {
      t.Answer(t.Path(name));
      ExportPng();
      WaitForExport();
    };
  };
  const ReplaceCase cases[] = {
      {"Save As onto another document", "other.ora", saveAs("other.ora"), true},
      {"Save As of a description whose pixels are there", "pix.ora", saveAs("pix.cvd"), true},
      {"Save As to a new name", "", saveAs("new.ora"), false},
      {"export onto a picture", "shot.png", exportPng("shot.png"), true},
      {"export to a new picture", "", exportPng("fresh.png"), false},
  };
  for (const bool yes : {false, true}) {
    for (const ReplaceCase& c : cases) {
      SetDocumentName("Untitled");  // no file of its own
      const std::string before = "old bytes";
      if (*c.existing) WriteBytes(Path(c.existing), before);
      fake->requests.clear();
      fake->yesNoAnswer = yes;
      c.act(*this);
      ASSERT_EQ(Questions(), c.asked ? 1 : 0) << c.name;
      if (c.asked) {
        const ModalRequest* q = nullptr;
        for (const ModalRequest& r : fake->requests) {
          if (r.kind == ModalRequest::Kind::kYesNo) q = &r;
        }
        EXPECT_EQ(q->text, "Le fichier " + Path(c.existing) + " existe déjà. Le remplacer ?") << c.name;
        EXPECT_EQ(q->yesText, "Oui");
        EXPECT_EQ(q->noText, "Non");
        // The two sides agree when No left the old bytes and when Yes changed them, so one line
        // checks both answers.
        EXPECT_EQ(Contents(Path(c.existing)) == before, !yes) << c.name;
      }
      // A file left by one case would change the next: new.ora written in the No round would
      // already exist in the Yes round, where no question is expected. Removing a name that is not
      // there is no error.
      for (const char* written : {"other.ora", "pix.ora", "pix.cvd", "new.ora", "shot.png", "fresh.png"}) {
        std::filesystem::remove(Path(written));
      }
    }
  }
}

TEST_F(ReplaceQuestionTest, TheDocumentsOwnFileIsSavedWithoutAQuestion) {
  // With No prepared, a question wrongly asked would also stop the save instead of passing
  // unnoticed.
  fake->yesNoAnswer = false;
  for (const char* name : {"mine.ora", "mine.cvd"}) {
    Answer(Path(name));
    SaveDocumentAs();  // a new name: nothing asked
    WaitForSave();
    // The first save only sets the scene, so its requests are dropped and the count covers the
    // second save alone.
    fake->requests.clear();
    Answer(Path(name));
    SaveDocumentAs();  // its own file again
    WaitForSave();
    EXPECT_EQ(Questions(), 0) << name;
    EXPECT_EQ(CurrentDocument().path, Path(name));
  }
  // Opened from its .cvd, the document's pixels are its own too.
  Answer(Path("mine.ora"));
  SaveDocumentAs();
  WaitForSave();
  // The requests were last cleared inside the loop, so this count covers the second save of
  // mine.cvd as well as this one onto its pixel file.
  EXPECT_EQ(Questions(), 0);
}

}  // namespace
}  // namespace colvaro::testing
