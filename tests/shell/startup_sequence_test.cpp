// Start-up in its fixed order, with the shipped data and with pieces of it missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/global_state.h"
#include "app/language.h"
#include "document/canvas.h"
#include "document/history.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "io/document_ora.h"
#include "platform/codecs/picture.h"
#include "platform/drawing.h"
#include "shell/startup.h"
#include "support/layer_places.h"
#include "ui/file_commands.h"
#include "ui/shell_fixture.h"

namespace colvaro::testing {
namespace {

namespace fs = std::filesystem;

// Runs the program's start-up against a data folder and a recording toolkit, then checks what it
// left behind: messages, pictures, the first layer, the menu and the settings file. A test first
// spoils one thing, such as a data file, an option or a toolkit answer, and only then calls
// StartUpProgram, or Main for a whole run. Message texts are read back from the toolkit's list of
// requests. That list goes away when Main releases the toolkit, so the failure tests call
// RecordAcrossShutdown first and look at the fixture's own copies.
class StartupTest : public ShellTest {
 protected:
  // The start-up messages are checked as the French interface shows them.
  void SetUp() override {
    ShellTest::SetUp();
    UseLanguage("fr");
  }
  // Filters the toolkit's requests down to message boxes, so counts made on the result leave other
  // dialogs out. It reads through tk, so it needs the toolkit still installed.
  std::vector<ModalRequest> Messages() const {
    std::vector<ModalRequest> out;
    for (const ModalRequest& r : tk->requests) {
      if (r.kind == ModalRequest::Kind::kMessage) out.push_back(r);
    }
    return out;
  }
  // Compares the whole text, so a changed accent or line break counts as not shown. A message
  // shown twice still gives true; tests that care about the number count for themselves.
  bool Shown(const std::string& text) const {
    for (const ModalRequest& r : Messages()) {
      if (r.text == text) return true;
    }
    return false;
  }
  // Main ends by releasing the toolkit: what a test looks at afterwards is
  // recorded outside it.
  void RecordAcrossShutdown() {
    // The counter lives in the fixture, which outlasts the toolkit, so the tests can still read it
    // after Main has returned.
    tk->emptyWaitsOut = &waits;
    // Copies each request as it is answered and gives them all the same reply. Unlike Messages()
    // it does not filter by kind, so a size of 1 in seen rules out other dialogs too.
    tk->SetModalResponder([this](const ModalRequest& r) {
      seen.push_back(r);
      return ModalAnswer{true, "", -1};
    });
  }
  std::vector<ModalRequest> seen;
  // Stays 0 unless emptyWaitsOut points here, so a check for 0 means something only after that has
  // been set.
  int waits = 0;

  // Binary mode keeps the \r\n line ends that the tests search for. A file that cannot be opened
  // gives an empty string, so a later search finds nothing.
  std::string ReadFile(const std::string& relative) const {
    std::ifstream in(Folder() / relative, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

TEST_F(StartupTest, ShippedDataStartsWithoutAMessage) {
  ASSERT_TRUE(HaveShippedData());
  ASSERT_TRUE(StartUpProgram());
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(Messages().empty()) << Messages().front().text;
  EXPECT_EQ(tk->windowTitles[win::kMain], "Colvaro 0.156 - [Untitled]");
  // The brush is scaled to the preview side, the working copies exist.
  EXPECT_EQ(ImageWidth(img::kBrushSource), 50);
  EXPECT_EQ(ImageHeight(img::kBrushSource), 50);
  EXPECT_TRUE(HasPicture(G().brush.prepared));
  EXPECT_TRUE(HasPicture(G().brush.dab));
  EXPECT_EQ(ImageWidth(img::kBrushPreview), 50);
  EXPECT_EQ(ImageDepth(img::kBrushPreview), 32);
  for (ImageNumber n : {img::kBackSwatch, img::kFrontSwatch}) {
    EXPECT_EQ(ImageWidth(n), 30);
    EXPECT_EQ(ImageDepth(n), 24);
  }
  for (ImageNumber n : {img::kActiveRow, img::kOtherRow}) {
    EXPECT_EQ(ImageWidth(n), 350);
    EXPECT_EQ(ImageHeight(n), 25);
  }
  EXPECT_TRUE(IsImage(img::kBackgroundTile));
  // The first layer.
  EXPECT_EQ(ActivePlace(), 501);
  ASSERT_EQ(CurrentDocument().layers.size(), 1u);
  EXPECT_EQ(LayerImage(501)->width, CurrentDocument().width);
  EXPECT_EQ(LayerImage(501)->height, CurrentDocument().height);
  // The canvas gadget shows the canvas surface at the document size.
  const FakeGadget* canvas = tk->Find(ctl::kCanvas);
  ASSERT_NE(canvas, nullptr);
  // Compares addresses: the gadget must show the canvas surface itself, not a copy of equal size.
  EXPECT_EQ(tk->canvasSurface, &CanvasSurface());
  EXPECT_EQ(CanvasSurface().width, CurrentDocument().width);
  EXPECT_EQ(CanvasSurface().height, CurrentDocument().height);
}

TEST_F(StartupTest, AnOptionsFileLackingKeysHoldsThemAllOnceTheWindowIsUp) {
  ASSERT_TRUE(HaveShippedData());
  // Replaces the whole file with an old version number and almost no keys. The temporary stream
  // closes at the end of this statement, so the text is on disk before start-up reads it.
  std::ofstream(Folder() / "options.ini", std::ios::binary) << "[general]\r\nlang = eng\r\nversion = 0.100\r\n";
  ASSERT_TRUE(StartUpProgram());
  const std::string options = ReadFile("options.ini");
  EXPECT_NE(options.find("version = 0.156\r\n"), std::string::npos);
  for (const char* key : {"Color_FG", "Color_BG", "brush_directory", "brush", "size", "transparence", "tool",
                          "size_mini", "viscosity", "mix_ok", "mix"}) {
    // The line break in front and the " = " behind pin the whole key: "brush" is not satisfied by
    // "brush_directory = ", nor "mix" by "mix_ok = ".
    EXPECT_NE(options.find(std::string("\n") + key + " = "), std::string::npos) << key;
  }
}

TEST_F(StartupTest, AnyBrushPictureIsFiftyByFiftyAfterStartUp) {
  ASSERT_TRUE(HaveShippedData());
  // The shipped brush4 replaced by a picture of another size.
  Image big;
  // Neither side is 50 and the two differ, so both must change, and the proportions are not kept.
  ASSERT_TRUE(MakeImage(big, 173, 91, 32));
  ASSERT_TRUE(SavePng(big, "brush\\quillmor\\brush4.png").ok);
  ASSERT_TRUE(StartUpProgram());
  EXPECT_EQ(ImageWidth(img::kBrushSource), 50);
  EXPECT_EQ(ImageHeight(img::kBrushSource), 50);
}

TEST_F(StartupTest, GridPicture) {
  DrawGridPicture();
  const Image* grid = GetImage(img::kGrid);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->width, 200);
  EXPECT_EQ(grid->height, 200);
  EXPECT_EQ(grid->depth, 24);
  Drawing d(*GetImage(img::kGrid));
  // Lines run every 12 pixels from 0: 16 x 12 = 192 is the last inside the 200 pixels, 17 x 12 =
  // 204 the first outside. So (5, 192) lies on a horizontal line, (12, 13) on a vertical one, and
  // (5, 5) and (199, 199) between lines. Where two lines cross, black wins.
  EXPECT_EQ(d.Point(0, 0), RGB(0, 0, 0));        // black vertical over grey horizontal
  EXPECT_EQ(d.Point(5, 0), RGB(120, 120, 120));  // horizontal line y = 0
  EXPECT_EQ(d.Point(5, 192), RGB(120, 120, 120));
  EXPECT_EQ(d.Point(192, 5), RGB(0, 0, 0));
  EXPECT_EQ(d.Point(5, 5), RGB(255, 255, 255));
  EXPECT_EQ(d.Point(199, 199), RGB(255, 255, 255));  // lines at 204 and beyond are clipped
  EXPECT_EQ(d.Point(12, 13), RGB(0, 0, 0));
}

TEST_F(StartupTest, WithoutOptionsFileTheStartValuesStandAndNoFileIsMade) {
  // This also takes away the French choice made in SetUp, which is why the language code is
  // expected empty and the captions English.
  RemoveDataFile("options.ini");
  ASSERT_TRUE(StartUpProgram());
  // Start-up completes an options file that lacks keys, but does not create one that is absent.
  EXPECT_FALSE(fs::exists(Folder() / "options.ini"));
  const GlobalState& g = G();
  EXPECT_EQ(g.languageCode, "");
  EXPECT_EQ(g.colorFG, 0u);
  EXPECT_EQ(g.colorBG, 0u);
  EXPECT_EQ(g.tool, Tool::kCircleEraser);
  EXPECT_EQ(CurrentDocument().width, 2000);
  EXPECT_EQ(CurrentDocument().height, 2000);
  EXPECT_EQ(g.brushDirectory, "brush\\quillmor");
  EXPECT_EQ(g.brushListDirectory, "brush\\quillmor");
  EXPECT_EQ(g.brushIndex, 4);
  // Built-in English captions (the language file txt\lang\.ini does not exist).
  ASSERT_FALSE(tk->menuTitles.empty());
  EXPECT_EQ(tk->menuTitles.front(), "File");
}

TEST_F(StartupTest, WithoutTheLanguageFileEveryCaptionIsItsEnglishDefault) {
  // The error_code form reports a failed removal through ec instead of throwing a filesystem error
  // out of the test.
  std::error_code ec;
  fs::remove_all(Folder() / "txt", ec);
  ASSERT_TRUE(StartUpProgram());
  ASSERT_GE(tk->menuTitles.size(), 9u);
  EXPECT_EQ(tk->menuTitles[0], "File");
  EXPECT_EQ(tk->menuTitles[1], "Edit");
  bool sawErase = false;
  // The item is found by its command number together with its text, so its position in the menu
  // does not matter.
  for (const FakeMenuItem& item : tk->menuItems) sawErase |= item.command == 44 && item.text == "Erase\tCtrl+X";
  EXPECT_TRUE(sawErase);
  ASSERT_NE(tk->Find(ctl::kBrushPanel), nullptr);
  EXPECT_EQ(tk->Find(ctl::kBrushPanel)->items.at(2), "RoughBooard");
}

TEST_F(StartupTest, MissingBackgroundTileIsReportedAndStartUpGoesOn) {
  RemoveDataFile("bg/bg1.jpg");
  ASSERT_TRUE(StartUpProgram());
  // Asserted before the loop: if the message were absent, the loop would match nothing and its
  // checks would pass unnoticed.
  ASSERT_TRUE(Shown("Impossible de charger l'image (bg\\bg1.jpg)"));
  for (const ModalRequest& r : Messages()) {
    if (r.text == "Impossible de charger l'image (bg\\bg1.jpg)") {
      EXPECT_EQ(r.title, "Erreur");
      EXPECT_EQ(r.icon, MessageIcon::kError);
    }
  }
  EXPECT_FALSE(IsImage(img::kBackgroundTile));
  EXPECT_EQ(ActivePlace(), 501);
}

TEST_F(StartupTest, MissingInterfaceBitmapGetsABlackStandIn) {
  RemoveDataFile("ui/layereye.jpg");
  ASSERT_TRUE(StartUpProgram());
  ASSERT_TRUE(Shown("Impossible d'ouvrir l'image ui\\layereye.jpg"));
  for (const ModalRequest& r : Messages()) {
    if (r.text == "Impossible d'ouvrir l'image ui\\layereye.jpg") {
      EXPECT_EQ(r.title, "Erreur");
      EXPECT_EQ(r.icon, MessageIcon::kNone);
    }
  }
  const Image* eye = GetImage(img::kEye);
  ASSERT_NE(eye, nullptr);
  EXPECT_EQ(eye->width, 11);
  EXPECT_EQ(eye->height, 9);
  EXPECT_EQ(eye->depth, 24);
  // The mask drops the top byte, so only red, green and blue are compared.
  for (Color c : eye->pixels) ASSERT_EQ(c & 0xFFFFFFu, 0u);
}

TEST_F(StartupTest, LoadUiImageStandsInWithTheListedSize) {
  // StartUpProgram does not run in this test, so the language is set and its table loaded by hand
  // before the message is produced.
  G().languageCode = "fr";
  LoadLanguageTable();
  LoadUiImage(img::kLockMark, "ui\\no_such_file.jpg", 25, 25);
  ASSERT_EQ(tk->MessageTexts().size(), 1u);
  EXPECT_EQ(tk->MessageTexts()[0], "Impossible d'ouvrir l'image ui\\no_such_file.jpg");
  EXPECT_EQ(ImageWidth(img::kLockMark), 25);
  EXPECT_EQ(ImageHeight(img::kLockMark), 25);
  EXPECT_EQ(ImageDepth(img::kLockMark), 24);
}

TEST_F(StartupTest, MissingRoughboardIsAPinkFallback) {
  RemoveDataFile("swatches/rb.png");
  ASSERT_TRUE(StartUpProgram());
  EXPECT_TRUE(
      Shown("Le fichier rb.png ne semble pas présent dans le dossier Swatches.\rUne roughboard avec une "
            "superbe couleur Rose est donc créée :)."));
  const Image* rb = GetImage(img::kRoughboard);
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->width, 140);
  EXPECT_EQ(rb->height, 250);
  // Every pixel must have the fallback colour; the assertion stops at the first wrong one instead
  // of reporting up to 35000 of them.
  for (Color c : rb->pixels) ASSERT_EQ(c & 0xFFFFFFu, RGB(230, 157, 248));
  // The roughboard tab's scroll area takes the picture's size.
  EXPECT_EQ(tk->GetGadgetAttribute(ctl::kRoughboardArea, Attribute::kInnerWidth), 140);
  EXPECT_EQ(tk->GetGadgetAttribute(ctl::kRoughboardArea, Attribute::kInnerHeight), 250);
}

TEST_F(StartupTest, MissingBrushGivesTwoMessagesInOrder) {
  RemoveDataFile("brush/quillmor/brush4.png");
  ASSERT_TRUE(StartUpProgram());
  std::vector<std::string> brushMessages;
  for (const ModalRequest& r : Messages()) {
    // "rush" matches both "Brush" and "brush". Picking out these messages lets their order be
    // checked whatever else start-up reports.
    if (r.text.find("rush") != std::string::npos) brushMessages.push_back(r.text);
  }
  ASSERT_EQ(brushMessages.size(), 2u);
  EXPECT_EQ(brushMessages[0], "Impossible d'ouvrir l'image (brush)");
  // One missing file gives two messages: the load fails, and then the copy that needs the loaded
  // picture fails as well.
  EXPECT_EQ(brushMessages[1], "Impossible de copier l'image (brush_copy)");
  EXPECT_FALSE(IsImage(img::kBrushSource));
  EXPECT_FALSE(HasPicture(G().brush.prepared));
  EXPECT_EQ(ActivePlace(), 501);  // start-up went on to the first layer
}

TEST_F(StartupTest, KeyboardFailureEndsAtOnceWithoutWritingTheSettingsAgain) {
  tk->keyboardOk = false;
  RecordAcrossShutdown();
  // Main returns 0 here although start-up failed; the failure shows only in the message.
  EXPECT_EQ(Main(), 0);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().title, "Erreur");
  EXPECT_EQ(seen.back().text, "Erreur de chargement du clavier");
  EXPECT_EQ(seen.back().icon, MessageIcon::kNone);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(waits, 0);                                       // no main loop
  // The cast gives null once the installed toolkit is no longer the fixture's. From here on tk
  // must not be used, only seen and waits.
  EXPECT_EQ(dynamic_cast<GuardedToolkit*>(&Tk()), nullptr);  // shut-down released the toolkit
}

TEST_F(StartupTest, WindowFailureEndsAtOnce) {
  tk->windowOk = false;
  RecordAcrossShutdown();
  EXPECT_EQ(Main(), 0);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().text, "Impossible d'ouvrir une fenêtre");
  EXPECT_EQ(seen.back().icon, MessageIcon::kError);
  EXPECT_EQ(waits, 0);
  // The window failure ends start-up before the first layer is made.
  EXPECT_TRUE(CurrentDocument().layers.empty());
}

TEST_F(StartupTest, TitleFailureIsReportedAndStartUpGoesOn) {
  tk->titleOk = false;
  // Still true: a failed title is only reported, while a failed window or keyboard ends the
  // program.
  ASSERT_TRUE(StartUpProgram());
  EXPECT_TRUE(Shown("Impossible d'afficher le titre"));
  EXPECT_EQ(ActivePlace(), 501);
}

TEST_F(StartupTest, AbsurdDocumentSizeIsReplacedAndToldOnce) {
  ASSERT_TRUE(HaveShippedData());
  std::string options = ReadFile("options.ini");
  const std::size_t general = options.find("[general]\r\n");
  ASSERT_NE(general, std::string::npos);
  // "[general]\r\n" is 9 + 2 = 11 characters long, so the new lines land directly below the
  // section header. One side is too small and the other too large.
  options.insert(general + 11, "doc_w = 0\r\ndoc_h = 20000\r\n");
  std::ofstream(Folder() / "options.ini", std::ios::binary) << options;
  ASSERT_TRUE(StartUpProgram());
  EXPECT_EQ(CurrentDocument().width, 2000);
  EXPECT_EQ(CurrentDocument().height, 2000);
  EXPECT_EQ(CanvasSurface().width, 2000);
  EXPECT_EQ(LayerImage(501)->width, 2000);
  int told = 0;
  for (const ModalRequest& r : Messages()) {
    // The message is recognised by the number it contains, not by its full wording.
    if (r.text.find("8192") != std::string::npos) {
      ++told;
      EXPECT_EQ(r.title, "Erreur");
      EXPECT_EQ(r.icon, MessageIcon::kError);
    }
  }
  // Both sides are out of range, yet a single message covers them.
  EXPECT_EQ(told, 1);
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(StartupTest, QuitWritesTheSettingsAndEndsWithZero) {
  ASSERT_TRUE(HaveShippedData());
  // The Preferences dialog picks English, then Esc quits: the choice reaches
  // the file only through the final write.
  Event pref;
  pref.kind = EventKind::kMenu;
  pref.window = win::kMain;
  pref.source = 146;
  tk->events.push_back(pref);
  bool chose = false;
  // The dialog's window exists only after the menu event has been handled, so the remaining events
  // are queued from this hook once the window is there. The chose flag keeps later calls from
  // queuing them again.
  tk->beforeWait = [&](GuardedToolkit& t) {
    if (!chose && t.IsWindow(win::kPreferences)) {
      chose = true;
      // The state is set before the change event is queued, so a handler that reads the list finds
      // the new choice.
      t.SetGadgetState(1111, 0);
      Event pick;
      pick.kind = EventKind::kGadget;
      pick.window = win::kPreferences;
      pick.source = 1111;
      pick.type = kEventChange;
      t.events.push_back(pick);
      // Copies the window and the kind from pick; only the gadget and the event type differ.
      Event ok = pick;
      ok.source = ctl::kDialogOk;
      ok.type = kEventLeftClick;
      t.events.push_back(ok);
      Event quit;
      quit.kind = EventKind::kMenu;
      quit.window = win::kMain;
      quit.source = 23;
      // Queued behind OK, so the dialog is confirmed before the program is told to quit.
      t.events.push_back(quit);
    }
  };
  // Set before Main because the toolkit is gone when Main returns.
  tk->emptyWaitsOut = &waits;
  EXPECT_EQ(Main(), 0);
  EXPECT_EQ(waits, 0);
  // Proves that the dialog did open and the choice was made.
  EXPECT_TRUE(chose);
  const std::string options = ReadFile("options.ini");
  EXPECT_NE(options.find("0.156"), std::string::npos);
  EXPECT_NE(options.find("eng"), std::string::npos);
}

// The history's cap comes from colvaro.ini; the first layer is no step to undo.
TEST_F(StartupTest, TheUndoCapIsReadAndTheHistoryStartsEmpty) {
  std::ofstream(Folder() / "colvaro.ini", std::ios::binary) << "[colvaro]\r\nundo_memory_mib = 3\r\n";
  ASSERT_TRUE(StartUpProgram());
  // The file gives the cap in MiB and the history holds it in bytes: 3 x 1048576 = 3145728.
  EXPECT_EQ(HistoryLimit(), std::uint64_t{3} << 20);
  EXPECT_FALSE(CanUndo());
  EXPECT_FALSE(CanRedo());
  const FakeMenuItem* undo = nullptr;
  for (const FakeMenuItem& item : tk->menuItems) {
    if (item.command == 40) undo = &item;
  }
  ASSERT_NE(undo, nullptr);
  EXPECT_TRUE(undo->disabled);
  // Sets the cap to 1 GiB, so the small one from this test does not carry over to tests that run
  // later in the same process.
  SetHistoryLimit(std::uint64_t{1} << 30);
}

// Every document of the command line opens, in its order, the last one
// current; one that fails says so in its own box and the others still open;
// the untouched start document makes way for them.
TEST_F(StartupTest, TheCommandLinesDocumentsAllOpen) {
  ASSERT_TRUE(StartUpProgram());
  std::string error;
  // Both files are written from the same current document, so only their names tell them apart.
  for (const char* name : {"a.ora", "b.ora"}) ASSERT_TRUE(WriteDocumentOra((Folder() / name).string(), error)) << error;
  const std::string a = (Folder() / "a.ora").string(), b = (Folder() / "b.ora").string(),
                    missing = (Folder() / "missing.ora").string();
  const struct {
    std::vector<std::string> given;
    // With a missing file between two good ones both good ones open and one error is shown. A
    // missing file alone leaves the start document, and the same file given twice opens once.
    std::vector<std::string> names;  // the open documents afterwards, in order
    std::size_t errors;
  } cases[] = {
      {{a}, {"a.ora"}, 0},          {{a, b}, {"a.ora", "b.ora"}, 0}, {{a, missing, b}, {"a.ora", "b.ora"}, 1},
      {{missing}, {"Untitled"}, 1}, {{a, a}, {"a.ora"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.given));
    while (DocumentCount() > 1) CloseDocumentAt(0);
    // Each case begins from a single fresh document with one layer, as start-up leaves it.
    ResetCurrentDocument();
    AddLayer();
    // Comes after AddLayer so that the document counts as untouched whatever adding the layer did
    // to this flag.
    CurrentDocument().modified = false;
    SetDocumentTitle();
    // Messages() reads this list, so without clearing it the errors of earlier cases would be
    // counted again.
    tk->requests.clear();
    OpenStartDocument(c.given);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < DocumentCount(); ++i) names.push_back(DocumentAt(i).name);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(CurrentDocumentIndex(), DocumentCount() - 1);
    EXPECT_EQ(tk->WindowTitle(win::kMain), "Colvaro 0.156 - [" + c.names.back() + "]");
    EXPECT_EQ(Messages().size(), c.errors);
  }
}

}  // namespace
}  // namespace colvaro::testing
