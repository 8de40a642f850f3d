// The New Document and Brush Animated dialogs, the About and Version boxes.
#include "ui/dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "document/canvas.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "support/layer_places.h"
#include "ui/shell_fixture.h"

namespace colvaro::testing {
namespace {

// Fixture for the dialog tests. Command() on a dialog's number comes back once the dialog has
// ended, so a test cannot act between opening and closing. The tests therefore hang a hook on
// `tk->beforeWait`, which looks at the open dialog and queues the events that will end it.
class DialogsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The language is chosen before the start, so that menus and dialogs are built with the French
    // texts compared below.
    UseLanguage("fr");  // the texts are checked as the French interface shows them
    ASSERT_TRUE(StartUpProgram());
    // Tests count the recorded requests from zero, so anything recorded during the start has to
    // go.
    tk->requests.clear();
  }
  // Runs command `command`; once its window `dialog` is up, remembers its
  // gadgets and sends `end`.
  void RunDialog(MenuItemNumber command, WindowNumber dialog, Event end, std::vector<Event> before = {}) {
    // Both dialogs use some of the same gadget numbers, so gadgets left from an earlier run would
    // mix with the new ones.
    seen.clear();
    // The hook may run at many waits. `done` lets it act once, at the first wait with the dialog's
    // window up; `mutable` lets that flag change inside the lambda, and the events are captured by
    // value.
    tk->beforeWait = [this, dialog, end, before, done = false](GuardedToolkit& t) mutable {
      if (done || !t.IsWindow(dialog)) return;
      done = true;
      for (const auto& [n, g] : t.gadgets) {
        // The gadgets are copied while the window still exists; the tests read `seen` after the
        // dialog has closed.
        if (g.window == dialog) seen[n] = g;
      }
      // The `before` events go into the queue ahead of `end`, so the dialog's loop meets them
      // while it is still running.
      for (const Event& e : before) t.events.push_back(e);
      t.events.push_back(end);
    };
    Command(command);
    // The hook is taken off so that later waits in the same test do not run it again.
    tk->beforeWait = nullptr;
  }
  static Event Click(WindowNumber w, ControlNumber n) {
    Event e;
    e.kind = EventKind::kGadget;
    e.window = w;
    e.source = n;
    e.type = kEventLeftClick;
    return e;
  }
  static Event Close(WindowNumber w) {
    Event e;
    e.kind = EventKind::kCloseWindow;
    e.window = w;
    return e;
  }
  std::map<int, FakeGadget> seen;
};

// One row for each gadget a dialog should hold. The number `n` has meaning only within one dialog:
// 1111 is a text in New Document and an image in Brush Animated.
struct Expected {
  int n;
  const char* kind;
  int x, y, w, h;
  const char* text;
  unsigned flags;
};

TEST_F(DialogsTest, NewDocumentContents) {
  RunDialog(20, win::kNewDocument, Click(win::kNewDocument, ctl::kDialogOk));
  EXPECT_EQ(tk->windowTitles[win::kNewDocument], "Nouveau Document");
  const Expected expected[] = {
      {1114, "text", 10, 10, 50, 50, "Nom :", 0},
      {1125, "string", 40, 10, 200, 20, "", 0},
      {1110, "frame", 10, 30, 300, 130, "Image", 0},
      {1111, "text", 0, 60, 80, 20, "Largeur : ", kTextRight},
      {1116, "string", 100, 60, 55, 20, "640", kStringNumeric},
      {1112, "text", 0, 80, 80, 20, "Hauteur : ", kTextRight},
      {1117, "string", 100, 80, 55, 20, "480", kStringNumeric},
      {1113, "text", 0, 100, 80, 20, "Résolution : ", kTextRight},
      {1118, "string", 100, 100, 55, 20, "72", kStringNumeric},
      {1115, "text", 0, 120, 80, 20, "Taille : ", kTextRight},
      {1119, "text", 105, 120, 100, 20, "922 Ko", 0},
      {1126, "text", 0, 140, 80, 20, "Mode : ", kTextRight},
      {1120, "frame", 10, 180, 300, 110, "Remplir avec :", 0},
      {1121, "option", 20, 200, 150, 20, "Blanc", 0},
      {1127, "option", 20, 220, 150, 20, "Couleur d'arrière-plan", 0},
      {1123, "option", 20, 240, 150, 20, "Couleur d'avant-plan", 0},
      {1124, "option", 20, 260, 150, 20, "Transparent", 0},
      {1108, "button", 320, 20, 70, 25, "Ok", 0},
      {1109, "button", 320, 50, 70, 25, "Annuler", 0},
  };
  // The rows have distinct numbers, so equal counts together with the look-up of each row prove
  // that the dialog has no gadget beyond those listed.
  EXPECT_EQ(seen.size(), std::size(expected));
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.n);
    // This must stop the test when the gadget is absent, because `seen[e.n]` would otherwise
    // insert an empty one and compare that.
    ASSERT_EQ(seen.count(e.n), 1u);
    const FakeGadget& g = seen[e.n];
    EXPECT_EQ(g.kind, e.kind);
    // Compared as one vector, so a failure prints position and size together.
    EXPECT_EQ((std::vector<int>{g.x, g.y, g.w, g.h}), (std::vector<int>{e.x, e.y, e.w, e.h}));
    EXPECT_EQ(g.text, e.text);
    EXPECT_EQ(g.flags, e.flags);
    if (g.kind == "option") {
      EXPECT_EQ(g.state, 0);  // no option chosen
    }
  }
}

TEST_F(DialogsTest, NewDocumentSizeText) {
  // The figures follow from three bytes a pixel and 1000 bytes a Ko: 640 x 480 x 3 = 921600, shown
  // as 922, where 1024 bytes a Ko would give 900. A single pixel is 3 bytes and still shows 1, not
  // 0.
  EXPECT_EQ(NewDocumentSizeText(640, 480), "922 Ko");
  EXPECT_EQ(NewDocumentSizeText(1000, 1000), "3000 Ko");
  EXPECT_EQ(NewDocumentSizeText(1, 1), "1 Ko");
}

TEST_F(DialogsTest, EveryEndClosesTheDialogWithGuardOne) {
  struct Case {
    MenuItemNumber command;
    WindowNumber window;
    Event end;
    bool makesADocument = false;
  };
  // Each dialog is ended by "Ok", by "Annuler", by its own close box and by the main window's
  // close box. The last ends just the dialog: `quitRequested` must stay 0.
  const Case cases[] = {
      {20, win::kNewDocument, Click(win::kNewDocument, ctl::kDialogOk), true},
      {20, win::kNewDocument, Click(win::kNewDocument, ctl::kDialogCancel)},
      {20, win::kNewDocument, Close(win::kNewDocument)},
      {20, win::kNewDocument, Close(win::kMain)},
      {118, win::kBrushAnim, Click(win::kBrushAnim, ctl::kDialogOk)},
      {118, win::kBrushAnim, Click(win::kBrushAnim, ctl::kDialogCancel)},
      {118, win::kBrushAnim, Close(win::kBrushAnim)},
      {118, win::kBrushAnim, Close(win::kMain)},
  };
  // The cases run in one started program, so the document made by the first is the current one for
  // those after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + " ended by " + std::to_string(c.end.source) + " of window " +
                 std::to_string(c.end.window));
    // Reset for each case, so that the kAfterDialog left by the case before cannot satisfy the
    // check below.
    G().canvasGuard = guard::kOpen;
    const GlobalState before = G();
    // A copy, not a reference, since "Ok" makes another document current.
    const Document beforeDocument = CurrentDocument();
    RunDialog(c.command, c.window, c.end);
    EXPECT_EQ(tk->emptyWaits, 0);
    EXPECT_EQ(G().canvasGuard, guard::kAfterDialog);
    EXPECT_EQ(G().dialogOpen, 0);
    EXPECT_EQ(G().quitRequested, 0);
    EXPECT_FALSE(tk->IsWindow(c.window));
    EXPECT_EQ(tk->activeWindow, win::kMain);
    // Nothing else changes (but the new document of the New dialog's "Ok").
    EXPECT_EQ(CurrentDocument().width, c.makesADocument ? 640 : beforeDocument.width);
    // This holds for "Ok" too: the document open after the start has one layer, and so has the new
    // one.
    EXPECT_EQ(CurrentDocument().layers.size(), beforeDocument.layers.size());
    EXPECT_EQ(G().brushSize, before.brushSize);
  }
}

TEST_F(DialogsTest, MainWindowEventsAreDroppedWhileADialogRuns) {
  Event quit;
  quit.kind = EventKind::kMenu;
  quit.window = win::kMain;
  quit.source = 23;
  Event add = quit;
  add.source = 180;
  RunDialog(20, win::kNewDocument, Click(win::kNewDocument, ctl::kDialogOk), {quit, add, Click(win::kMain, 80)});
  EXPECT_EQ(G().quitRequested, 0);
  EXPECT_EQ(CurrentDocument().layers.size(), 1u);
}

// The New Document dialog's "Ok" with the fields and the option as given;
// `then` answers the dialog again if it stays up after the first "Ok".
struct NewDocumentAnswer {
  std::string name, width, height;
  ControlNumber option = 0;  // 0: none chosen
};

class NewDocumentTest : public DialogsTest {
 protected:
  // Gives one answer per wait. The hook holds back while events are queued, so the next answer is
  // written after the dialog has dealt with the last "Ok". Once the window is gone or the answers
  // are used up, it does nothing.
  void Answer(std::vector<NewDocumentAnswer> answers) {
    tk->beforeWait = [answers, step = std::size_t{0}](GuardedToolkit& t) mutable {
      if (!t.IsWindow(win::kNewDocument) || !t.events.empty() || step >= answers.size()) return;
      const NewDocumentAnswer& a = answers[step++];
      t.SetGadgetText(1125, a.name);
      t.SetGadgetText(1116, a.width);
      t.SetGadgetText(1117, a.height);
      // Sets all four options, so a choice from the previous answer does not linger; with `option`
      // 0 none matches and all are cleared.
      for (ControlNumber n : {1121, 1127, 1123, 1124}) t.SetGadgetState(n, n == a.option ? 1 : 0);
      t.events.push_back(Click(win::kNewDocument, ctl::kDialogOk));
    };
    Command(20);
    tk->beforeWait = nullptr;
  }
};

TEST_F(NewDocumentTest, OkMakesOneLayerOfTheSizeFilledAsChosen) {
  // Two colours that differ from each other and from white, so a mix-up of foreground and
  // background shows in the fill.
  G().colorBG = RGB(10, 20, 30);
  G().colorFG = RGB(200, 100, 50);
  const struct {
    ControlNumber option;
    Color fill;
    std::string name, docName;
  } cases[] = {
      {1121, RGBA(255, 255, 255, 255), "", "Untitled"},
      {1127, RGBA(10, 20, 30, 255), "Sketch", "Sketch"},
      {1123, RGBA(200, 100, 50, 255), std::string(45, 'n'), std::string(40, 'n')},
      {1124, RGBA(0, 0, 0, 0), "t", "t"},
      {0, RGBA(0, 0, 0, 0), "none", "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    // Gives the current document a second layer, so the check for one layer below cannot pass on
    // the old document.
    AddLayer();
    CurrentDocument().modified = false;
    Answer({{c.name, "30", "20", c.option}});
    EXPECT_FALSE(tk->IsWindow(win::kNewDocument));
    EXPECT_EQ(CurrentDocument().width, 30);
    EXPECT_EQ(CurrentDocument().height, 20);
    ASSERT_EQ(CurrentDocument().layers.size(), 1u);
    const Image* layer = &CurrentDocument().layers[0].pixels;
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->width, 30);
    EXPECT_TRUE(std::all_of(layer->pixels.begin(), layer->pixels.end(), [&](Color p) { return p == c.fill; }));
    EXPECT_EQ(ActivePlace(), 501);
    EXPECT_EQ(CurrentDocument().name, c.docName);
    EXPECT_EQ(tk->WindowTitle(win::kMain), "Colvaro 0.156 - [" + c.docName + "]");
    EXPECT_EQ(CanvasSurface().width, 30);
  }
}

TEST_F(NewDocumentTest, ASizeOutsideTheLimitsIsRefusedAndTheDialogStays) {
  // All three answers go to one run of the dialog. Width 0 and height 8193 are each refused with a
  // message; 8192 x 1 is then accepted, so both limits are themselves allowed.
  Answer({{"", "0", "20", 1121}, {"", "30", "8193", 1121}, {"", "8192", "1", 1124}});
  std::vector<std::string> errors;
  for (const ModalRequest& r : tk->requests) {
    // Filtered by kind and title, so that other recorded requests do not count as refusals.
    if (r.kind == ModalRequest::Kind::kMessage && r.title == "Erreur") errors.push_back(r.text);
  }
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(CurrentDocument().width, 8192);
  EXPECT_EQ(CurrentDocument().height, 1);
}

// New asks nothing: the document with unsaved changes stays open, the new one
// comes after it, current, with a history of its own.
TEST_F(NewDocumentTest, TheDocumentWithUnsavedChangesStaysOpen) {
  AddLayer();
  CurrentDocument().modified = true;
  const std::size_t before = CurrentDocumentIndex();
  const std::size_t undoSteps = UndoCount();
  Answer({{"", "30", "20", 1121}});
  for (const ModalRequest& r : tk->requests) EXPECT_NE(r.kind, ModalRequest::Kind::kYesNo);
  // `before` is an index: if it is 0, there must now be two documents with the new one at index 1,
  // directly after the old and last in the list.
  ASSERT_EQ(DocumentCount(), before + 2);
  EXPECT_EQ(CurrentDocumentIndex(), before + 1);
  EXPECT_EQ(CurrentDocument().width, 30);
  EXPECT_EQ(CurrentDocument().layers.size(), 1u);
  EXPECT_FALSE(CanUndo());
  EXPECT_EQ(DocumentAt(before).layers.size(), 2u);
  EXPECT_TRUE(DocumentAt(before).modified);
  // The old document's step count was taken after AddLayer(), so this shows that New neither
  // emptied nor extended its history.
  EXPECT_EQ(UndoCount(DocumentAt(before)), undoSteps);
}

TEST_F(NewDocumentTest, TheSizeTextFollowsTheFields) {
  // Works in two rounds: the first wait fills the fields and queues a change event, and the next
  // wait with an empty queue comes after the dialog has handled it, when the size text can be
  // read.
  tk->beforeWait = [step = 0](GuardedToolkit& t) mutable {
    if (!t.IsWindow(win::kNewDocument) || !t.events.empty()) return;
    if (step++ == 0) {
      t.SetGadgetText(1116, "1000");
      t.SetGadgetText(1117, "1000");
      // The event names the height field alone, yet the text must use both: 1000 x 1000 gives 3000
      // Ko, while a width still at 640 would give 1920.
      Event change = Click(win::kNewDocument, 1117);
      change.type = kEventChange;
      t.events.push_back(change);
    } else {
      EXPECT_EQ(t.GetGadgetText(1119), "3000 Ko");
      t.events.push_back(Click(win::kNewDocument, ctl::kDialogCancel));
    }
  };
  Command(20);
  tk->beforeWait = nullptr;
  EXPECT_NE(CurrentDocument().width, 1000);  // "Annuler" makes nothing
}

TEST_F(DialogsTest, BrushAnimatedContents) {
  RunDialog(118, win::kBrushAnim, Click(win::kBrushAnim, ctl::kDialogOk));
  EXPECT_EQ(tk->windowTitles[win::kBrushAnim], "Brush Animated");
  // Running the dialog points the brush list at the animation folder, and it stays there after the
  // dialog has closed.
  EXPECT_EQ(G().brushListDirectory, "brush\\brushAnim1\\");
  const Expected expected[] = {
      {1111, "image", 10, 10, 80, 80, "", 0},
      {1112, "text", 100, 10, 50, 20, "Nom :", 0},
      {1113, "string", 130, 7, 150, 20, "", 0},
      {1115, "text", 100, 35, 40, 20, "Dossier: ", 0},
      {1116, "string", 160, 35, 120, 20, "brush\\brushAnim1\\", 0},
      {1118, "buttonimage", 280, 35, 20, 20, "", 0},
      {1114, "checkbox", 100, 55, 80, 20, "Preview Animé", 0},
      {1117, "checkbox", 100, 75, 110, 20, "Lecture Random", 0},
      {1110, "frame", 10, 110, 300, 130, "Propriétés", 0},
      {1119, "text", 0, 130, 100, 20, "Nbre D'images : ", kTextRight},
      {1120, "spin", 130, 130, 55, 20, "", kSpinNumeric},
      {1121, "text", 0, 155, 100, 20, "Vitesse : ", kTextRight},
      {1122, "spin", 130, 155, 55, 20, "", kSpinNumeric},
      {1108, "button", 320, 20, 70, 25, "Ok", 0},
      {1109, "button", 320, 50, 70, 25, "Annuler", 0},
  };
  EXPECT_EQ(seen.size(), std::size(expected));
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.n);
    ASSERT_EQ(seen.count(e.n), 1u);
    const FakeGadget& g = seen[e.n];
    EXPECT_EQ(g.kind, e.kind);
    EXPECT_EQ((std::vector<int>{g.x, g.y, g.w, g.h}), (std::vector<int>{e.x, e.y, e.w, e.h}));
    EXPECT_EQ(g.text, e.text);
    EXPECT_EQ(g.flags, e.flags);
  }
  // Range and starting value are not part of the Expected rows, so the two spin gadgets are
  // checked here.
  for (int spin : {1120, 1122}) {
    EXPECT_EQ(seen[spin].minimum, 1);
    EXPECT_EQ(seen[spin].maximum, 100);
  }
  EXPECT_EQ(seen[1120].state, 2);
  EXPECT_EQ(seen[1122].state, 30);
  ASSERT_TRUE(seen[1111].image.has_value());
  EXPECT_EQ(seen[1111].image->width, 80);
  EXPECT_EQ(seen[1111].image->height, 80);
  ASSERT_TRUE(seen[1118].image.has_value());
  EXPECT_EQ(seen[1118].image->width, ImageWidth(img::kButtonNewLayer));
}

TEST_F(DialogsTest, BrushAnimatedPreviewWithoutAFrameIsTheTiledBackground) {
  std::error_code ec;
  // With the file removed and the loaded image freed, neither the disk nor memory can supply a
  // first frame. The error code keeps a file that is already absent from throwing.
  std::filesystem::remove(Folder() / "brush" / "brushAnim1" / "1.png", ec);
  FreeImage(img::kAnimFrame);
  // A known tile: 64 x 64, one colour per quadrant of the preview.
  Image tile;
  ASSERT_TRUE(MakeImage(tile, 64, 64, 24));
  for (int y = 0; y < 64; ++y) {
    // Each pixel's red and green hold its own x and y, so a preview pixel tells which tile pixel
    // it came from.
    for (int x = 0; x < 64; ++x) tile.pixels[y * 64 + x] = RGB(x, y, 100);
  }
  ASSERT_TRUE(PutImage(img::kBackgroundTile, tile));
  RunDialog(118, win::kBrushAnim, Click(win::kBrushAnim, ctl::kDialogOk));
  ASSERT_TRUE(seen[1111].image.has_value());
  const Image& preview = *seen[1111].image;
  // The 80 x 80 preview is larger than the tile, so the points lie on both sides of the seam at
  // 64: (70, 75) must show tile pixel (6, 11). The mask leaves alpha out of the comparison.
  for (auto [x, y] : {std::pair{0, 0}, {10, 20}, {63, 63}, {64, 0}, {70, 75}, {79, 79}}) {
    EXPECT_EQ(preview.At(x, y) & 0xFFFFFFu, RGB(x % 64, y % 64, 100)) << x << "," << y;
  }
}

TEST_F(DialogsTest, BrushAnimatedKeepsTheRedirectedBrushFolder) {
  // "Annuler" does not undo the redirection of the list folder, and the brush folder itself keeps
  // its own value.
  RunDialog(118, win::kBrushAnim, Click(win::kBrushAnim, ctl::kDialogCancel));
  EXPECT_EQ(G().brushListDirectory, "brush\\brushAnim1\\");
  EXPECT_EQ(G().brushDirectory, "brush\\quillmor");
}

TEST_F(DialogsTest, AfterBrushAnimatedNextAndPreviousReachEveryBrush) {
  RunDialog(118, win::kBrushAnim, Click(win::kBrushAnim, ctl::kDialogOk));
  // The shipped brush folder holds twelve brushes, the animation folder four frames.
  G().brushIndex = 1;
  // The list folder still points at the four animation frames here. If Next counted those, it
  // would wrap early and the loop would fail at 5; instead it must reach 12, then wrap to 1.
  for (int n = 2; n <= 12; ++n) {
    Command(108);  // Next Brush (C)
    EXPECT_EQ(G().brushIndex, n);
  }
  Command(108);
  EXPECT_EQ(G().brushIndex, 1);
  Command(109);  // Previous Brush (X) wraps to the last
  EXPECT_EQ(G().brushIndex, 12);
  EXPECT_GT(ImageWidth(img::kBrushSource), 0);
}

TEST_F(DialogsTest, AboutAndVersionBoxes) {
  Command(160);
  ASSERT_EQ(tk->requests.size(), 1u);
  const ModalRequest& about = tk->requests[0];
  EXPECT_EQ(about.title, "A propos");
  EXPECT_EQ(about.icon, MessageIcon::kNone);
  const std::string& t = about.text;
  // rfind with position 0 matches at the very start or not at all, so this checks how the text
  // begins; the parts after it are searched for anywhere.
  EXPECT_EQ(t.rfind("Colvaro est un logiciel de Peinture numérique.\r\rIl a été conçu à partir du 6 Juillet 2011", 0),
            0u);
  EXPECT_NE(t.find("l'équipe Colvaro"), std::string::npos);
  EXPECT_NE(t.find("\r\rLa version Actuelle est la 0.156\r\rRemerciements :\r- "), std::string::npos);
  Command(161);
  // Requests add up within a test, so the Version box is the second one, at index 1.
  ASSERT_EQ(tk->requests.size(), 2u);
  EXPECT_EQ(tk->requests[1].title, "Version");
  // The version it is, and no claim that it is the newest.
  EXPECT_EQ(tk->requests[1].text,
            "Ceci est Colvaro 0.156. Le programme ne cherche pas lui-même de version plus récente.");
  EXPECT_EQ(tk->requests[1].icon, MessageIcon::kNone);
}

}  // namespace
}  // namespace colvaro::testing
