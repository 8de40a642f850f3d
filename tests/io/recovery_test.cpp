// The recovery copy: written after the interval while there are unsaved
// changes, taken from the document as it was, removed by a clean quit, and
// offered at the next start.
#include "io/recovery.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

#include "app/app_settings.h"
#include "document/history.h"
#include "document/workspace.h"
#include "io/document_file.h"
#include "io/ora_file.h"
#include "io/ora_read.h"
#include "io/picture_export.h"
#include "io/recovery_files.h"
#include "io/save_job.h"
#include "io_fixture.h"
#include "ui/file_commands.h"
#include "ui/file_jobs.h"
#include "ui/picture_commands.h"
#include "ui/recovery_offer.h"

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
  // The ticks of one interval from `start`, the worker waited for: how the copy went, if one was made.
  static std::optional<RecoveryCopyResult> Interval(std::uint32_t start) {
    std::optional<RecoveryCopyResult> result = TickRecovery(start);
    if (!result) result = TickRecovery(start + 300000);
    WaitForRecovery();
    if (!result) result = TickRecovery(start + 300001);
    return result;
  }
  std::string saved_;
};

TEST_F(RecoveryTest, WrittenAfterTheIntervalOfUnsavedChangesFromTheDocumentAsItWas) {
  EXPECT_EQ(RecoveryPath(), (folder / "state" / "colvaro" / ("recovery-" + RecoveryInstanceKey() + "-1.ora")).string());
  TickRecovery(1000);  // nothing unsaved: no clock runs
  TickRecovery(1000 + 400000);
  WaitForRecovery();
  EXPECT_FALSE(CopyThere());

  AddLayer();
  Pixels(502).pixels[7] = RGBA(1, 2, 3, 4);
  CurrentDocument().modified = true;
  TickRecovery(5000);
  TickRecovery(5000 + 299999);
  WaitForRecovery();
  EXPECT_FALSE(CopyThere());
  TickRecovery(5000 + 300000);
  {
    const HistoryStep step;  // painting goes on while the worker writes
    BeforeLayerChange(LayerIdAt(502), {7, 0, 1, 1});
    Pixels(502).pixels[7] = RGBA(9, 9, 9, 9);
  }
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
  CurrentDocument().modified = true;
  TickRecovery(400000);
  TickRecovery(700000);
  WaitForRecovery();
  ASSERT_TRUE(CopyThere());
  Answer(Path("flat.png"));
  ExportPng();
  WaitForExport();
  ASSERT_TRUE(std::filesystem::exists(Path("flat.png")));
  EXPECT_TRUE(CopyThere());
  CurrentDocument().modified = true;
  Answer(Path("saved.cvd"));
  SaveDocument();
  WaitForSave();
  ASSERT_TRUE(std::filesystem::exists(Path("saved.cvd")));
  EXPECT_FALSE(CurrentDocument().modified);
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
  CurrentDocument().modified = true;
  TickRecovery(0);
  TickRecovery(300000);
  WaitForRecovery();
  ASSERT_TRUE(CopyThere());
  // This program's own copy is never offered to it.
  OfferRecovery();
  EXPECT_TRUE(fake->requests.empty());

  // The next start, after a program that left the copy ended without a lock
  // (killed): one fresh layer.
  const std::filesystem::path state = folder / "state" / "colvaro";
  std::filesystem::rename(RecoveryPath(), state / "recovery-1-1-1.ora");
  std::filesystem::rename(RecoveryRecordPath(RecoveryPath()), state / "recovery-1-1-1.txt");
  ResetGlobalState();
  CurrentDocument().width = 40;
  CurrentDocument().height = 30;
  FreeAllImages();
  AddLayer();
  Answer("", false);  // "Non"
  OfferRecovery();
  ASSERT_EQ(fake->requests.size(), 1u);
  EXPECT_EQ(fake->requests[0].kind, ModalRequest::Kind::kYesNo);
  EXPECT_NE(fake->requests[0].text.find("/20"), std::string::npos) << fake->requests[0].text;  // the date
  EXPECT_EQ(CurrentDocument().layers.size(), 1u);

  Answer("");  // "Oui"
  OfferRecovery();
  ASSERT_EQ(CurrentDocument().layers.size(), 3u);
  EXPECT_EQ(Pixels(503).pixels[0], RGBA(200, 0, 0, 255));
  EXPECT_EQ(CurrentDocument().name, "Untitled");
  EXPECT_TRUE(CurrentDocument().modified);
}

// A copy is made only when the document changed since the last one written:
// left alone, nothing is written again and the main loop need not keep time.
TEST_F(RecoveryTest, RewrittenOnlyWhenTheDocumentChangedSinceTheLastCopy) {
  AddLayer();
  CurrentDocument().modified = true;
  std::optional<RecoveryCopyResult> result = Interval(0);
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->written);
  EXPECT_EQ(result->path, RecoveryPath());
  ASSERT_TRUE(CopyThere());

  std::filesystem::remove(RecoveryPath());  // a rewrite would bring it back
  EXPECT_FALSE(RecoveryWaiting());
  for (std::uint32_t start : {400000u, 800000u}) EXPECT_FALSE(Interval(start).has_value());
  EXPECT_FALSE(CopyThere());

  // A change, an undo and a redo are each a change to copy.
  const std::function<void()> changes[] = {[] { SetActiveLayerOpacity(50); }, [] { ASSERT_TRUE(UndoStep()); },
                                           [] { ASSERT_TRUE(RedoStep()); }};
  std::uint32_t start = 1200000;
  for (const auto& change : changes) {
    change();
    EXPECT_TRUE(RecoveryWaiting());
    result = Interval(start);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->written) << result->reason;
    ASSERT_TRUE(CopyThere());
    std::filesystem::remove(RecoveryPath());
    EXPECT_FALSE(Interval(start + 400000).has_value());
    EXPECT_FALSE(CopyThere());
    start += 800000;
  }
}

// A copy that cannot be written says why, and stays due: it is tried again
// an interval later until it is written.
TEST_F(RecoveryTest, AFailedCopyIsReportedAndTriedAgainEachInterval) {
  CurrentDocument().modified = true;
  std::filesystem::create_directories(RecoveryPath());  // a folder where the file goes
  for (std::uint32_t start : {0u, 400000u}) {
    const std::optional<RecoveryCopyResult> result = Interval(start);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->written);
    EXPECT_EQ(result->path, RecoveryPath());
    EXPECT_FALSE(result->reason.empty());
    EXPECT_TRUE(RecoveryWaiting());
  }
  std::filesystem::remove(RecoveryPath());
  std::optional<RecoveryCopyResult> result = Interval(800000);
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->written) << result->reason;
  EXPECT_TRUE(CopyThere());
  EXPECT_FALSE(RecoveryWaiting());

  // A state folder that cannot be made: the copy fails before it starts.
  EndRecovery();
  const std::filesystem::path blocked = folder / "state" / "colvaro";
  std::filesystem::remove_all(blocked);
  WriteBytes(blocked.string(), "a file, not a folder");
  CurrentDocument().modified = true;
  EXPECT_FALSE(TickRecovery(0).has_value());
  result = TickRecovery(300000);
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->written);
  EXPECT_EQ(result->path, blocked.string());
  EXPECT_FALSE(result->reason.empty());
  std::filesystem::remove(blocked);
}

// Every open document with unsaved changes has a copy of its own; closing
// one removes its copy; at the next start both copies are offered and each
// restored one opens as a document of its own.
TEST_F(RecoveryTest, TwoDocumentsTwoCopiesOfferedAndRestoredAsTwoDocuments) {
  AddLayer();
  Pixels(502).pixels[0] = RGBA(10, 0, 0, 255);
  SetDocumentName("first");
  CurrentDocument().modified = true;
  const DocumentSerial first = CurrentSerial();
  AddDocument();
  CurrentDocument().width = 20;
  CurrentDocument().height = 10;
  AddLayer();  // a new document starts with no layer
  AddLayer();
  Pixels(502).pixels[0] = RGBA(0, 20, 0, 255);
  SetDocumentName("second");
  CurrentDocument().modified = true;
  const DocumentSerial second = CurrentSerial();
  MakeCurrent(IndexOf(first));  // the copies do not follow the current document
  EXPECT_TRUE(RecoveryWaiting());
  for (std::uint32_t start = 0; RecoveryWaiting() && start < 4000000; start += 400000) Interval(start);
  ASSERT_TRUE(std::filesystem::exists(RecoveryPath(first)));
  ASSERT_TRUE(std::filesystem::exists(RecoveryPath(second)));
  EXPECT_FALSE(TickRecovery(5000000).has_value());
  EXPECT_EQ(MillisecondsToRecoveryTick(5000000), -1);  // both kept: nothing to wait for

  // A third document closed with unsaved changes: its copy goes with it.
  AddDocument();
  AddLayer();
  CurrentDocument().modified = true;
  const DocumentSerial third = CurrentSerial();
  for (std::uint32_t start = 5000000; RecoveryWaiting() && start < 8000000; start += 400000) Interval(start);
  ASSERT_TRUE(std::filesystem::exists(RecoveryPath(third)));
  EndRecovery(third);
  CloseDocumentAt(IndexOf(third));
  EXPECT_FALSE(std::filesystem::exists(RecoveryPath(third)));
  EXPECT_TRUE(std::filesystem::exists(RecoveryPath(first)));

  // The program is killed: its copies are another's at the next start.
  const std::filesystem::path state = folder / "state" / "colvaro";
  for (const auto& [serial, n] : {std::pair{first, 1}, std::pair{second, 2}}) {
    const std::string dead = "recovery-1-1-" + std::to_string(n);
    std::filesystem::rename(RecoveryPath(serial), state / (dead + ".ora"));
    std::filesystem::rename(RecoveryRecordPath(RecoveryPath(serial)), state / (dead + ".txt"));
  }
  CloseDocumentAt(IndexOf(second));
  CloseDocumentAt(IndexOf(first));
  ASSERT_EQ(DocumentCount(), 1u);
  ResetGlobalState();
  FreeAllImages();
  ClearHistory();
  Answer("");  // "Oui"
  Answer("");
  OfferRecovery();
  ASSERT_EQ(fake->requests.size(), 2u);
  ASSERT_EQ(DocumentCount(), 2u);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < DocumentCount(); ++i) {
    const Document& doc = DocumentAt(i);
    names.push_back(doc.name);
    EXPECT_TRUE(doc.modified);
    EXPECT_TRUE(doc.path.empty());
    if (doc.name == "first") {
      ASSERT_EQ(doc.layers.size(), 2u);
      EXPECT_EQ(doc.layers[1].pixels.pixels[0], RGBA(10, 0, 0, 255));
    } else {
      ASSERT_EQ(doc.layers.size(), 2u);
      EXPECT_EQ(doc.width, 20);
      EXPECT_EQ(doc.layers[1].pixels.pixels[0], RGBA(0, 20, 0, 255));
    }
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"first", "second"}));
  // Both are copied again under this program's name.
  for (std::uint32_t start = 0; RecoveryWaiting() && start < 4000000; start += 400000) Interval(start);
  for (std::size_t i = 0; i < DocumentCount(); ++i) EXPECT_TRUE(std::filesystem::exists(RecoveryPath(SerialOf(i))));
  CloseDocumentAt(1);
}

}  // namespace
}  // namespace colvaro::testing
