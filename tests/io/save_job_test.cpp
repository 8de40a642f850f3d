// Saving on a worker from a snapshot of the document: the file holds the
// document as it was when the save began whatever the painter does meanwhile,
// the pictures made from a snapshot are the program's own, and quitting waits.
#include "io/save_job.h"

#include "app/language.h"
#include "document/blend_modes.h"
#include "document/canvas_reference.h"
#include "document/canvas_show.h"
#include "document/history.h"
#include "document/layer_snapshot.h"
#include "document/workspace.h"
#include "io/document_file.h"
#include "io/export_job.h"
#include "io/ora_file.h"
#include "io/ora_read.h"
#include "io/picture_export.h"
#include "io_fixture.h"
#include "platform/clock.h"
#include "ui/commands.h"
#include "ui/file_commands.h"
#include "ui/file_jobs.h"

namespace colvaro::testing {
namespace {

class SaveJobTest : public IoTest {
 protected:
  // 1000 x 700 (not whole tiles), three layers of noise: a save takes long
  // enough for the painting that follows it to fall within it.
  void SetUp() override {
    IoTest::SetUp();
    G().languageCode = "";  // the English texts
    LoadLanguageTable();
    CurrentDocument().width = 1000;
    CurrentDocument().height = 700;
    ResetCanvasSurface(1000, 700);
    FreeAllImages();
    CurrentDocument().layers.clear();
    std::uint32_t seed = 11;
    for (int n = 0; n < 3; ++n) {
      AddLayer();
      for (Color& p : Pixels(501 + n).pixels) {
        seed = seed * 1664525u + 1013904223u;
        p = seed >> (n * 3);
      }
    }
    ClearHistory();
    CurrentDocument().modified = true;
  }

  static std::vector<Image> Layers() {
    std::vector<Image> layers;
    for (const Layer& layer : CurrentDocument().layers) layers.push_back(layer.pixels);
    return layers;
  }

  // A stroke over a layer, told to the history first as the program's are.
  static void Paint(ImageNumber n, const Rect& r, Color c) {
    const HistoryStep step;
    BeforeLayerChange(LayerIdAt(n), r);
    for (int y = r.y; y < r.y + r.h; ++y) std::fill(Pixels(n).Row(y) + r.x, Pixels(n).Row(y) + r.x + r.w, c);
    CurrentDocument().modified = true;
  }

  static void ExpectFileHolds(const std::string& path, const std::vector<Image>& layers) {
    OraDocument doc;
    std::string error;
    ASSERT_TRUE(LoadOra(path, doc, error)) << error;
    ASSERT_EQ(doc.layers.size(), layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
      EXPECT_TRUE(doc.layers[i].pixels.pixels == layers[i].pixels) << "layer " << i;
    }
  }
};

TEST_F(SaveJobTest, PaintingDuringTheSaveLeavesTheFileAsTheDocumentWas) {
  const std::vector<Image> before = Layers();
  Answer(Path("moment.ora"));
  SaveDocument();
  EXPECT_TRUE(SavePending());
  // Whatever the painter does meanwhile: strokes, an undo and a redo, a layer
  // removed and then dropped by the history.
  Paint(501, {0, 0, 1000, 700}, RGBA(1, 2, 3, 255));
  Paint(503, {63, 63, 130, 3}, RGBA(9, 9, 9, 9));
  UndoStep();
  RedoStep();
  DeleteLayer();
  const std::uint64_t limit = HistoryLimit();
  SetHistoryLimit(0);
  SetHistoryLimit(limit);
  WaitForSave();
  ExpectFileHolds(Path("moment.ora"), before);
  EXPECT_TRUE(CurrentDocument().modified);  // what was painted meanwhile is not in the file
  EXPECT_EQ(CurrentDocument().path, Path("moment.ora"));
  EXPECT_EQ(LiveSnapshots(), 0u);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(SaveJobTest, ADocumentLeftAloneIsSavedAndTheStatusBarFollows) {
  const std::vector<Image> before = Layers();
  Answer(Path("shown.cvd"));
  SaveDocument();
  EXPECT_EQ(fake->statusTexts[3].rfind("Saving: shown.cvd ", 0), 0u) << fake->statusTexts[3];
  EXPECT_TRUE(CurrentDocument().modified);  // until it is written
  bool listChanged = false;
  for (int i = 0; i < 20000 && !listChanged; ++i) {
    listChanged = PollSave();  // the main loop's polling
    Delay(1);
  }
  EXPECT_TRUE(listChanged);
  EXPECT_EQ(fake->statusTexts[3], "Saved: shown.cvd");
  EXPECT_FALSE(CurrentDocument().modified);
  EXPECT_EQ(CurrentDocument().path, Path("shown.cvd"));
  ExpectFileHolds(Path("shown.ora"), before);
  EXPECT_FALSE(Contents(Path("shown.cvd")).empty());
}

TEST_F(SaveJobTest, ASecondSaveWhileOneRunsIsWrittenAfterItFromItsOwnMoment) {
  const std::vector<Image> first = Layers();
  Answer(Path("first.ora"));
  SaveDocument();
  Paint(502, {10, 10, 500, 500}, RGBA(50, 60, 70, 255));
  const std::vector<Image> second = Layers();
  Answer(Path("second.ora"));
  SaveDocument();
  Paint(502, {0, 0, 1000, 700}, RGBA(0, 0, 0, 0));
  WaitForSave();
  ExpectFileHolds(Path("first.ora"), first);
  ExpectFileHolds(Path("second.ora"), second);
  EXPECT_EQ(CurrentDocument().path, Path("second.ora"));
  EXPECT_TRUE(CurrentDocument().modified);
}

TEST_F(SaveJobTest, QuittingDuringASaveFinishesItBeforeTheQuestion) {
  Answer(Path("last.ora"));
  SaveDocument();
  const std::size_t asked = fake->requests.size();
  EXPECT_TRUE(ConfirmQuit());  // written, nothing unsaved: nothing asked
  EXPECT_EQ(fake->requests.size(), asked);
  EXPECT_FALSE(SavePending() && fake->statusTexts[3].rfind("Saving", 0) == 0);
  ExpectFileHolds(Path("last.ora"), Layers());

  Answer(Path("again.ora"));
  SaveDocumentAs();
  Paint(501, {0, 0, 5, 5}, RGBA(1, 1, 1, 1));
  Answer("No", false);
  EXPECT_FALSE(ConfirmQuit());  // painted since: the question comes, after the save
  EXPECT_TRUE(std::filesystem::exists(Path("again.ora")));
  EXPECT_EQ(fake->requests.back().kind, ModalRequest::Kind::kYesNo);
}

TEST_F(SaveJobTest, APictureMadeFromASnapshotIsTheProgramsOwnBitForBit) {
  // Every mode, opacities, a hidden layer: the snapshot's canvas equals the
  // canvas, its flattened picture the export's flatten.
  for (int mode = 0; mode < kBlendModeCount; ++mode) {
    SCOPED_TRACE(mode);
    CurrentDocument().layers[1].blendMode = static_cast<std::int8_t>(mode);
    CurrentDocument().layers[2].blendMode = static_cast<std::int8_t>((mode + 3) % kBlendModeCount);
    CurrentDocument().layers[1].opacity = static_cast<std::uint8_t>(40 + mode * 20);
    CurrentDocument().layers[0].visible = mode % 3 == 0 ? 0 : 1;
    MarkCanvasAll();
    RefreshCanvas();
    const std::shared_ptr<DocumentSnapshot> snapshot = DocumentSnapshot::Take();
    Image canvas, flat;
    ASSERT_TRUE(snapshot->ComposeCanvas(canvas));
    ASSERT_TRUE(snapshot->Flatten(flat));
    Image overWhite;  // the canvas surface keeps the alpha; the picture without it is the stack over white
    ComposeOverWhiteReference(overWhite);
    EXPECT_TRUE(canvas.pixels == overWhite.pixels);
    EXPECT_EQ(canvas.depth, overWhite.depth);
    FlattenForExport();
    EXPECT_TRUE(flat.pixels == GetImage(img::kExport)->pixels);
  }
}

// A save belongs to the document it was taken of: it ends after another
// document became current, or after its own was closed, and marks and names
// that one alone, its pixels read whole even when the document went away.
TEST_F(SaveJobTest, ASaveMarksAndNamesTheDocumentItWasTakenOfWhicheverIsCurrent) {
  struct Case {
    const char* what;
    bool closeSaved;  // the saved document is closed while the save runs
  };
  for (const Case& c : {Case{"another made current", false}, Case{"the saved one closed", true}}) {
    SCOPED_TRACE(c.what);
    const std::vector<Image> before = Layers();
    const DocumentSerial saved = CurrentSerial();
    StartSave(Path("first.ora"));
    AddDocument();  // the other document, painted and current while the first is written
    CurrentDocument().modified = true;
    const DocumentSerial other = CurrentSerial();
    if (c.closeSaved) {
      CloseDocumentAt(IndexOf(saved));
      ASSERT_EQ(FindDocument(saved), nullptr);
    }
    const std::vector<SaveOutcome> outcomes = FinishAllSaves();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].written);
    EXPECT_EQ(outcomes[0].named, !c.closeSaved);
    ExpectFileHolds(Path("first.ora"), before);
    EXPECT_TRUE(CurrentDocument().modified);  // the other one is not saved
    EXPECT_EQ(CurrentDocument().name, "Untitled");
    EXPECT_TRUE(CurrentDocument().path.empty());
    if (!c.closeSaved) {
      const Document& first = *FindDocument(saved);
      EXPECT_FALSE(first.modified);
      EXPECT_EQ(first.name, "first.ora");
      EXPECT_EQ(first.path, Path("first.ora"));
      CloseDocumentAt(IndexOf(other));
    } else {
      // Back to the test's one document of noise.
      MakeCurrent(IndexOf(other));
      SetUp();
    }
    ASSERT_EQ(DocumentCount(), 1u);
    MakeCurrent(0);
    CurrentDocument().modified = true;
  }
}

// An export of a document without a file that fails marks that document
// modified again, not the one current when it ends.
TEST_F(SaveJobTest, AFailedExportMarksItsOwnDocumentModifiedAgain) {
  const DocumentSerial exported = CurrentSerial();
  ExportRequest request;
  request.path = Path("no-such-folder/flat.png");
  Image picture;
  ASSERT_TRUE(MakeImage(picture, 4, 4, 32));
  StartExport(std::move(picture), request);
  EXPECT_FALSE(CurrentDocument().modified);  // kept, as far as anyone knows yet
  const std::size_t other = AddDocument();
  const std::vector<ExportOutcome> outcomes = FinishAllExports();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_FALSE(outcomes[0].written);
  EXPECT_TRUE(FindDocument(exported)->modified);
  EXPECT_FALSE(DocumentAt(other).modified);
  CloseDocumentAt(other);
}

}  // namespace
}  // namespace colvaro::testing
