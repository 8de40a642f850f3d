// The file code on its own, no toolkit: what a save would replace, what a
// failed read says, and how a save ends.
#include "io/document_open.h"
#include "io/io_fixture.h"
#include "io/replaced_files.h"
#include "io/save_job.h"

namespace colvaro::testing {
namespace {

using FileResultsTest = IoTest;

TEST_F(FileResultsTest, WhatASaveWouldReplace) {
  WriteBytes(Path("taken.ora"), "x");
  WriteBytes(Path("pix.ora"), "x");
  struct Case {
    const char* what;
    std::string path, own, replaced;
  };
  const Case cases[] = {
      {"a new name", Path("new.ora"), "", ""},
      {"another document", Path("taken.ora"), "", Path("taken.ora")},
      {"its own file", Path("taken.ora"), Path("taken.ora"), ""},
      {"a description whose pixels are there", Path("pix.cvd"), "", Path("pix.ora")},
      {"its own pixels beside its description", Path("pix.ora"), Path("pix.cvd"), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FileReplacedBySave(c.path, c.own), c.replaced) << c.what;
  EXPECT_EQ(FileReplacedByExport(Path("taken.ora")), Path("taken.ora"));
  EXPECT_EQ(FileReplacedByExport(Path("none.png")), "");
}

TEST_F(FileResultsTest, AFailedReadSaysWhichFileAndWhy) {
  WriteBytes(Path("bad.ora"), "not a zip");
  WriteBytes(Path("alone.cvd"), "; Fichier colvaro\r\n");
  OraDocument doc;
  std::string oraPath;
  FileFailure failure;
  EXPECT_FALSE(ReadDocumentFile(Path("bad.ora"), doc, oraPath, failure));
  EXPECT_EQ(failure.textKey, "box_openFailed");
  EXPECT_EQ(failure.path, Path("bad.ora"));
  EXPECT_FALSE(failure.reason.empty());
  EXPECT_FALSE(ReadDocumentFile(Path("alone.cvd"), doc, oraPath, failure));
  EXPECT_EQ(failure.textKey, "box_cvdNoPixels");
  EXPECT_EQ(failure.value, Path("alone.cvd"));
  EXPECT_EQ(failure.path, Path("alone.ora"));
  EXPECT_TRUE(fake->requests.empty()) << "nothing shown";
}

TEST_F(FileResultsTest, ASaveEndsWithItsOutcomeAndShowsNothing) {
  CurrentDocument().modified = true;
  StartSave(Path("done.ora"));
  StartSave(Path("nofolder/x.ora"));
  const std::vector<SaveOutcome> outcomes = FinishAllSaves();
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_TRUE(outcomes[0].written);
  EXPECT_TRUE(outcomes[0].named);
  EXPECT_FALSE(outcomes[1].written);
  EXPECT_EQ(outcomes[1].failure.textKey, "box_writeFailed");
  EXPECT_EQ(outcomes[1].failure.path, Path("nofolder/x.ora"));
  EXPECT_FALSE(CurrentDocument().modified);
  EXPECT_EQ(CurrentDocument().path, Path("done.ora"));  // the failed one names nothing
  EXPECT_TRUE(fake->requests.empty());
  EXPECT_TRUE(fake->statusTexts.empty());
}

}  // namespace
}  // namespace colvaro::testing
