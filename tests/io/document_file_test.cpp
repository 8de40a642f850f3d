// The document description file: its bytes, the extension rule, the name and
// the title, and a save that cannot write its file.
#include "io/document_file.h"

#include <sys/stat.h>

#include "io/document_open.h"
#include "io_fixture.h"

namespace colvaro::testing {
namespace {

using DocumentFileTest = IoTest;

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
  ASSERT_EQ(fake->requests.size(), 1u);
  const ModalRequest& chooser = fake->requests[0];
  EXPECT_EQ(chooser.kind, ModalRequest::Kind::kSaveFile);
  EXPECT_EQ(chooser.title, "Sauvegarder");
  EXPECT_EQ(chooser.text, "");
  EXPECT_EQ(chooser.filter, "Colvaro (.cvd)|*.cvd|OpenRaster (.ora)|*.ora");
  EXPECT_EQ(chooser.filterIndex, 0);

  EXPECT_EQ(Contents(Path("portrait.cvd")), kOneLayer);
  EXPECT_EQ(G().docName, "portrait.cvd");
  EXPECT_EQ(fake->WindowTitle(win::kMain), "Colvaro 0.156 - [portrait.cvd]");
  EXPECT_EQ(G().layers.size(), 1u);  // saving changes nothing in the layers
}

TEST_F(DocumentFileTest, ThreeLayersInListOrderWithAHiddenLockedOne) {
  AddLayer();
  AddLayer();
  Layer& middle = G().layers[1];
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
  EXPECT_EQ(Contents(Path("three.cvd")), expected);
}

TEST_F(DocumentFileTest, SavingOverALongerFileLeavesOnlyTheNewContent) {
  WriteBytes(Path("old.cvd"), std::string(5000, 'x'));
  fake->yesNoAnswer = true;  // replace it
  Answer(Path("old.cvd"));
  SaveDocument();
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
  EXPECT_EQ(Contents(Path("drawing..cvd")), kOneLayer);
  EXPECT_EQ(G().docName, "drawing..cvd");
}

TEST_F(DocumentFileTest, FiftyCharacterNameIsCutToFortyInTheTitle) {
  const std::string name = std::string(46, 'n') + ".cvd";  // 50 characters
  Answer(Path(name));
  SaveDocument();
  EXPECT_EQ(Contents(Path(name)), kOneLayer);  // the file keeps its full name
  EXPECT_EQ(G().docName, std::string(40, 'n'));
  EXPECT_EQ(fake->WindowTitle(win::kMain), "Colvaro 0.156 - [" + std::string(40, 'n') + "]");

  // Characters, not bytes: a name of accented letters is not cut inside one.
  const std::string accented = [] {
    std::string s;
    for (int i = 0; i < 45; ++i) s += "\xC3\xA9";
    return s;
  }();
  Answer(Path(accented));
  SaveDocument();
  EXPECT_EQ(G().docName, accented.substr(0, 80));
}

TEST_F(DocumentFileTest, CancelChangesNothing) {
  SetDocumentTitle();
  Answer("", false);
  SaveDocument();
  EXPECT_EQ(G().docName, "Untitled");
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
  EXPECT_EQ(G().docName, "Untitled");
  EXPECT_EQ(fake->WindowTitle(win::kMain), "Colvaro 0.156 - [Untitled]");
}

TEST_F(DocumentFileTest, RefusedTitleIsReported) {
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
  EXPECT_TRUE(ShowedError(missing));
  EXPECT_EQ(G().docName, "Untitled");
  EXPECT_EQ(fake->WindowTitle(win::kMain), "Colvaro 0.156 - [Untitled]");

  const std::string readOnly = Path("locked.cvd");
  WriteBytes(readOnly, "keep me");
  ::chmod(readOnly.c_str(), 0444);
  fake->yesNoAnswer = true;  // replace it
  Answer(readOnly);
  SaveDocument();
  EXPECT_TRUE(ShowedError(readOnly));
  EXPECT_EQ(Contents(readOnly), "keep me");
  EXPECT_EQ(G().docName, "Untitled");
}

}  // namespace
}  // namespace colvaro::testing
