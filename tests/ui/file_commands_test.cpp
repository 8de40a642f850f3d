// The File menu's document commands on the recording toolkit: Save writes a
// document's own file without a chooser, Save As always asks, the choosers
// start in the document's folder and offer its name, and the quit question is
// about what was not saved.
#include "ui/file_commands.h"

#include "app/app_settings.h"
#include "app/language.h"
#include "document/history.h"
#include "document/workspace.h"
#include "io/document_file.h"
#include "io/io_fixture.h"
#include "io/ora_file.h"
#include "ui/close_document.h"
#include "ui/commands.h"
#include "ui/file_jobs.h"
#include "ui/picture_commands.h"

namespace colvaro::testing {
namespace {

// Runs the save, export, open, import, close and quit commands on files in a test folder, with a
// toolkit that records each request and gives back answers set beforehand. A test sets the answer,
// calls the command, waits for the save or export to end, and only then looks at the file, the
// document's path and its modified flag. The request list is shared by everything a test does, so
// it is cleared just before the step whose questions are counted.
class FileCommandsTest : public IoTest {
 protected:
  void SetUp() override {
    IoTest::SetUp();
    // The last folder is kept in the program-wide settings, so one left by another test would
    // change where the choosers start.
    ResetAppSettings();
  }

  // A stroke over the layer, told to the history first as the program's are.
  static void Paint(const Rect& r, Color c) {
    // The step stays open until the function returns, and BeforeLayerChange has to come before the
    // fill, while the old pixels are still there to be kept for undo. The rectangle is not
    // clipped, so it must lie inside the layer: {3, 4, 2, 2} fills columns 3 and 4 of rows 4 and
    // 5.
    const HistoryStep step;
    BeforeLayerChange(501, r);
    for (int y = r.y; y < r.y + r.h; ++y) std::fill(Pixels(501).Row(y) + r.x, Pixels(501).Row(y) + r.x + r.w, c);
    CurrentDocument().modified = true;
  }
  // Reads the pixel back from disk, so it shows what a save wrote and not what the document holds
  // in memory. A file that gives no layers yields 0 after the load check has been reported,
  // instead of an index past the end.
  static Color PixelInFile(const std::string& path, int x, int y) {
    OraDocument doc;
    std::string error;
    EXPECT_TRUE(LoadOra(path, doc, error)) << error;
    return doc.layers.empty() ? 0 : doc.layers[0].pixels.Row(y)[x];
  }
  std::size_t Choosers() const {
    std::size_t n = 0;
    for (const ModalRequest& r : fake->requests) {
      n += r.kind == ModalRequest::Kind::kSaveFile || r.kind == ModalRequest::Kind::kOpenFile;
    }
    return n;
  }
  // The answer has to be set before the command, which opens its chooser during the call.
  void SaveAs(const std::string& name) {
    Answer(Path(name));
    SaveDocumentAs();
    WaitForSave();
  }
};

TEST_F(FileCommandsTest, SaveWritesTheDocumentsOwnFileWithoutAChooser) {
  const Color red = RGBA(255, 0, 0, 255), blue = RGBA(0, 0, 255, 255);
  for (const char* name : {"own.ora", "own.cvd"}) {
    SCOPED_TRACE(name);
    SetDocumentName("Untitled");
    SaveAs(name);
    const std::string pixels = Path("own.ora");  // a description's pixels are beside it
    // Painted after Save As, so red can be in the file only if the plain Save below wrote it
    // again.
    Paint({3, 4, 2, 2}, red);
    fake->requests.clear();
    SaveDocument();
    WaitForSave();
    EXPECT_EQ(Choosers(), 0u);
    // An empty list also rules out messages and yes/no questions, which Choosers() does not count.
    EXPECT_EQ(fake->requests.size(), 0u) << "nothing asked";
    EXPECT_EQ(PixelInFile(pixels, 3, 4), red);
    EXPECT_FALSE(CurrentDocument().modified);
    EXPECT_EQ(CurrentDocument().path, Path(name));
    EXPECT_EQ(fake->WindowTitle(win::kMain), "Colvaro 0.156 - [" + std::string(name) + "]");

    Paint({3, 4, 1, 1}, blue);
    SaveDocument();  // again: the same file, the newer picture
    WaitForSave();
    EXPECT_EQ(Choosers(), 0u);
    EXPECT_EQ(PixelInFile(pixels, 3, 4), blue);
    // For "own.ora" both paths are the same file; the second remove then finds nothing and returns
    // false, which is no error. With the files gone, the next pass cannot read pixels left by this
    // one.
    std::filesystem::remove(Path(name));
    std::filesystem::remove(pixels);
  }
}

TEST_F(FileCommandsTest, SaveAsAlwaysAsksAndCancellingWritesNothing) {
  SaveAs("first.ora");
  Paint({0, 0, 1, 1}, RGBA(9, 9, 9, 255));
  fake->requests.clear();
  Answer("", false);
  SaveDocumentAs();
  WaitForSave();
  ASSERT_EQ(Choosers(), 1u);
  EXPECT_EQ(fake->requests[0].kind, ModalRequest::Kind::kSaveFile);
  // The file still holds the picture saved before the stroke.
  EXPECT_NE(PixelInFile(Path("first.ora"), 0, 0), RGBA(9, 9, 9, 255));
  EXPECT_TRUE(CurrentDocument().modified);

  Answer(Path("second.ora"));  // another file: the document follows it
  SaveDocumentAs();
  WaitForSave();
  EXPECT_EQ(CurrentDocument().path, Path("second.ora"));
  EXPECT_FALSE(CurrentDocument().modified);
}

TEST_F(FileCommandsTest, ChoosersStartInTheDocumentsFolderAndOfferItsName) {
  const std::filesystem::path docs = folder / "docs", last = folder / "last";
  std::filesystem::create_directories(docs);
  std::filesystem::create_directories(last);
  struct Case {
    const char* what;
    std::string docPath;      // "" for none
    std::string lastFolder;   // kept in colvaro.ini
    std::string folder;       // where the chooser starts
    std::string name;         // what Save As offers
    std::string pictureName;  // what an export offers
  };
  // The folder "gone" is never created, so this path has a usable file name but no folder to start
  // in.
  const std::string gone = (folder / "gone" / "lost.ora").string();
  const Case cases[] = {
      {"nothing known: the working folder", "", "", "", "Untitled", "Untitled.png"},
      {"no file: the folder last used", "", last.string(), last.string(), "Untitled", "Untitled.png"},
      {"a file: its folder", (docs / "cat.ora").string(), last.string(), docs.string(), "cat.ora", "cat.png"},
      {"its folder is gone: the last one", gone, last.string(), last.string(), "lost.ora", "lost.png"},
      {"a last folder that is gone", "", (folder / "nowhere").string(), "", "Untitled", "Untitled.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Name and path are set by hand and no such file is written: cat.ora does not exist, only its
    // folder does. Save As then offers "cat.ora" and the export swaps the extension for "cat.png".
    CurrentDocument().name = c.docPath.empty() ? "Untitled" : std::filesystem::path(c.docPath).filename().string();
    CurrentDocument().path = c.docPath;
    AppSet().lastFolder = c.lastFolder;
    fake->requests.clear();
    // No answer is set, so all three are cancelled and the last folder stays as the case set it.
    // The requests come in call order: 0 is Save As, 1 the export, 2 Open.
    SaveDocumentAs();  // cancelled
    ExportPng();       // cancelled
    OpenDocument();    // cancelled
    ASSERT_EQ(fake->requests.size(), 3u);
    EXPECT_EQ(fake->requests[0].folder, c.folder);
    EXPECT_EQ(fake->requests[0].text, c.name);
    EXPECT_EQ(fake->requests[1].folder, c.folder);
    EXPECT_EQ(fake->requests[1].text, c.pictureName);
    EXPECT_EQ(fake->requests[2].folder, c.folder);
    EXPECT_EQ(fake->requests[2].text, "");
  }
}

TEST_F(FileCommandsTest, AChosenFileMakesItsFolderTheLastOneAndColvaroIniKeepsIt) {
  const std::filesystem::path sub = folder / "sub";
  std::filesystem::create_directories(sub);
  SetAppSettingsPath(Path("colvaro.ini"));
  Answer((sub / "shot").string());
  ExportPng();
  WaitForExport();
  EXPECT_EQ(AppSet().lastFolder, sub.string());
  ASSERT_TRUE(WriteAppSettings());
  // Cleared in memory after the write, so the value checked below can only have come from the
  // file.
  AppSet().lastFolder.clear();
  ReadAppSettings();
  EXPECT_EQ(AppSet().lastFolder, sub.string());
  fake->requests.clear();
  ImportImage();  // cancelled: it starts where the export went (the document has no file)
  ASSERT_EQ(fake->requests.size(), 1u);
  EXPECT_EQ(fake->requests[0].folder, sub.string());
}

TEST_F(FileCommandsTest, TheQuitQuestionIsAboutChangesNotSaved) {
  enum class After { kNothing, kExport, kSave };  // what the painter did after painting
  struct Case {
    const char* what;
    bool hasFile;
    After after;
    bool asked;
  };
  const Case cases[] = {
      {"painted, nothing kept", false, After::kNothing, true},
      {"no file: an export keeps the picture", false, After::kExport, false},
      {"a file: an export is not a save", true, After::kExport, true},
      {"a file: saved in place", true, After::kSave, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetDocumentName("Untitled");
    // The case before may leave the flag set, as the first one does by keeping nothing.
    CurrentDocument().modified = false;
    if (c.hasFile) SaveAs("mine.ora");
    Paint({1, 1, 1, 1}, RGBA(1, 2, 3, 255));
    if (c.after == After::kExport) {
      Answer(Path("kept.png"));
      ExportPng();
      WaitForExport();
    } else if (c.after == After::kSave) {
      SaveDocument();
      WaitForSave();
    }
    fake->requests.clear();
    // The answer is no, so ConfirmQuit returns false when it asks and true when it has nothing to
    // ask: its result is the opposite of c.asked.
    fake->yesNoAnswer = false;
    EXPECT_EQ(ConfirmQuit(), !c.asked);
    ASSERT_EQ(fake->requests.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(fake->requests[0].kind, ModalRequest::Kind::kYesNo);
      EXPECT_EQ(fake->requests[0].text, "Le dessin a des modifications non enregistrées. Quitter sans enregistrer ?");
    }
    std::filesystem::remove(Path("kept.png"));
    std::filesystem::remove(Path("mine.ora"));
  }
}

// Close asks only with unsaved changes, and a no keeps the document; the
// quit question names every unsaved document once.
TEST_F(FileCommandsTest, CloseAsksWhenUnsavedAndQuitListsTheUnsavedDocuments) {
  SetDocumentName("first");
  Paint({1, 1, 1, 1}, RGBA(1, 2, 3, 255));
  AddDocument();
  SetDocumentName("second");
  AddDocument();
  SetDocumentName("third");
  // "first" and "third" are now modified and "second" is not, so the quit question must list two
  // names, in the order the documents were added.
  CurrentDocument().modified = true;
  fake->requests.clear();
  fake->yesNoAnswer = false;
  EXPECT_FALSE(ConfirmQuit());
  ASSERT_EQ(fake->requests.size(), 1u);
  EXPECT_EQ(fake->requests[0].text,
            "Ces documents ont des modifications non enregistrées :\nfirst\nthird\nQuitter sans enregistrer ?");

  struct Case {
    const char* what;
    bool modified, answer, closed;
  } const cases[] = {
      {"unsaved, no", true, false, false}, {"unsaved, yes", true, true, true}, {"saved", false, false, true}};
  // The cases share one shrinking set of documents: "third" survives the no and goes with the yes,
  // then "second" closes unasked. The count runs 3, 3, 2, 1 and leaves "first".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t count = DocumentCount();
    // Taken before the close, since another document is current afterwards; a serial that is no
    // longer found proves that this very document went.
    const DocumentSerial serial = CurrentSerial();
    CurrentDocument().modified = c.modified;
    fake->requests.clear();
    fake->yesNoAnswer = c.answer;
    CloseCurrentDocument();
    EXPECT_EQ(fake->requests.size(), c.modified ? 1u : 0u);
    EXPECT_EQ(FindDocument(serial) == nullptr, c.closed);
    EXPECT_EQ(DocumentCount(), c.closed ? count - 1 : count);
  }
  ASSERT_EQ(DocumentCount(), 1u);
  EXPECT_EQ(CurrentDocument().name, "first");
  // "first" has been modified since its stroke at the start, and the answer still stands at no
  // from the last case, so without this line the question would keep it open.
  CurrentDocument().modified = false;
  CloseCurrentDocument();  // the last one: a new Untitled one takes its place
  ASSERT_EQ(DocumentCount(), 1u);
  EXPECT_EQ(CurrentDocument().name, "Untitled");
}

}  // namespace
}  // namespace colvaro::testing
