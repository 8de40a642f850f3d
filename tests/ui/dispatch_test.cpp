// HandleEvent: the prologue, strokes, the Ctrl pick, the canvas control, the
// panel controls and the command table, on the recording toolkit.
#include "ui/dispatch.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/language.h"
#include "document/blend_modes.h"
#include "document/canvas.h"
#include "document/history.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "paint/brush.h"
#include "platform/random.h"
#include "platform/settings_file.h"
#include "platform/text.h"
#include "support/layer_places.h"
#include "ui/brush_library.h"
#include "ui/commands.h"
#include "ui/layer_panel_view.h"
#include "ui/readouts.h"
#include "ui/shell_fixture.h"
#include "ui/stroke_input.h"
#include "ui/undo_commands.h"

namespace colvaro::testing {
namespace {

// Holds only the three colour channels. A painted layer pixel also has its alpha byte set, so a
// comparison has to mask that byte off with 0xFFFFFF first.
constexpr Color kPaint = RGB(200, 30, 40);

// Fixture for the tests that need a started program. SetUp starts it with a fixed random seed,
// French texts and a solid 20-pixel brush. The helpers then take document coordinates and turn
// them into window coordinates for the simulated pointer, so a test can name the pixel it paints
// and read the same pixel back from the layer.
class DispatchTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // A fixed seed makes the random draws repeat from run to run.
    RandomSeed(7);
    UseLanguage("fr");  // the texts are checked as the French interface shows them
    ASSERT_TRUE(StartUpProgram());
    // Tests count and index the recorded boxes from zero, so anything recorded during start-up has
    // to go first.
    tk->requests.clear();
    UseSolidBrush(20);
  }

  // A square opaque brush of `size`, painted without variation or mixing.
  void UseSolidBrush(int size) {
    // Everything that could vary a dab is switched off here, so that the pixels covered depend on
    // the size and the pointer alone. The steps end with PrepareSessionBrush because the source
    // picture, the size and the colour must be in place before the brush is prepared from them.
    GlobalState& g = G();
    Image solid;
    ASSERT_TRUE(MakeImage(solid, 50, 50, 32));
    // Full alpha in every pixel makes the dab a filled square with no soft edge, so a test can
    // tell inside from outside by a plain alpha check.
    for (Color& c : solid.pixels) c = RGBA(255, 255, 255, 255);
    ASSERT_TRUE(PutImage(img::kBrushSource, solid));
    g.brushSize = static_cast<std::uint16_t>(size);
    g.fixedSize = 1;
    g.randomRotation = 0;
    g.brushRotation = 0;
    g.brushScatter = 0;
    g.mixEnabled = 0;
    g.mixRate = 0;
    g.mixFactor = 0;
    g.brushAlpha = 255;
    g.tool = Tool::kBrush;
    g.colorFG = kPaint;
    g.brush.mixedColor = kPaint;  // the colour the brush is prepared in
    // Strokes sent right after this call start from an open guard, whatever state an earlier
    // control or dialog left it in.
    g.canvasGuard = guard::kOpen;
    PrepareSessionBrush();
  }

  // Looks at alpha only, so paint of whatever colour counts. The layer number starts at 1, in step
  // with the rows that start at 501.
  bool Painted(int x, int y, int layer = 1) { return Alpha(LayerPixel(x, y, layer)) != 0; }
  // Scans the whole layer and stops at the first pixel with alpha. It cannot tell a layer that was
  // never painted from one that has been erased completely, and the erase command test relies on
  // exactly that.
  bool LayerUntouched(int layer = 1) {
    const Image* image = LayerImage(500 + layer);
    for (Color c : image->pixels) {
      if (Alpha(c) != 0) return false;
    }
    return true;
  }
  // A stroke over document pixels (x0, y) .. (x1, y).
  void Stroke(int x0, int x1, int y, int steps = 4) {
    // The end points are converted when the stroke is made, so a splitter move or a scroll done
    // before the call is taken into account. A scroll in the middle of a stroke needs the separate
    // Press, MoveTo and Release calls instead.
    Drag(WindowXOf(x0), WindowYOf(y), WindowXOf(x1), WindowYOf(y), steps);
  }
  // A click (press and release, no drag) on a roughboard pixel of colour `c`.
  void ClickRoughboardOn(Color c) {
    // The offsets 12 and 20 are the column and row of the picture pixel set on the next line, so
    // the pointer lands on exactly that pixel. The pixel must be written before the click reads
    // it, and the OR makes it opaque when the colour comes without alpha.
    const int wx = tk->GadgetInnerWindowX(ctl::kRoughboard) + 12, wy = tk->GadgetInnerWindowY(ctl::kRoughboard) + 20;
    GetImage(img::kRoughboard)->Row(20)[12] = c | 0xFF000000u;
    MoveTo(wx, wy);
    Control(ctl::kRoughboard, kEventLeftClick);
    Release();
  }
  // Counts the boxes recorded since the requests were last cleared, so the number grows over
  // several strokes in one test: 1 after the first refused stroke, 2 after the second.
  int Messages(const std::string& title) {
    int n = 0;
    for (const ModalRequest& r : tk->requests) n += r.title == title;
    return n;
  }
};

// --- The prologue ------------------------------------------------------------------

TEST_F(DispatchTest, PointerMappingFollowsTheRealCanvasOrigin) {
  tk->mouseX = 500;
  tk->mouseY = 300;
  MoveTo(500, 300);
  // The inner mouse position is the window position less the canvas origin: 500 - 160 = 340 and
  // 300 - 30 = 270. The same pointer position is sent again after each change below, so only the
  // origin and the scroll can alter the result.
  EXPECT_EQ(G().canvasLeft, 160);
  EXPECT_EQ(G().canvasTop, 30);
  EXPECT_EQ(G().mouseX, 340);
  EXPECT_EQ(G().mouseY, 270);
  // The left splitter dragged: the canvas area starts further right.
  tk->gadgets[ctl::kCanvasArea].x = 300;
  tk->gadgets[ctl::kCanvasArea].y = 45;
  MoveTo(500, 300);
  EXPECT_EQ(G().canvasLeft, 300);
  EXPECT_EQ(G().canvasTop, 45);
  EXPECT_EQ(G().mouseX, 200);
  EXPECT_EQ(G().mouseY, 255);
  // Scrolled.
  tk->SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollX, 100);
  tk->SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollY, 70);
  MoveTo(500, 300);
  // The scroll is added after the origin is taken away: 500 - 300 + 100 = 300 and 300 - 45 + 70 =
  // 325. The coordinate field then shows 20 less on each axis, giving 280 and 305.
  EXPECT_EQ(G().mouseX, 300);
  EXPECT_EQ(G().mouseY, 325);
  // The field names the document pixel there: the inner point less the canvas's place (half the margin).
  EXPECT_EQ(tk->statusTexts[0], "Coords: 280,305");
}

TEST_F(DispatchTest, CoordinateFieldOutsideTheClientArea) {
  // One negative axis is enough to blank both numbers, so each axis is tried alone with the other
  // in range.
  MoveTo(-1, 300);
  EXPECT_EQ(tk->statusTexts[0], "Coords: xxx,xxx");
  MoveTo(400, -1);
  EXPECT_EQ(tk->statusTexts[0], "Coords: xxx,xxx");
}

// --- Strokes -----------------------------------------------------------------------

TEST_F(DispatchTest, PressDragReleasePaintsUnderThePointer) {
  Stroke(100, 300, 200);
  EXPECT_EQ(G().painting, false);
  EXPECT_EQ(G().canvasGuard, guard::kAfterControl);
  // The rows 195 and 205 lie 5 pixels from the stroke's centre line, within the brush's half size
  // of 10. The rows 180 and 220 lie 20 away and must stay clear, which catches a dab hung from its
  // corner instead of its centre.
  for (int x : {150, 200, 250, 300}) {
    EXPECT_TRUE(Painted(x, 200)) << x;
    EXPECT_TRUE(Painted(x, 205)) << x;
    EXPECT_TRUE(Painted(x, 195)) << x;
    EXPECT_FALSE(Painted(x, 220)) << x;  // a 20-pixel dab centred on the pointer
    EXPECT_FALSE(Painted(x, 180)) << x;
  }
  EXPECT_EQ(LayerPixel(200, 200) & 0xFFFFFFu, kPaint);
  EXPECT_FALSE(Painted(100, 500));
  EXPECT_TRUE(CurrentDocument().modified);
}

TEST_F(DispatchTest, PaintsUnderThePointerAfterASplitterMoveAndAScroll) {
  // The area's left edge moves from 160 to 420, and the width shrinks by the same 260, so the
  // right edge stays where it was, as it would with a real splitter.
  tk->gadgets[ctl::kCanvasArea].x = 420;
  tk->gadgets[ctl::kCanvasArea].w -= 260;
  Stroke(500, 600, 400);
  EXPECT_TRUE(Painted(600, 400));
  EXPECT_FALSE(Painted(600, 430));
  // The second stroke adds a scroll on top of the moved edge, so an error in either part of the
  // mapping would put the paint in the wrong place.
  tk->SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollX, 900);
  tk->SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollY, 600);
  Stroke(1200, 1300, 900);
  EXPECT_TRUE(Painted(1300, 900));
  EXPECT_TRUE(Painted(1250, 905));
  EXPECT_FALSE(Painted(1300, 930));
}

TEST_F(DispatchTest, APressOnTheGreySurroundStartsAStroke) {
  // Document x is -10 here. The margin beside the canvas is 20 wide, so the point is off the
  // document but still within the scroll area, and the press there must start the stroke that
  // later moves carry onto the canvas.
  const int wx = WindowXOf(-10);  // left of the canvas, inside its scroll area
  const int wy = WindowYOf(100);
  MoveTo(wx, wy);
  Press(wx, wy);
  EXPECT_EQ(G().painting, true);
  MoveTo(WindowXOf(50), wy);
  MoveTo(WindowXOf(60), wy);
  Release();
  EXPECT_TRUE(Painted(60, 100));
}

TEST_F(DispatchTest, APressOnAnotherControlNeitherPaintsNorRefuses) {
  // Over the right panel.
  MoveTo(1800, 500);
  // Whether a stroke starts is settled at the press. The moves that follow cross the canvas with
  // the button still down, and they must not begin painting on their own.
  Press(1800, 500);
  EXPECT_EQ(G().painting, false);
  MoveTo(WindowXOf(100), WindowYOf(100));
  MoveTo(WindowXOf(120), WindowYOf(100));
  Release();
  EXPECT_TRUE(LayerUntouched());
  // Not even on a hidden layer: no refusal box.
  ActiveLayer()->visible = 0;
  MoveTo(60, 300);  // over the tool panel
  Press(60, 300);
  Release();
  EXPECT_EQ(Messages("Layer Error"), 0);
}

TEST_F(DispatchTest, AHiddenOrLockedLayerRefusesOncePerPressAndPaintsNothing) {
  for (int locked : {0, 1}) {
    SCOPED_TRACE(locked ? "locked" : "hidden");
    tk->requests.clear();
    // Each round sets up one reason only: the first leaves the layer unlocked but hidden, the
    // second visible but locked. Both must give the same text and leave the layer empty.
    ActiveLayer()->visible = locked ? 1 : 0;
    ActiveLayer()->locked = locked ? 1 : 0;
    // Ten steps give the refusal many chances to repeat within one press, yet one box is expected.
    // The second stroke is a new press and so brings the count to 2.
    Stroke(100, 300, 200, 10);
    ASSERT_EQ(Messages("Layer Error"), 1);
    EXPECT_EQ(tk->requests[0].text, "Impossible to draw, your layer is not visible or locked");
    EXPECT_EQ(tk->requests[0].icon, MessageIcon::kNone);
    EXPECT_TRUE(LayerUntouched());
    Stroke(100, 300, 250, 10);
    EXPECT_EQ(Messages("Layer Error"), 2);
  }
}

TEST_F(DispatchTest, LayerRowsActivateAndLock) {
  // Adds a layer and makes it active. Rows count up from 501, so the first layer is row 501, at
  // index 0 of the layer list, and the new one is row 502.
  Command(180);
  ASSERT_EQ(ActivePlace(), 502);
  Control(501, kEventLeftClick);
  EXPECT_EQ(ActivePlace(), 501);
  EXPECT_EQ(G().canvasGuard, guard::kAfterControl);
  EXPECT_EQ(tk->activeGadget, ctl::kCanvas);
  // A right click on a row turns its lock on and the next one turns it off again, while the row
  // stays active. The stroke between the two clicks is refused; the one after them paints.
  Control(501, kEventRightClick);
  EXPECT_EQ(CurrentDocument().layers[0].locked, 1);
  EXPECT_EQ(ActiveLayer()->locked, 1);
  Stroke(100, 200, 100);
  EXPECT_EQ(Messages("Layer Error"), 1);
  Control(501, kEventRightClick);
  EXPECT_EQ(CurrentDocument().layers[0].locked, 0);
  Stroke(100, 200, 100);
  // Paint on layer 1 and none on layer 2 shows that the stroke goes to the activated row and not
  // to the layer added last.
  EXPECT_TRUE(Painted(200, 100, 1));
  EXPECT_FALSE(Painted(200, 100, 2));
}

TEST_F(DispatchTest, TheCircleEraserAndTheBrushEraserTakeThePaintAway) {
  G().eraserSize = 20;
  G().eraserStrength = 255;
  for (MenuItemNumber eraser : {16, 17}) {
    SCOPED_TRACE(eraser);
    // The round before leaves an eraser selected, so the brush has to be chosen again before there
    // is paint to remove.
    G().tool = Tool::kBrush;
    Stroke(100, 300, 200);
    ASSERT_TRUE(Painted(200, 200));
    Command(eraser);
    EXPECT_EQ(G().tool, eraser == 16 ? Tool::kCircleEraser : Tool::kBrushEraser);
    // Forty steps over 200 pixels put the eraser's moves about 5 pixels apart, well inside its
    // size of 20, so that no strip of paint is left between two of them.
    Stroke(100, 300, 200, 40);
    EXPECT_FALSE(Painted(200, 200));
    EXPECT_FALSE(Painted(250, 205));
  }
}

// While a dialog is open the pointer's moves paint and erase nothing (not even
// a random draw).
TEST_F(DispatchTest, NoStrokeWhileADialogIsOpen) {
  Stroke(100, 300, 200);
  const std::vector<Color> painted = LayerImage(500 + 1)->pixels;
  for (Tool tool : {Tool::kBrush, Tool::kCircleEraser, Tool::kBrushEraser}) {
    SCOPED_TRACE(static_cast<int>(tool));
    G().tool = tool;
    G().dialogOpen = 1;
    // Seeding with 8, running the stroke and drawing a number must give the same number as seeding
    // with 8 and drawing at once. If the stroke had used up a draw, the sequence would have moved
    // on and the two would normally differ.
    RandomSeed(8);
    Stroke(100, 400, 250);
    const int next = Random(1000);
    RandomSeed(8);
    EXPECT_EQ(next, Random(1000));
    EXPECT_EQ(LayerImage(500 + 1)->pixels, painted);
    G().dialogOpen = 0;
  }
}

// Scrolling the canvas area while a stroke goes on (the wheel, a scroll bar)
// leaves the stroke painting, at the document point under the pointer.
TEST_F(DispatchTest, AStrokeGoesOnWhileTheViewScrolls) {
  MoveTo(WindowXOf(100), WindowYOf(200));
  Press(WindowXOf(100), WindowYOf(200));
  MoveTo(WindowXOf(140), WindowYOf(200));
  tk->SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollX, 300);
  Control(ctl::kCanvasArea, kEventChange);
  // The scroll bar reports its change as a gadget event, as ordinary controls do, but it must not
  // set the guard while a stroke is under way.
  EXPECT_EQ(G().canvasGuard, guard::kOpen);
  // WindowXOf is called after the scroll, so document 500 is converted with the 300 pixels of
  // scroll counted in. A stroke still using the old mapping would paint somewhere else.
  MoveTo(WindowXOf(500), WindowYOf(200));  // document 500 now that the view has scrolled
  MoveTo(WindowXOf(540), WindowYOf(200));
  Release();
  EXPECT_TRUE(Painted(140, 200));
  EXPECT_TRUE(Painted(540, 200));
}

// The middle button, or Space with the left button, drags the view: the
// scroll follows the pointer and nothing is painted; the release ends it.
TEST_F(DispatchTest, TheMiddleButtonOrSpaceWithTheLeftButtonPans) {
  // The first round uses the middle button and the second holds Space before pressing the left
  // one. The scroll is set back to 300 and 200 each time so that both rounds expect the same end
  // position.
  for (const bool space : {false, true}) {
    SCOPED_TRACE(space);
    tk->SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollX, 300);
    tk->SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollY, 200);
    MoveTo(600, 400);
    Event e;
    e.window = win::kMain;
    if (space) {
      Key(EventKind::kKeyDown, kVkSpace);
      Press(600, 400);
    } else {
      e.kind = EventKind::kMiddleButtonDown;
      Send(e);
    }
    MoveTo(650, 380);
    MoveTo(700, 350);
    // The view follows the hand, so the scroll moves against the pointer. From 600,400 to 700,350
    // is 100 right and 50 up, which gives 300 - 100 = 200 across and 200 + 50 = 250 down.
    EXPECT_EQ(tk->GetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollX), 200);
    EXPECT_EQ(tk->GetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollY), 250);
    if (space) {
      Release();
      Key(EventKind::kKeyUp, kVkSpace);
    } else {
      e.kind = EventKind::kMiddleButtonUp;
      Send(e);
    }
    // A move after the release must leave the scroll alone; if the drag had not ended, it would
    // shift the view by another 100 across.
    MoveTo(800, 300);
    EXPECT_EQ(tk->GetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollX), 200);
    EXPECT_TRUE(LayerUntouched());
  }
}

// --- Ctrl pick, B and E ----------------------------------------------------------------

TEST_F(DispatchTest, CtrlPickCopiesTheCanvasColourAndPaintsNothing) {
  Image& surface = CanvasSurface();
  // The colour is written to the canvas surface and not to a layer. The pick therefore has
  // something to read while the layer stays empty, which the last check of this test needs.
  surface.pixels[300 * surface.width + 400] = RGBA(10, 20, 30, 255);
  surface.pixels[300 * surface.width + 410] = RGBA(40, 50, 60, 255);
  Key(EventKind::kKeyDown, kVkControl);
  EXPECT_EQ(G().pickState, pick::kArmed);
  Key(EventKind::kKeyDown, kVkControl);  // key repeat
  EXPECT_EQ(G().pickState, pick::kArmed);
  MoveTo(WindowXOf(400), WindowYOf(300));
  Press(WindowXOf(400), WindowYOf(300));
  EXPECT_EQ(G().pickState, pick::kPicking);
  // The press goes to the pick and not to the brush. With Ctrl down the state runs from armed to
  // picking on the press, back to armed on the release, and to off only when the key comes up.
  EXPECT_EQ(G().painting, false);
  EXPECT_EQ(G().colorFG, RGB(10, 20, 30));
  EXPECT_EQ(tk->GetGadgetText(ctl::kPickedLabel), " R : 10 / G : 20 / B : 30");
  MoveTo(WindowXOf(410), WindowYOf(300));
  // While the button is held, each move reads the colour again, so the paint colour follows the
  // pointer from one test pixel to the next.
  EXPECT_EQ(G().colorFG, RGB(40, 50, 60));
  EXPECT_EQ(G().pickedColor, RGB(40, 50, 60));
  Release();
  EXPECT_EQ(G().pickState, pick::kArmed);
  MoveTo(WindowXOf(420), WindowYOf(300));
  EXPECT_EQ(G().colorFG, RGB(40, 50, 60));  // armed, not picking
  Key(EventKind::kKeyUp, kVkControl);
  EXPECT_EQ(G().pickState, pick::kOff);
  EXPECT_TRUE(LayerUntouched());
}

// Whichever way the paint colour is chosen, the next stroke paints it (the brush
// colour a mix or an earlier choice left behind is replaced); with mixing on,
// the mix goes on from it.
TEST_F(DispatchTest, TheColourChosenIsTheColourPainted) {
  // Set before each choice and prepared into the brush, so a way of choosing that changed only
  // colorFG would leave this colour in the next dab and fail.
  constexpr Color kStale = RGB(1, 2, 3);  // what mixing left as the brush colour
  const struct {
    const char* way;
    Color colour;
    std::function<void()> choose;
  } ways[] = {
      {"colour command", RGB(10, 200, 30),
       [this] {
         // The answer is queued before the command because the chooser takes it while the command
         // is still running; the push cannot come afterwards.
         tk->answers.push_back(ColorAnswer(RGB(10, 200, 30)));
         Command(106);
       }},
      {"front swatch", RGB(90, 80, 70),
       [this] {
         tk->answers.push_back(ColorAnswer(RGB(90, 80, 70)));
         Control(ctl::kFrontSwatch, kEventLeftClick);
       }},
      {"roughboard", RGB(5, 6, 7), [this] { ClickRoughboardOn(RGB(5, 6, 7)); }},
      {"Ctrl pick", RGB(44, 55, 66),
       [this] {
         CanvasSurface().pixels[300 * CanvasSurface().width + 400] = RGBA(44, 55, 66, 255);
         Key(EventKind::kKeyDown, kVkControl);
         MoveTo(WindowXOf(400), WindowYOf(300));
         Press(WindowXOf(400), WindowYOf(300));
         Release();
         Key(EventKind::kKeyUp, kVkControl);
       }},
  };
  int y = 100;
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    G().brush.mixedColor = kStale;
    PrepareSessionBrush();
    w.choose();
    ASSERT_EQ(G().colorFG, w.colour);
    Stroke(100, 200, y);
    EXPECT_EQ(LayerPixel(150, y) & 0xFFFFFFu, w.colour);
    // Strokes 40 rows apart with a 20-pixel brush do not touch, so each check sees only its own
    // colour. The last one is at row 220, clear of the pixel set at row 300 for the Ctrl pick.
    y += 40;
  }
  // Mixing on, pure canvas colour: the first stamp is the chosen colour, then white mixes in.
  G().mixEnabled = 1;
  G().viscosity = 0;
  G().brush.viscosityCounter = 0;
  G().brush.mixedColor = kStale;
  tk->answers.push_back(ColorAnswer(RGB(200, 0, 0)));
  Command(106);
  // The chosen colour must replace the stale brush colour at once, before a stroke begins, because
  // the first stamp is laid in the colour the brush was prepared with.
  EXPECT_EQ(G().brush.mixedColor, RGB(200, 0, 0));
  MoveTo(WindowXOf(600), WindowYOf(600));
  Press(WindowXOf(600), WindowYOf(600));
  MoveTo(WindowXOf(601), WindowYOf(600));  // one stamp, in the colour the brush was prepared in
  EXPECT_EQ(LayerPixel(601, 600) & 0xFFFFFFu, RGB(200, 0, 0));
  EXPECT_NE(G().brush.mixedColor, RGB(200, 0, 0));  // the sample has mixed in
  Release();
}

// The colour the settings file keeps is the one the first stroke paints, not
// the brush file's own.
using PaintColourAtStartTest = ShellTest;

// Built on ShellTest because the settings must be on disk before the program starts, and
// DispatchTest already starts it in SetUp.
TEST_F(PaintColourAtStartTest, TheSavedColourPaintsTheFirstStroke) {
  {
    // The inner block ends the settings object before StartUp reads the file, and the checked
    // Close makes sure the values were written out.
    SettingsFile options;
    ASSERT_TRUE(options.Open("options.ini"));
    options.SelectGroup("general");
    options.WriteInteger("Color_FG", RGB(30, 120, 240));
    options.SelectGroup("brush");
    // Mixing is turned off so that the prepared brush keeps the saved colour unchanged.
    options.WriteInteger("mix_ok", 0);
    ASSERT_TRUE(options.Close());
  }
  ASSERT_TRUE(StartUp());
  EXPECT_EQ(G().brush.mixedColor, RGB(30, 120, 240));
  const Image* prepared = HasPicture(G().brush.prepared) ? &G().brush.prepared : nullptr;
  ASSERT_NE(prepared, nullptr);
  int coloured = 0;
  for (Color c : prepared->pixels) {
    // Fully transparent pixels carry no visible colour and are skipped. The count after the loop
    // keeps the test from passing on a brush that is transparent throughout.
    if (Alpha(c) == 0) continue;
    ++coloured;
    ASSERT_EQ(c & 0xFFFFFFu, RGB(30, 120, 240));
  }
  EXPECT_GT(coloured, 0);
}

TEST_F(DispatchTest, APlainPressOnTheCanvasReadsThePickedReadoutOnly) {
  G().brushSpace = 0;  // the press lays no dab
  Image& surface = CanvasSurface();
  surface.pixels[50 * surface.width + 60] = RGBA(1, 2, 3, 255);
  const Color before = G().colorFG;
  MoveTo(WindowXOf(60), WindowYOf(50));
  Press(WindowXOf(60), WindowYOf(50));
  Release();
  // A press without Ctrl updates the picked colour and its label but leaves the paint colour as it
  // was. Both readouts are taken from the same document point, 60,50.
  EXPECT_EQ(G().pickedColor, RGB(1, 2, 3));
  EXPECT_EQ(G().colorFG, before);
  EXPECT_EQ(tk->GetGadgetText(ctl::kPickedLabel), " R : 1 / G : 2 / B : 3");
  EXPECT_EQ(tk->GetGadgetText(ctl::kCoordsLabel), "Coords: 60,50");
}

TEST_F(DispatchTest, BAndEOnTheCanvasChooseTheTool) {
  Event e;
  e.kind = EventKind::kGadget;
  e.window = win::kMain;
  e.source = ctl::kCanvas;
  e.type = kEventCanvasKeyDown;
  // Key codes 69 and 66 are the letters E and B. Code 70, the letter F, is sent last and must
  // leave the tool as it is.
  e.key = 69;
  Send(e);
  EXPECT_EQ(G().tool, Tool::kBrushEraser);
  e.key = 66;
  Send(e);
  EXPECT_EQ(G().tool, Tool::kBrush);
  e.key = 70;
  Send(e);
  EXPECT_EQ(G().tool, Tool::kBrush);
  EXPECT_EQ(G().canvasGuard, guard::kOpen);  // canvas events leave the guard alone
}

TEST_F(DispatchTest, CanvasMovesOutsideTheDocumentStopTheDabs) {
  Event e;
  e.kind = EventKind::kGadget;
  e.window = win::kMain;
  e.source = ctl::kCanvas;
  e.type = kEventCanvasMouseMove;
  // Both axes accept 1 to 2000, ends included, so 0 and 2001 are the nearest values outside. The
  // first tuple names its type so that the plain lists after it can take the same one.
  for (auto [x, y, inside] : {std::tuple{1, 1, 1}, {0, 5, 0}, {2000, 2000, 1}, {2001, 5, 0}, {5, 2001, 0}}) {
    e.canvasX = x;
    e.canvasY = y;
    Send(e);
    EXPECT_EQ(G().mouseInDocument, inside) << x << "," << y;
  }
  // The last case left mouseInDocument at 0. The next move is well inside the document, so the
  // flag would turn to 1 here if the guard were ignored.
  G().canvasGuard = guard::kAfterControl;
  e.canvasX = e.canvasY = 10;
  Send(e);
  EXPECT_EQ(G().mouseInDocument, 0);  // set only while the guard is 0
}

// --- Controls ----------------------------------------------------------------------

TEST_F(DispatchTest, EverySliderAndItsLabel) {
  struct Case {
    ControlNumber slider;
    int position;
    ControlNumber label;
    std::string text;
  };
  // Label numbers do not run in step with the sliders: slider 27 writes to label 38 and slider 29
  // to label 37. A handler working from a fixed offset would fill the wrong one.
  const Case cases[] = {{25, 640, 35, "Size(640)"},
                        {26, 17, 36, "Opac(17)"},
                        {27, 33, 38, "Diff(33)"},
                        {28, 37, 39, "Mix(37)"},
                        {29, 270, 37, "Rot(270)"}};
  for (const Case& c : cases) {
    G().canvasGuard = guard::kOpen;
    // No gadget has the keyboard at the start of each round, so finding it on the canvas
    // afterwards proves that the handler put it there.
    tk->activeGadget = -1;
    tk->SetGadgetState(c.slider, c.position);
    Control(c.slider, kEventChange);
    EXPECT_EQ(tk->GetGadgetText(c.label), c.text);
    EXPECT_EQ(G().canvasGuard, guard::kAfterControl);
    EXPECT_EQ(tk->activeGadget, ctl::kCanvas);
  }
  EXPECT_EQ(G().brushSize, 640);
  EXPECT_EQ(G().brushAlpha, 17);
  EXPECT_EQ(G().brushScatter, 33);
  EXPECT_EQ(G().mixRate, 37);
  // The factor is the rate divided by 100. The expected value is computed with the same float
  // division so that an exact comparison holds.
  EXPECT_EQ(G().mixFactor, 37.0f / 100.0f);
  EXPECT_EQ(G().brushRotation, 270);
  // The layer opacity slider has no common ending.
  G().canvasGuard = guard::kOpen;
  tk->SetGadgetState(87, 50);
  Control(87, kEventChange);
  EXPECT_EQ(G().canvasGuard, guard::kOpen);
  // Nor has the information panel.
  Control(ctl::kInfoPanel, kEventChange);
  EXPECT_EQ(G().canvasGuard, guard::kOpen);
}

TEST_F(DispatchTest, CheckBoxes) {
  // This box works the other way round from its setting: checked means the size may vary, so
  // fixedSize becomes 0. Box 43 below maps straight, checked giving 1.
  tk->SetGadgetState(42, 1);
  Control(42);
  EXPECT_EQ(G().fixedSize, 0);
  tk->SetGadgetState(42, 0);
  Control(42);
  EXPECT_EQ(G().fixedSize, 1);
  tk->SetGadgetState(43, 0);
  Control(43);
  EXPECT_EQ(G().randomRotation, 0);
  tk->SetGadgetState(43, 1);
  Control(43);
  EXPECT_EQ(G().randomRotation, 1);
  // The mix box shows the setting, so a click turns both together.
  G().mixEnabled = 1;
  tk->SetGadgetState(47, 0);
  Control(47);
  EXPECT_EQ(G().mixEnabled, 0);
  tk->SetGadgetState(47, 1);
  Control(47);
  EXPECT_EQ(G().mixEnabled, 1);
  // A copy of the state taken before boxes 44 to 46 are clicked. They set the guard as the other
  // boxes do, but the size and rotation settings must come out equal to this copy.
  const GlobalState before = G();
  for (ControlNumber n : {44, 45, 46}) {
    G().canvasGuard = guard::kOpen;
    tk->SetGadgetState(n, 1);
    Control(n);
    EXPECT_EQ(G().canvasGuard, guard::kAfterControl);
  }
  EXPECT_EQ(G().fixedSize, before.fixedSize);
  EXPECT_EQ(G().randomRotation, before.randomRotation);
}

TEST_F(DispatchTest, ColourSwatchesAndTheColourCommand) {
  G().colorFG = RGB(1, 1, 1);
  G().colorBG = RGB(2, 2, 2);
  tk->answers.push_back(ColorAnswer(RGB(9, 8, 7)));
  Control(ctl::kFrontSwatch, kEventLeftClick);
  EXPECT_EQ(G().colorFG, RGB(9, 8, 7));
  // The chooser opens on the colour in use, so the request must carry the old front colour and not
  // the answer.
  EXPECT_EQ(tk->requests.back().color, RGB(1, 1, 1));
  tk->answers.push_back(ColorAnswer(RGB(6, 5, 4)));
  Control(ctl::kBackSwatch, kEventLeftClick);
  EXPECT_EQ(G().colorBG, RGB(6, 5, 4));
  tk->answers.push_back(ColorAnswer(RGB(3, 3, 3)));
  Command(106);
  EXPECT_EQ(G().colorFG, RGB(3, 3, 3));
  // A cancelled chooser keeps the colour.
  tk->answers.push_back(Cancel());
  Command(106);
  EXPECT_EQ(G().colorFG, RGB(3, 3, 3));
  tk->answers.push_back(Cancel());
  Control(ctl::kBackSwatch, kEventLeftClick);
  EXPECT_EQ(G().colorBG, RGB(6, 5, 4));
  // Only a plain click opens the chooser.
  const std::size_t asked = tk->requests.size();
  Control(ctl::kFrontSwatch, kEventRightClick);
  EXPECT_EQ(tk->requests.size(), asked);
}

TEST_F(DispatchTest, TheRoughboardGivesThePaintColourUnderThePointer) {
  ClickRoughboardOn(RGB(5, 6, 7));
  EXPECT_EQ(G().colorFG, RGB(5, 6, 7));
  EXPECT_EQ(G().canvasGuard, guard::kAfterControl);
}

// --- The layer opacity field ---------------------------------------------------------

class LayerOpacityFieldTest : public DispatchTest {
 protected:
  std::string Field() { return tk->GetGadgetText(ctl::kLayerOpacityField); }
  int Slider() { return tk->GetGadgetState(ctl::kLayerOpacitySlider); }
  std::uint8_t Opacity() { return ActiveLayer()->opacity; }
  // Typed into the field (which keeps the focus), then Return.
  void Type(const std::string& text, bool thenReturn = true) {
    // Sends the events in the order real typing gives them: focus, change, then perhaps Return.
    // The handler for the change must not pass the keyboard to the canvas as other controls do, or
    // the user could type no second digit.
    tk->activeGadget = ctl::kLayerOpacityField;
    Control(ctl::kLayerOpacityField, kEventFocus);
    tk->SetGadgetText(ctl::kLayerOpacityField, text);
    Control(ctl::kLayerOpacityField, kEventChange);
    EXPECT_EQ(tk->activeGadget, ctl::kLayerOpacityField) << "the field lost the keyboard while typed in";
    if (thenReturn) Control(ctl::kLayerOpacityField, kEventReturn);
  }
};

TEST_F(LayerOpacityFieldTest, ItKeepsTheKeyboardAndReturnAppliesAsOneStep) {
  EXPECT_EQ(Field(), "100");
  Type("40");
  EXPECT_EQ(Opacity(), OpacityFromPercent(40));
  EXPECT_EQ(Slider(), 40);
  EXPECT_EQ(Field(), "40");
  EXPECT_EQ(tk->activeGadget, ctl::kCanvas);  // Return hands the keyboard back
  EXPECT_EQ(G().canvasGuard, guard::kAfterControl);
  // Two values typed one after the other are two steps.
  Type("7");
  EXPECT_EQ(Opacity(), OpacityFromPercent(7));
  // Command 40 undoes one step. From 7 it goes back to 40 and then to the full 255, so each Return
  // made a step of its own; the redo then brings 40 back to the field and the slider together.
  Command(40);
  EXPECT_EQ(Opacity(), OpacityFromPercent(40));
  EXPECT_EQ(Field(), "40");
  EXPECT_EQ(Slider(), 40);
  Command(40);
  EXPECT_EQ(Opacity(), 255);
  EXPECT_EQ(Field(), "100");
  Command(kCommandRedo);
  EXPECT_EQ(Field(), "40");
  EXPECT_EQ(Slider(), 40);
}

TEST_F(LayerOpacityFieldTest, WhatIsNotAPercentGoesBack) {
  Type("60");
  const std::size_t steps = UndoCount();
  // Covers the empty text, values above 100, and texts with something other than digits, a leading
  // space or sign included. Each must put 60 back in the field and leave the opacity alone.
  for (const char* text : {"", "101", "250", "1000", "4a", "-5", " 5"}) {
    Type(text);
    EXPECT_EQ(Field(), "60") << '"' << text << '"';
    EXPECT_EQ(Opacity(), OpacityFromPercent(60)) << '"' << text << '"';
  }
  for (const char* text : {"0", "100", "000"}) {
    Type(text);
    // The field is rewritten from the layer's opacity and does not keep the typed text, so \"000\"
    // comes back as plain 0.
    EXPECT_EQ(Field(), std::to_string(PercentFromOpacity(Opacity()))) << text;
  }
  EXPECT_EQ(Opacity(), 0);
  Type("60");
  // Typed and left without Return: nothing changes, the field shows the opacity again.
  Type("30", false);
  Control(ctl::kLayerOpacityField, kEventLostFocus);
  EXPECT_EQ(Field(), "60");
  EXPECT_EQ(Opacity(), OpacityFromPercent(60));
  // The rejected texts add no steps and neither does leaving the field without Return. The four
  // steps are 60 to 0, 0 to 100, 100 to 0 by \"000\", and 0 to 60.
  EXPECT_EQ(UndoCount(), steps + 4);
}

TEST_F(LayerOpacityFieldTest, ItFollowsTheTrackBarAndTheActiveLayer) {
  tk->SetGadgetState(ctl::kLayerOpacitySlider, 35);
  Control(ctl::kLayerOpacitySlider, kEventChange);
  EXPECT_EQ(Opacity(), OpacityFromPercent(35));
  EXPECT_EQ(Field(), "35");
  Command(180);  // a new layer, at 100 %
  EXPECT_EQ(Field(), "100");
  ClickLayer(LayerIndexOfRow(501), false);
  EXPECT_EQ(Field(), "35");
  Command(181);  // Delete, and its undo: the field shows the active layer's opacity
  // The expected text is worked out from whichever layer is active now, so the check holds without
  // naming the layer that the deletion or its undo selects.
  EXPECT_EQ(Field(), std::to_string(PercentFromOpacity(Opacity())));
  Command(40);
  EXPECT_EQ(Field(), std::to_string(PercentFromOpacity(Opacity())));
  EXPECT_EQ(CurrentDocument().layers.size(), 2u);
}

TEST_F(DispatchTest, LayerPanelButtons) {
  Control(ctl::kNewLayerButton, kEventRightClick);
  EXPECT_EQ(CurrentDocument().layers.size(), 1u);
  Control(ctl::kNewLayerButton, kEventLeftClick);
  EXPECT_EQ(CurrentDocument().layers.size(), 2u);
  Control(ctl::kDeleteLayerButton, kEventLeftClick);
  EXPECT_EQ(CurrentDocument().layers.size(), 1u);
  // Mask: a mask under the active layer, now the target; Adjustment layer: the pop-up of the seven kinds.
  Control(ctl::kMaskButton, kEventLeftClick);
  ASSERT_EQ(CurrentDocument().layers.size(), 2u);
  // Index 0 is the bottom of the stack, so the mask has gone in beneath the layer that was active
  // and has taken over as the active one.
  EXPECT_EQ(CurrentDocument().layers[0].kind, LayerKind::kMask);
  EXPECT_EQ(CurrentDocument().activeLayer, CurrentDocument().layers[0].id);
  tk->popupsShown.clear();
  Control(ctl::kAdjustButton, kEventLeftClick);
  ASSERT_EQ(tk->popupsShown.size(), 1u);
  EXPECT_EQ(tk->popupsShown[0].first, 2);
  EXPECT_EQ(Messages("Infos"), 0);
  tk->popupsShown.clear();
  // The blend menu: at the controls' place in the window, wherever the window is.
  const int x = tk->GadgetX(2) + tk->GadgetX(5) + tk->GadgetX(86) + 2;
  const int y = tk->GadgetY(2) + tk->GadgetY(5) + tk->GadgetY(86) + 120;
  tk->menuBarHeight = 20;
  tk->screenX = 0;
  // With screenY equal to the menu bar's height the menu is expected at y itself, and at 220 it is
  // expected at y + 200. Both fit y + screenY - menuBarHeight, so a bar height left out would
  // show.
  tk->screenY = 20;  // a window at the screen's top-left corner
  Control(ctl::kBlendButton, kEventLeftClick);
  tk->screenX = 300;
  tk->screenY = 220;  // moved 300 to the right and 200 down
  Control(ctl::kBlendButton, kEventLeftClick);
  ASSERT_EQ(tk->popupsShown.size(), 2u);
  EXPECT_EQ(tk->popupsShown[0].first, kBlendPopupMenu);
  EXPECT_EQ(tk->popupsShown[0].second, std::make_pair(x, y));
  EXPECT_EQ(tk->popupsShown[1].second, std::make_pair(x + 300, y + 200));
}

TEST_F(DispatchTest, BlendModeEntriesSetTheActiveLayersModeAndTheLabel) {
  Command(180);  // Layer2 over Layer1
  // The mode is the command number less 270, so 271 gives 1, 280 gives 10 and 270 gives 0.
  Command(271);
  EXPECT_EQ(CurrentDocument().layers[1].blendMode, 1);
  EXPECT_EQ(CurrentDocument().layers[0].blendMode, 0);
  EXPECT_EQ(tk->Find(ctl::kBlendLabel)->text, "Multiply");
  Command(280);
  EXPECT_EQ(CurrentDocument().layers[1].blendMode, 10);
  EXPECT_EQ(tk->Find(ctl::kBlendLabel)->text, "Color");
  // The label follows the active layer.
  ClickLayer(LayerIndexOfRow(501), false);
  EXPECT_EQ(tk->Find(ctl::kBlendLabel)->text, "Normal");
  ClickLayer(LayerIndexOfRow(502), false);
  EXPECT_EQ(tk->Find(ctl::kBlendLabel)->text, "Color");
  Command(270);
  EXPECT_EQ(CurrentDocument().layers[1].blendMode, 0);
  EXPECT_EQ(tk->Find(ctl::kBlendLabel)->text, "Normal");
  // Each change is one undo step; the label follows the undone mode.
  Command(40);
  EXPECT_EQ(CurrentDocument().layers[1].blendMode, 10);
  EXPECT_EQ(tk->Find(ctl::kBlendLabel)->text, "Color");
  Command(40);
  EXPECT_EQ(CurrentDocument().layers[1].blendMode, 1);
  Command(41);
  EXPECT_EQ(CurrentDocument().layers[1].blendMode, 10);
}

TEST_F(DispatchTest, AddedBlendModeEntriesSetTheirModeAndShowTheirNameInTheLanguage) {
  Command(180);  // Layer2 over Layer1
  const struct {
    int command, mode;
    const char *english, *french;
  } cases[] = {
      {281, kBlendDarken, "Darken", "Obscurcir"},
      {283, kBlendColorDodge, "Color Dodge", "Densité couleur -"},
      {285, kBlendSoftLight, "Soft Light", "Lumière tamisée"},
      {287, kBlendLuminosity, "Luminosity", "Luminosité"},
  };
  for (const auto& c : cases) {
    G().languageCode = "eng";
    LoadLanguageTable();
    Command(c.command);
    EXPECT_EQ(CurrentDocument().layers[1].blendMode, c.mode) << c.english;
    EXPECT_EQ(tk->Find(ctl::kBlendLabel)->text, c.english);
    G().languageCode = "fr";
    LoadLanguageTable();
    // The label is refreshed by this call after the French table is loaded, and must then show the
    // French name of the mode that is still set.
    ShowActiveLayerBlendMode();
    EXPECT_EQ(tk->Find(ctl::kBlendLabel)->text, c.french);
    // The first eleven keep their names in French too.
    Command(280);
    EXPECT_EQ(tk->Find(ctl::kBlendLabel)->text, "Color");
  }
  G().languageCode = "fr";
  LoadLanguageTable();
}

// --- Commands ----------------------------------------------------------------------

TEST_F(DispatchTest, ParseNumberTable) {
  struct Case {
    const char* text;
    std::int64_t value;
  };
  // Leading blanks and one sign are accepted, then $ starts a hexadecimal number and % a binary
  // one. Reading stops at the first character that is no digit of that base, so %102 reads as
  // binary 10 and gives 2, and a text without digits gives 0.
  const Case cases[] = {{"7", 7},
                        {"  +42abc", 42},
                        {"-", 0},
                        {"$FF", 255},
                        {"$ff", 255},
                        {"%101", 5},
                        {"12abc", 12},
                        {"abc", 0},
                        {"", 0},
                        {" -5", -5},
                        {"\t-$10", -16},
                        {"%102", 2},
                        {"+", 0},
                        {"$", 0},
                        {"$G", 0},
                        {"-0", 0},
                        {"99999999999999999999", static_cast<std::int64_t>(7766279631452241919ull)}};
  for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(DispatchTest, NumericPromptsTable) {
  struct Case {
    MenuItemNumber command;
    const char* answer;  // nullptr: cancelled
    int expected;
  };
  auto field = [](MenuItemNumber c) -> int {
    const GlobalState& g = G();
    switch (c) {
      case 105:
        return g.brushAlpha;
      case 107:
        return g.brushSize;
      case 111:
        return g.mixRate;
      case 112:
        return g.sizeMinPercent;
      case 113:
        return g.viscosity;
      case 116:
        return g.brushWidthPercent;
      case 117:
        return g.brushHeightPercent;
    }
    // No case expects this value, so a command added to the table but not to the switch fails its
    // check.
    return -12345;
  };
  const Case cases[] = {
      {105, "7", 7},      {105, "300", 44},      {105, "-1", 255},   {105, "", 1},       {105, "abc", 1},
      {105, nullptr, 77}, {107, "  +42abc", 42}, {107, "-1", 1000},  {107, "$FF", 255},  {107, "0", 1},
      {107, nullptr, 77}, {111, "-", 0},         {111, "150", 100},  {111, "-7", 0},     {111, nullptr, 77},
      {112, "200", 1},    {112, "%101", 5},      {112, "101", 100},  {112, nullptr, 77}, {113, "1500", 1000},
      {113, "-3", 0},     {113, "250", 250},     {113, nullptr, 77}, {116, "0", 1},      {116, "120", 100},
      {116, nullptr, 77}, {117, "55", 55},       {117, "-20", 1},    {117, nullptr, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + " " + (c.answer ? c.answer : "(cancelled)"));
    GlobalState& g = G();
    // All seven fields start each case at 77. The prompt must therefore offer \"77\" whatever the
    // command, a cancelled prompt must leave 77, and no result can be left over from the case
    // before.
    g.brushAlpha = 77;
    g.brushSize = 77;
    g.mixRate = 77;
    g.sizeMinPercent = 77;
    g.viscosity = 77;
    g.brushWidthPercent = 77;
    g.brushHeightPercent = 77;
    tk->answers.push_back(c.answer ? Accept(c.answer) : Cancel());
    Command(c.command);
    EXPECT_EQ(field(c.command), c.expected);
    ASSERT_FALSE(tk->requests.empty());
    EXPECT_EQ(tk->requests.back().kind, ModalRequest::Kind::kInput);
    EXPECT_EQ(tk->requests.back().defaultText, "77");
    // The factor is derived from the rate and must be renewed with it. A cancelled prompt is left
    // out because the test set the rate directly and the factor was not brought in line.
    if (c.command == 111 && c.answer != nullptr) {
      EXPECT_EQ(g.mixFactor, static_cast<float>(g.mixRate) / 100.0f);
    }
  }
  // The titles and prompts.
  struct Prompt {
    MenuItemNumber command;
    const char* title;
    const char* prompt;
  };
  const Prompt prompts[] = {{105, "transparence", "transparence of the brush"},
                            {107, "Size", "Size of the brush"},
                            {111, "Mix", "Taux de mélange (max 100)"},
                            {112, "Taille minimum", "Taille minimum du pinceau (en%)"},
                            {113, "Viscosité", "Taux de viscosité"},
                            {116, "Largeur", "Définir la largeur de la brosse"},
                            {117, "Hauteur", "Définir la Hauteur de la brosse"}};
  for (const Prompt& p : prompts) {
    tk->answers.push_back(Cancel());
    Command(p.command);
    EXPECT_EQ(tk->requests.back().title, p.title);
    EXPECT_EQ(tk->requests.back().text, p.prompt);
  }
  // A signed field shows its sign in the default text.
  G().viscosity = -4;
  tk->answers.push_back(Cancel());
  Command(113);
  EXPECT_EQ(tk->requests.back().defaultText, "-4");
  // Cancelled prompts leave the values as they were, and the labels show them.
  EXPECT_EQ(tk->GetGadgetText(ctl::kSizeLabel), "Size(" + std::to_string(G().brushSize) + ")");
}

TEST_F(DispatchTest, SizeStepsTable) {
  struct Case {
    int size, up, down;
  };
  // The step grows with the size: 1 up to 5, 5 up to 50, 10 up to 100 and 50 beyond. Going up
  // stops at 1000 and leaves 0 at 0. Going down stops at 1 but has no upper cut, so 65535 gives
  // 65485.
  const Case cases[] = {{0, 0, 1},         {1, 2, 1},         {2, 3, 1},           {5, 6, 4},      {6, 11, 1},
                        {50, 55, 45},      {51, 61, 41},      {100, 110, 90},      {101, 151, 51}, {990, 1000, 940},
                        {1000, 1000, 950}, {1001, 1000, 951}, {65535, 1000, 65485}};
  for (const Case& c : cases) {
    EXPECT_EQ(SizeStepUp(static_cast<std::uint16_t>(c.size)), c.up) << c.size;
    EXPECT_EQ(SizeStepDown(static_cast<std::uint16_t>(c.size)), c.down) << c.size;
  }
  // Up from 990 would be 1040 and is cut to 1000; down from there is 950. A step up followed by a
  // step down need not return to the starting size.
  G().brushSize = 990;
  Command(114);
  EXPECT_EQ(G().brushSize, 1000);
  EXPECT_EQ(tk->GetGadgetText(ctl::kSizeLabel), "Size(1000)");
  EXPECT_EQ(tk->GetGadgetState(ctl::kSizeSlider), 1000);
  Command(115);
  EXPECT_EQ(G().brushSize, 950);
  EXPECT_EQ(tk->GetGadgetText(ctl::kSizeLabel), "Size(950)");
  EXPECT_EQ(tk->GetGadgetState(ctl::kSizeSlider), 950);
}

TEST_F(DispatchTest, ToolAndToggleCommands) {
  Command(16);
  EXPECT_EQ(G().tool, Tool::kCircleEraser);
  Command(17);
  EXPECT_EQ(G().tool, Tool::kBrushEraser);
  Command(9);
  EXPECT_EQ(G().tool, Tool::kBrush);
  const int fixed = G().fixedSize;
  Command(100);
  // The setting's first value is read and not assumed, so the check is that the command flips it
  // between 0 and 1.
  EXPECT_EQ(G().fixedSize, 1 - fixed);
  const int rotation = G().randomRotation;
  Command(101);
  EXPECT_EQ(G().randomRotation, 1 - rotation);
  // Commands that do nothing.
  G().canvasGuard = guard::kOpen;
  for (int n : {1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 31, 40, 41, 50, 60, 72, 80, 163}) {
    Command(n);
  }
  // The guard, the quit flag and the boxes are what is checked here. Command 163, for one, shows
  // the help page, which touches none of the three.
  EXPECT_EQ(G().canvasGuard, guard::kOpen);
  EXPECT_EQ(G().quitRequested, 0);
  EXPECT_TRUE(tk->requests.empty());
}

TEST_F(DispatchTest, NextAndPreviousBrushDoWhatTheirNamesSay) {
  CountBrushes();
  ASSERT_GE(G().brushCount, 2);
  // Starting at 1 with at least two brushes leaves room for a step each way, so the test does not
  // depend on what happens at the ends of the list.
  G().brushIndex = 1;
  Command(108);  // "Next Brush", key C
  EXPECT_EQ(G().brushIndex, 2);
  Command(109);  // "Previous Brush", key X
  EXPECT_EQ(G().brushIndex, 1);
}

TEST_F(DispatchTest, EraseCommandOnAHiddenOrLockedLayerRefuses) {
  Stroke(100, 200, 100);
  ASSERT_TRUE(Painted(150, 100));
  CurrentDocument().ActiveLayer()->locked = 1;
  G().canvasGuard = guard::kOpen;
  Command(44);
  ASSERT_EQ(Messages("Layer Error"), 1);
  // The text is compared to the letter, including its double space and the space at the end.
  EXPECT_EQ(tk->requests.back().text, "Impossible to erase the colors, your layer is  not visible or locked ");
  EXPECT_EQ(G().canvasGuard, guard::kAfterControl);
  EXPECT_TRUE(Painted(150, 100));
  ActiveLayer()->locked = 0;
  Command(44);
  // Once unlocked, the same command clears the whole layer, so the refusal came from the lock
  // alone.
  EXPECT_TRUE(LayerUntouched());
}

TEST_F(DispatchTest, BothHelpEntriesShowTheShippedPageOrABoxWithItsPath) {
  for (MenuItemNumber n : {162, 163}) {
    tk->helpShown.clear();
    Command(n);
    const std::string shown = tk->helpShown;
    // The expected ending is 17 characters long. The length is asserted first because substr would
    // throw if the start position, worked out by subtraction, wrapped round on a shorter path.
    ASSERT_GE(shown.size(), 17u) << n;
    EXPECT_EQ(shown.substr(shown.size() - 17), "help/colvaro.html") << n;
    EXPECT_EQ(shown.front(), '/') << n;
  }
  EXPECT_TRUE(tk->requests.empty());
  // Where the window cannot show the page, a box says where it is.
  tk->helpWindowWorks = false;
  Command(163);
  ASSERT_EQ(tk->requests.size(), 1u);
  EXPECT_EQ(tk->requests[0].title, LookUpText("Help"));
  EXPECT_EQ(tk->requests[0].text, LookUpText("HelpNotShown") + "\r" + tk->helpShown);
}

TEST_F(DispatchTest, FileCommandsSetTheGuard) {
  for (MenuItemNumber n : {21, 22, 24, 25, 26, 32}) {
    // Opened again for every command, so that the value checked comes from this command and not
    // from the one before.
    G().canvasGuard = guard::kOpen;
    Command(n);
    EXPECT_EQ(G().canvasGuard, guard::kAfterControl) << n;
  }
}

// --- Quitting -------------------------------------------------------------------

TEST_F(DispatchTest, QuitAtOnceWhenNothingChanged) {
  Command(23);
  EXPECT_EQ(G().quitRequested, 1);
  EXPECT_TRUE(tk->requests.empty());
  // The flag is cleared between the two ways of quitting, or the close box would pass on what the
  // menu command had set.
  G().quitRequested = 0;
  Event close;
  close.kind = EventKind::kCloseWindow;
  close.window = win::kMain;
  Send(close);
  EXPECT_EQ(G().quitRequested, 1);
}

TEST_F(DispatchTest, QuitAsksFirstWhenALayerChanged) {
  Stroke(100, 200, 100);
  ASSERT_TRUE(CurrentDocument().modified);
  tk->requests.clear();
  tk->answers.push_back(Cancel());  // No
  Command(23);
  EXPECT_EQ(G().quitRequested, 0);
  ASSERT_EQ(tk->requests.size(), 1u);
  EXPECT_EQ(tk->requests[0].kind, ModalRequest::Kind::kYesNo);
  EXPECT_EQ(tk->requests[0].title, "Colvaro");
  EXPECT_EQ(tk->requests[0].yesText, "Oui");  // the buttons speak the question's language
  EXPECT_EQ(tk->requests[0].noText, "Non");
  Event close;
  close.kind = EventKind::kCloseWindow;
  close.window = win::kMain;
  tk->answers.push_back(Cancel());
  Send(close);
  EXPECT_EQ(G().quitRequested, 0);
  tk->answers.push_back(Accept());  // Yes
  Send(close);
  EXPECT_EQ(G().quitRequested, 1);
  // One question for the menu command and one for each of the two close requests: a refusal is not
  // remembered, and the next attempt asks again.
  EXPECT_EQ(tk->requests.size(), 3u);
}

TEST_F(DispatchTest, TheMainWindowsCloseBoxQuitsEvenWithoutAnActiveWindow) {
  // The close request has to be matched by the window named in the event, since no window is
  // active to go by.
  tk->activeWindow = -1;
  Event close;
  close.kind = EventKind::kCloseWindow;
  close.window = win::kMain;
  Send(close);
  EXPECT_EQ(G().quitRequested, 1);
}

TEST_F(DispatchTest, CloseRequestOfASecondaryWindow) {
  ASSERT_TRUE(tk->OpenWindow(300, 0, 0, 100, 100, "other", 0, win::kMain));
  // Stands for a dialog in progress. Closing its window must clear this flag, because strokes are
  // ignored while it is set, and must not be taken as a request to quit the program.
  G().dialogOpen = 1;
  Event close;
  close.kind = EventKind::kCloseWindow;
  close.window = 300;
  Send(close);
  EXPECT_FALSE(tk->IsWindow(300));
  EXPECT_EQ(G().dialogOpen, 0);
  EXPECT_EQ(G().canvasGuard, guard::kAfterDialog);
  EXPECT_EQ(G().quitRequested, 0);
}

// --- The guard after a dialog ----------------------------------------------------

// The press after a dialog is the painter's own: it paints its whole stroke,
// from the press point on.
TEST_F(DispatchTest, TheFirstStrokeAfterADialogPaintsAllOfIt) {
  // The command does not return until its dialog is closed, so the OK click has to be supplied
  // from inside the dialog's own waiting. It is queued only while that window exists and no other
  // event is pending.
  tk->beforeWait = [](GuardedToolkit& t) {
    if (t.IsWindow(win::kNewDocument) && t.events.empty()) {
      Event ok;
      ok.kind = EventKind::kGadget;
      ok.window = win::kNewDocument;
      ok.source = ctl::kDialogOk;
      t.events.push_back(ok);
    }
  };
  Command(20);
  // Zero shows that the dialog loop did not wait with nothing queued, so the supplied click was
  // enough to end it.
  EXPECT_EQ(tk->emptyWaits, 0);
  EXPECT_EQ(G().canvasGuard, guard::kAfterDialog);
  EXPECT_EQ(G().dialogOpen, 0);
  Stroke(100, 300, 200);
  // The list includes 100, the press point itself, so a first dab swallowed by the guard would be
  // noticed. The check at 330 lies 30 past the end of the stroke, beyond the brush's reach of 10.
  for (int x : {100, 150, 200, 250, 300}) EXPECT_TRUE(Painted(x, 200)) << x;
  EXPECT_FALSE(Painted(330, 200));
}

TEST_F(DispatchTest, AfterAControlTheVeryNextPressPaints) {
  // The slider is set to the size the brush already has, so the event only raises the guard and
  // the stroke covers the same pixels as usual.
  tk->SetGadgetState(25, 20);
  Control(25, kEventChange);
  ASSERT_EQ(G().canvasGuard, guard::kAfterControl);
  Stroke(100, 300, 200);
  EXPECT_TRUE(Painted(300, 200));
}

}  // namespace
}  // namespace colvaro::testing
