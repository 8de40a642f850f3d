// The recovery copy: written after the interval while there are unsaved
// changes, taken from the document as it was, removed by a clean quit, and
// offered at the next start.
#include "io/recovery.h"

#include <cstdlib>

#include "app/app_settings.h"
#include "io/document_file.h"
#include "io/ora_read.h"
#include "io/picture_export.h"
#include "io_fixture.h"

namespace colvaro::testing {
namespace {

class RecoveryTest : public IoTest {
 protected:
  void SetUp() override {
    IoTest::SetUp();
    const char* old = std::getenv("XDG_STATE_HOME");
    saved_ = old ? old : "";
    ::setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
    ResetAppSettings();
    AppSet().recoverySeconds = 300;
    EndRecovery();  // no copy of an earlier test, no interval running
  }
  void TearDown() override {
    EndRecovery();
    if (saved_.empty()) {
      ::unsetenv("XDG_STATE_HOME");
    } else {
      ::setenv("XDG_STATE_HOME", saved_.c_str(), 1);
    }
    IoTest::TearDown();
  }
  bool CopyThere() const { return std::filesystem::exists(RecoveryPath()); }
  std::string saved_;
};

TEST_F(RecoveryTest, WrittenAfterTheIntervalOfUnsavedChangesFromTheDocumentAsItWas) {
  EXPECT_EQ(RecoveryPath(), (folder / "state" / "colvaro" / "recovery.ora").string());
  TickRecovery(1000);  // nothing unsaved: no clock runs
  TickRecovery(1000 + 400000);
  WaitForRecovery();
  EXPECT_FALSE(CopyThere());

  AddLayer();
  Pixels(502).pixels[7] = RGBA(1, 2, 3, 4);
  G().documentModified = true;
  TickRecovery(5000);
  TickRecovery(5000 + 299999);
  WaitForRecovery();
  EXPECT_FALSE(CopyThere());
  TickRecovery(5000 + 300000);
  Pixels(502).pixels[7] = RGBA(9, 9, 9, 9);  // painting goes on while the worker writes
  WaitForRecovery();
  ASSERT_TRUE(CopyThere());
  OraDocument doc;
  std::string error;
  ASSERT_TRUE(LoadOra(RecoveryPath(), doc, error)) << error;
  ASSERT_EQ(doc.layers.size(), 2u);
  EXPECT_EQ(doc.layers[1].pixels.pixels[7], RGBA(1, 2, 3, 4));
  EXPECT_EQ(doc.width, 40);

  EndRecovery();  // a clean quit
  EXPECT_FALSE(CopyThere());

  // A save of the document makes the copy past; an export does not.
  G().documentModified = true;
  TickRecovery(400000);
  TickRecovery(700000);
  WaitForRecovery();
  ASSERT_TRUE(CopyThere());
  Answer(Path("flat.png"));
  ExportPng();
  WaitForExport();
  ASSERT_TRUE(std::filesystem::exists(Path("flat.png")));
  EXPECT_TRUE(CopyThere());
  G().documentModified = true;
  Answer(Path("saved.cvd"));
  SaveDocument();
  ASSERT_TRUE(std::filesystem::exists(Path("saved.cvd")));
  EXPECT_FALSE(G().documentModified);
  EXPECT_FALSE(CopyThere());

  AppSet().recoverySeconds = 0;  // copies off
  EXPECT_FALSE(RecoveryWaiting());
}

TEST_F(RecoveryTest, OfferedAtStartRestoredAsAnUntitledDocumentWithUnsavedChanges) {
  OfferRecovery();  // nothing there: no question
  EXPECT_TRUE(fake->requests.empty());

  AddLayer();
  AddLayer();
  Pixels(503).pixels[0] = RGBA(200, 0, 0, 255);
  G().documentModified = true;
  TickRecovery(0);
  TickRecovery(300000);
  WaitForRecovery();
  ASSERT_TRUE(CopyThere());

  // The next start: one fresh layer.
  ResetGlobalState();
  G().docWidth = 40;
  G().docHeight = 30;
  FreeAllImages();
  AddLayer();
  Answer("", false);  // "Non"
  OfferRecovery();
  ASSERT_EQ(fake->requests.size(), 1u);
  EXPECT_EQ(fake->requests[0].kind, ModalRequest::Kind::kYesNo);
  EXPECT_NE(fake->requests[0].text.find("/20"), std::string::npos) << fake->requests[0].text;  // the date
  EXPECT_EQ(G().layers.size(), 1u);

  Answer("");  // "Oui"
  OfferRecovery();
  ASSERT_EQ(G().layers.size(), 3u);
  EXPECT_EQ(Pixels(503).pixels[0], RGBA(200, 0, 0, 255));
  EXPECT_EQ(G().docName, "Untitled");
  EXPECT_TRUE(G().documentModified);
}

}  // namespace
}  // namespace colvaro::testing
