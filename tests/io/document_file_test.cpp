// The document description file: its bytes, the extension rule, the name and
// the title, and a save that cannot write its file.
#include "io/document_file.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "document/workspace.h"
#include "io/document_open.h"
#include "io/document_ora.h"
#include "io/ora_file.h"
#include "io/ora_read.h"
#include "io/save_job.h"
#include "io_fixture.h"
#include "ui/file_commands.h"
#include "ui/file_jobs.h"

namespace colvaro::testing {
namespace {

using DocumentFileTest = IoTest;

// Checks the description file byte for byte, along with what saving and opening do to the document
// name and the window title. The fixture supplies a document with one layer and a temporary
// folder; each test queues the chooser's answer before calling SaveDocument or OpenDocument, since
// the dialog is answered from that queue during the call. Afterwards the tests read the file, the
// recorded dialogs and the global state. A cancelled or failed operation must leave name and title
// as they were.
constexpr const char* kOneLayer =
    "; Fichier colvaro 0.156\r\n"
    "Nb_layer = 1\r\n"
    "[Layer1]\r\n"
    "Name = Layer1\r\n"
    "Numero = 1\r\n"
    "Blendmode = 0\r\n"
    "Opacity = 255\r\n"
    "Position = 1\r\n"
    "Visible = 1\r\n"
    "Locked = 0\r\n"
    "Image = 501\r\n";

TEST_F(DocumentFileTest, OneLayerFileNameAndTitle) {
  Answer(Path("portrait"));
  SaveDocument();
  WaitForSave();
  ASSERT_EQ(fake->requests.size(), 1u);
  const ModalRequest& chooser = fake->requests[0];
  EXPECT_EQ(chooser.kind, ModalRequest::Kind::kSaveFile);
  EXPECT_EQ(chooser.title, "Sauvegarder");
  EXPECT_EQ(chooser.text, "Untitled");  // the document's name is offered
  EXPECT_EQ(chooser.filter, "Colvaro (.cvd)|*.cvd|OpenRaster (.ora)|*.ora");
  EXPECT_EQ(chooser.filterIndex, 0);

  EXPECT_EQ(Contents(Path("portrait.cvd")), kOneLayer);
  EXPECT_EQ(CurrentDocument().name, "portrait.cvd");
  EXPECT_EQ(fake->WindowTitle(win::kMain), "Colvaro 0.156 - [portrait.cvd]");
  EXPECT_EQ(CurrentDocument().layers.size(), 1u);  // saving changes nothing in the layers
}

TEST_F(DocumentFileTest, ThreeLayersInListOrderWithAHiddenLockedOne) {
  AddLayer();
  AddLayer();
  Layer& middle = CurrentDocument().layers[1];
  middle.visible = 0;
  middle.locked = 1;
  middle.opacity = 128;
  middle.blendMode = 7;  // Overlay: its place in the blend-mode menu
  std::string expected = "; Fichier colvaro 0.156\r\nNb_layer = 3\r\n";
  for (int i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    expected += "[Layer" + n + "]\r\nName = Layer" + n + "\r\nNumero = " + n +
                "\r\nBlendmode = " + (i == 2 ? "7" : "0") + "\r\nOpacity = " + (i == 2 ? "128" : "255") +
                "\r\nPosition = " + n + "\r\nVisible = " + (i == 2 ? "0" : "1") +
                "\r\nLocked = " + (i == 2 ? "1" : "0") + "\r\nImage = " + std::to_string(500 + i) + "\r\n";
  }
  EXPECT_EQ(DocumentFileText(), expected);
  Answer(Path("three.cvd"));
  SaveDocument();
  WaitForSave();
  EXPECT_EQ(Contents(Path("three.cvd")), expected);
}

TEST_F(DocumentFileTest, SavingOverALongerFileLeavesOnlyTheNewContent) {
  WriteBytes(Path("old.cvd"), std::string(5000, 'x'));
  fake->yesNoAnswer = true;  // replace it
  Answer(Path("old.cvd"));
  SaveDocument();
  WaitForSave();
  EXPECT_EQ(Contents(Path("old.cvd")), kOneLayer);
}

TEST_F(DocumentFileTest, ExtensionRule) {
  const struct {
    std::string chosen, written;
  } cases[] = {
      {"drawing", "drawing.cvd"},           {"drawing.txt", "drawing.txt"}, {"drawing.", "drawing..cvd"},
      {"a.b\\drawing", "a.b\\drawing.cvd"},  // a dot in a folder name is no extension
      {"a.b/drawing", "a.b/drawing.cvd"},   {"/x/.hidden", "/x/.hidden"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithDefaultExtension(c.chosen, ".cvd"), c.written) << c.chosen;

  Answer(Path("drawing."));
  SaveDocument();
  WaitForSave();
  EXPECT_EQ(Contents(Path("drawing..cvd")), kOneLayer);
  EXPECT_EQ(CurrentDocument().name, "drawing..cvd");
}

TEST_F(DocumentFileTest, FiftyCharacterNameIsCutToFortyInTheTitle) {
  const std::string name = std::string(46, 'n') + ".cvd";  // 50 characters
  Answer(Path(name));
  SaveDocument();
  WaitForSave();
  EXPECT_EQ(Contents(Path(name)), kOneLayer);  // the file keeps its full name
  EXPECT_EQ(CurrentDocument().name, std::string(40, 'n'));
  EXPECT_EQ(fake->WindowTitle(win::kMain), "Colvaro 0.156 - [" + std::string(40, 'n') + "]");

  // Characters, not bytes: a name of accented letters is not cut inside one.
  const std::string accented = [] {
    std::string s;
    for (int i = 0; i < 45; ++i) s += "\xC3\xA9";
    return s;
  }();
  Answer(Path(accented));
  SaveDocumentAs();  // the document has a file now: Save would write it in place
  WaitForSave();
  EXPECT_EQ(CurrentDocument().name, accented.substr(0, 80));
}

TEST_F(DocumentFileTest, CancelChangesNothing) {
  SetDocumentTitle();
  Answer("", false);
  SaveDocument();
  WaitForSave();
  EXPECT_EQ(CurrentDocument().name, "Untitled");
  EXPECT_EQ(fake->WindowTitle(win::kMain), "Colvaro 0.156 - [Untitled]");
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(DocumentFileTest, OpeningADescriptionWithoutItsPicturesSaysSoAndChangesNothing) {
  SetDocumentTitle();
  WriteBytes(Path("other.cvd"), kOneLayer);
  Answer(Path("other.cvd"));
  OpenDocument();
  ASSERT_EQ(fake->requests.size(), 2u);
  EXPECT_EQ(fake->requests[0].kind, ModalRequest::Kind::kOpenFile);
  EXPECT_EQ(fake->requests[0].title, "Ouvrir");
  EXPECT_EQ(fake->requests[0].text, "");  // the file-name field starts empty
  EXPECT_EQ(fake->requests[0].filter, "Colvaro (*.ora, *.cvd)|*.ora;*.cvd");
  EXPECT_TRUE(ShowedError(Path("other.ora")));
  EXPECT_EQ(CurrentDocument().name, "Untitled");
  EXPECT_EQ(fake->WindowTitle(win::kMain), "Colvaro 0.156 - [Untitled]");
}

TEST_F(DocumentFileTest, RefusedTitleIsReported) {
  // Makes the fake window refuse the title, which must lead to a single error box.
  fake->titleOk = false;
  SetDocumentTitle();
  ASSERT_EQ(fake->requests.size(), 1u);
  EXPECT_EQ(fake->requests[0].title, "Erreur");
  EXPECT_EQ(fake->requests[0].text, "Impossible d'afficher le titre");
  EXPECT_EQ(fake->requests[0].icon, MessageIcon::kError);
}

TEST_F(DocumentFileTest, AFileThatCannotBeWrittenIsReportedAndKeepsTheName) {
  SetDocumentTitle();
  const std::string missing = Path("no/such/folder/doc.cvd");
  Answer(missing);
  SaveDocument();
  WaitForSave();
  EXPECT_TRUE(ShowedError(Path("no/such/folder/doc.ora")));  // the pixels are written first
  EXPECT_EQ(CurrentDocument().name, "Untitled");
  EXPECT_EQ(fake->WindowTitle(win::kMain), "Colvaro 0.156 - [Untitled]");

  const std::string readOnly = Path("locked.cvd");
  WriteBytes(readOnly, "keep me");
  ::chmod(readOnly.c_str(), 0444);
  fake->yesNoAnswer = true;  // replace it
  Answer(readOnly);
  SaveDocument();
  WaitForSave();
  EXPECT_TRUE(ShowedError(readOnly));
  EXPECT_EQ(Contents(readOnly), "keep me");
  EXPECT_EQ(CurrentDocument().name, "Untitled");
}

// The pixels are written before the description: when the .ora beside a
// .cvd cannot be written (here a folder stands in its way), no new .cvd is
// made and an old one keeps its bytes.
TEST_F(DocumentFileTest, PicturesThatCannotBeWrittenLeaveNoNewDescription) {
  SetDocumentTitle();
  std::filesystem::create_directory(Path("blocked.ora"));
  fake->yesNoAnswer = true;  // replace what is in the way
  Answer(Path("blocked.cvd"));
  SaveDocument();
  WaitForSave();
  EXPECT_TRUE(ShowedError(Path("blocked.ora")));
  EXPECT_FALSE(std::filesystem::exists(Path("blocked.cvd")));
  EXPECT_EQ(CurrentDocument().name, "Untitled");

  WriteBytes(Path("older.cvd"), "the last description");
  std::filesystem::create_directory(Path("older.ora"));
  Answer(Path("older.cvd"));
  SaveDocument();
  WaitForSave();
  EXPECT_TRUE(ShowedError(Path("older.ora")));
  EXPECT_EQ(Contents(Path("older.cvd")), "the last description");
}

// A save killed at any moment leaves no description without its pixels: a
// .cvd that is there has its .ora beside it, whole.
TEST_F(DocumentFileTest, ASaveKilledAtAnyMomentLeavesNoDescriptionWithoutItsPictures) {
  // A document whose pixels take a while to compress, so that most kills
  // fall inside the save.
  OraDocument doc;
  doc.width = doc.height = 512;
  std::uint32_t seed = 12345;
  for (int n = 0; n < 3; ++n) {
    doc.layers.emplace_back();
    Image& pixels = doc.layers.back().pixels;
    MakeImage(pixels, doc.width, doc.height, 32);
    for (Color& c : pixels.pixels) {
      seed = seed * 1664525u + 1013904223u;
      c = seed;
    }
  }
  ReplaceDocument(std::move(doc));

  // How long one save takes here: the kills are spread over it.
  const auto start = std::chrono::steady_clock::now();
  Answer(Path("timed.cvd"));
  SaveDocument();
  WaitForSave();
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  ASSERT_TRUE(std::filesystem::exists(Path("timed.ora")));

  constexpr int kKills = 24;
  int interrupted = 0;
  for (int k = 0; k < kKills; ++k) {
    const std::string cvd = Path("killed" + std::to_string(k) + ".cvd");
    Answer(cvd);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SaveDocument();
      WaitForSave();
      std::_Exit(0);
    }
    std::this_thread::sleep_for(took * k / kKills);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status)) ++interrupted;
    fake->answers.clear();

    if (!std::filesystem::exists(cvd)) continue;
    const std::string ora = OraBesideCvd(cvd);
    ASSERT_TRUE(std::filesystem::exists(ora))
        << "a description without its pictures after a kill at " << (took * k / kKills).count() << " us";
    OraDocument back;
    std::string error;
    EXPECT_TRUE(LoadOra(ora, back, error)) << error;
  }
  EXPECT_GT(interrupted, kKills / 2);  // most kills fell inside a save
}

}  // namespace
}  // namespace colvaro::testing
