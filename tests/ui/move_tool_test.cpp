// The Move tool and the floating paste through the dispatcher: a drag and the
// arrows move the selected pixels and the selection, undone to every byte; a
// paste floats in the middle of the view until Return, a click outside or
// another tool lays it, Esc drops it; Copy Merged takes what the canvas shows.
#include "ui/tools/move_tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/language.h"
#include "document/blend_modes.h"
#include "document/history.h"
#include "document/layer_masks.h"
#include "document/layers.h"
#include "document/selection.h"
#include "document/selection_copy.h"
#include "document/selection_steps.h"
#include "document/workspace.h"
#include "ui/canvas_view.h"
#include "ui/clipboard_commands.h"
#include "ui/shell_fixture.h"
#include "ui/tools/select_tools.h"
#include "ui/tools/tool_controller.h"
#include "ui/undo_commands.h"

namespace colvaro::testing {
namespace {

class MoveToolTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(StartUpProgram());
    G().canvasGuard = guard::kOpen;
    tk->requests.clear();
    // A layer of varied opaque pixels (what moves covers what it is moved over).
    Image& layer = *LayerImage(501);
    std::uint32_t seed = 11;
    for (Color& c : layer.pixels) c = (seed = seed * 1664525u + 1013904223u) | 0xFF000000u;
  }
  static Image Picture(int w, int h, std::uint32_t seed) {
    Image image;
    MakeImage(image, w, h, 32);
    for (Color& c : image.pixels) c = (seed = seed * 1664525u + 1013904223u) | 0xFF000000u;
    return image;
  }
  void CanvasKey(int vk) {
    Event e;
    e.kind = EventKind::kGadget;
    e.window = win::kMain;
    e.source = ctl::kCanvas;
    e.type = kEventCanvasKeyDown;
    e.key = vk;
    Send(e);
  }
  void DragDoc(int x0, int y0, int x1, int y1) { Drag(WindowXOf(x0), WindowYOf(y0), WindowXOf(x1), WindowYOf(y1), 4); }
  // Where a w x h paste lands: centred on the middle of the view.
  static Rect PastePlace(int w, int h) {
    const ViewPoint c = VisibleDocumentCentre();
    return {static_cast<int>(std::lround(c.x - w / 2.0)), static_cast<int>(std::lround(c.y - h / 2.0)), w, h};
  }
};

TEST_F(MoveToolTest, ADragMovesTheSelectedPixelsAndTheSelectionAndUndoPutsBackEveryByte) {
  Document& doc = CurrentDocument();
  SetSelection(doc, RectangleSelection(doc.width, doc.height, 40, 30, 90, 70));
  const Image before = *LayerImage(501);
  const Selection selection = *doc.ActiveSelection();
  const std::size_t steps = UndoCount();
  Command(tools::kCommandMove);
  EXPECT_EQ(tk->statusTexts[tools::kToolField], "Move");
  DragDoc(50, 40, 63, 35);  // 13 right, 5 up
  EXPECT_EQ(UndoCount(), steps + 1);
  const Image& after = *LayerImage(501);
  for (int y = 0; y < doc.height; y += 1) {
    for (int x = 0; x < 200; ++x) {
      const bool moved = x >= 53 && x < 103 && y >= 25 && y < 65;
      const bool lifted = x >= 40 && x < 90 && y >= 30 && y < 70;
      const Color want = moved ? before.At(x - 13, y + 5) : lifted ? Color{0} : before.At(x, y);
      ASSERT_EQ(after.At(x, y), want) << x << "," << y;
    }
  }
  ASSERT_NE(doc.ActiveSelection(), nullptr);
  EXPECT_EQ(*doc.ActiveSelection(), tools::ShiftedSelection(selection, 13, -5));
  Command(kCommandUndo);
  EXPECT_EQ(LayerImage(501)->pixels, before.pixels);
  ASSERT_NE(doc.ActiveSelection(), nullptr);
  EXPECT_EQ(*doc.ActiveSelection(), selection);
  // A drag ending where it began changes nothing and leaves no step.
  DragDoc(50, 40, 50, 40);
  EXPECT_EQ(LayerImage(501)->pixels, before.pixels);
  EXPECT_EQ(UndoCount(), steps);
  // Esc during a drag puts everything back.
  MoveTo(WindowXOf(50), WindowYOf(40));
  Press(WindowXOf(50), WindowYOf(40));
  MoveTo(WindowXOf(80), WindowYOf(60));
  Key(EventKind::kKeyDown, kVkEscape);
  Release();
  EXPECT_EQ(LayerImage(501)->pixels, before.pixels);
  EXPECT_EQ(UndoCount(), steps);
}

TEST_F(MoveToolTest, TheArrowsMoveTheWholeLayerByOneAndByTenWithShiftEachOneStep) {
  const Image before = *LayerImage(501);
  const std::size_t steps = UndoCount();
  CanvasKey(kVkM);
  EXPECT_EQ(tk->statusTexts[tools::kToolField], "Move");
  CanvasKey(kVkRight);
  Key(EventKind::kKeyDown, kVkShift);
  CanvasKey(kVkDown);
  Key(EventKind::kKeyUp, kVkShift);
  EXPECT_EQ(UndoCount(), steps + 2);
  const Image& after = *LayerImage(501);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 60; ++x) {
      ASSERT_EQ(after.At(x, y), x >= 1 && y >= 10 ? before.At(x - 1, y - 10) : Color{0}) << x << "," << y;
    }
  }
  EXPECT_EQ(CurrentDocument().ActiveSelection(), nullptr);
  Command(kCommandUndo);
  Command(kCommandUndo);
  EXPECT_EQ(LayerImage(501)->pixels, before.pixels);
}

TEST_F(MoveToolTest, AHiddenOrLockedLayerGetsTheLayerErrorBox) {
  const Image before = *LayerImage(501);
  Command(tools::kCommandMove);
  for (int hidden = 0; hidden < 2; ++hidden) {
    SCOPED_TRACE(hidden);
    CurrentDocument().layers[0].locked = hidden == 0 ? 1 : 0;
    CurrentDocument().layers[0].visible = hidden == 1 ? 0 : 1;
    tk->requests.clear();
    DragDoc(50, 40, 60, 40);
    CanvasKey(kVkLeft);
    ASSERT_EQ(tk->requests.size(), 2u);
    EXPECT_EQ(tk->requests[0].title, "Layer Error");
    EXPECT_EQ(LayerImage(501)->pixels, before.pixels);
  }
}

TEST_F(MoveToolTest, APasteFloatsInTheMiddleEscDropsItAndReturnLaysItAsOneStep) {
  Document& doc = CurrentDocument();
  const Image before = *LayerImage(501);
  const std::size_t steps = UndoCount();
  const std::size_t layers = doc.layers.size();
  tk->clipboard = Picture(30, 20, 5);
  Command(43);
  EXPECT_EQ(doc.layers.size(), layers);  // on the active layer
  ASSERT_TRUE(tools::FloatingPasteOpen());
  const Rect place = PastePlace(30, 20);
  EXPECT_EQ(tools::FloatingPaste()->Place(), place);
  EXPECT_EQ(LayerImage(501)->At(place.x, place.y), tk->clipboard->At(0, 0));  // shown on the layer
  EXPECT_EQ(tk->statusTexts[tools::kToolField], "Move");
  // Esc: nothing changed, no step.
  Key(EventKind::kKeyDown, kVkEscape);
  EXPECT_FALSE(tools::FloatingPasteOpen());
  EXPECT_EQ(LayerImage(501)->pixels, before.pixels);
  EXPECT_EQ(UndoCount(), steps);
  EXPECT_EQ(G().quitRequested, 0);
  // Again, moved 7 right and 10 + 3 down, then Return: one step.
  Command(43);
  for (int i = 0; i < 7; ++i) CanvasKey(kVkRight);
  Key(EventKind::kKeyDown, kVkShift);
  CanvasKey(kVkDown);
  Key(EventKind::kKeyUp, kVkShift);
  for (int i = 0; i < 3; ++i) CanvasKey(kVkDown);
  EXPECT_EQ(UndoCount(), steps);
  Key(EventKind::kKeyDown, kVkReturn);
  EXPECT_FALSE(tools::FloatingPasteOpen());
  EXPECT_EQ(UndoCount(), steps + 1);
  const Rect laid{place.x + 7, place.y + 13, 30, 20};
  const Image& after = *LayerImage(501);
  for (int y = 0; y < doc.height; y += 3) {
    for (int x = 0; x < doc.width; x += 3) {
      const bool in = x >= laid.x && x < laid.x + laid.w && y >= laid.y && y < laid.y + laid.h;
      ASSERT_EQ(after.At(x, y), in ? tk->clipboard->At(x - laid.x, y - laid.y) : before.At(x, y)) << x << "," << y;
    }
  }
  ASSERT_NE(doc.ActiveSelection(), nullptr);  // the laid picture is selected
  EXPECT_EQ(doc.ActiveSelection()->Bounds(), laid);
  Command(kCommandUndo);
  EXPECT_EQ(LayerImage(501)->pixels, before.pixels);
  EXPECT_EQ(doc.ActiveSelection(), nullptr);
}

TEST_F(MoveToolTest, ThePasteKeepsTheLayersTransparency) {
  // The left half of the layer empty, the layer keeping its transparency.
  Image& layer = *LayerImage(501);
  for (int y = 0; y < layer.height; ++y) {
    for (int x = 0; x < layer.width / 2; ++x) layer.Row(y)[x] = 0;
  }
  CurrentDocument().layers[0].keepAlpha = 1;
  const Image before = layer;
  const Rect place = PastePlace(40, 16);
  tk->clipboard = Picture(40, 16, 9);
  Command(43);
  Key(EventKind::kKeyDown, kVkReturn);
  const Image& after = *LayerImage(501);
  for (int y = place.y; y < place.y + place.h; ++y) {
    for (int x = place.x; x < place.x + place.w; ++x) {
      ASSERT_EQ(after.At(x, y) >> 24, before.At(x, y) >> 24) << x << "," << y;  // every alpha as it was
      if (x < layer.width / 2) {
        ASSERT_EQ(after.At(x, y), Color{0}) << x << "," << y;
      }
    }
  }
  EXPECT_NE(after.pixels, before.pixels);  // the colour changed where there was paint
}

// A picture pasted on a mask is laid in the greys of its colours, as a brush
// paints there: the mask hides by each colour's lightness, not its red.
TEST_F(MoveToolTest, APasteOnAMaskIsLaidInGreys) {
  ASSERT_EQ(AddMask(), MaskOutcome::kDone);  // the mask is the target
  const Rect place = PastePlace(24, 18);
  tk->clipboard = Picture(24, 18, 21);
  Command(43);
  ASSERT_TRUE(tools::FloatingPasteOpen());
  Key(EventKind::kKeyDown, kVkReturn);
  const Image& mask = *ActiveLayerImage();
  for (int y = 0; y < place.h; ++y) {
    for (int x = 0; x < place.w; ++x)
      ASSERT_EQ(mask.At(place.x + x, place.y + y), MaskGrey(tk->clipboard->At(x, y))) << x << "," << y;
  }
}

TEST_F(MoveToolTest, AClickOutsideOrAnotherToolLaysThePaste) {
  const std::size_t steps = UndoCount();
  // Nearly the document's size, so that its corner shows in the view.
  const int w = CurrentDocument().width - 20, h = CurrentDocument().height - 20;
  tk->clipboard = Picture(w, h, 3);
  struct Case {
    const char* name;
    std::function<void()> lay;
  };
  const Case cases[] = {{"click outside", [&] { DragDoc(2, 2, 2, 2); }},
                        {"another tool", [&] { Command(tools::kCommandSelectRectangle); }},
                        {"a command", [&] { Command(180); }}};  // New Layer: a step of its own after
  std::size_t expected = steps;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Command(43);
    const Rect place = tools::FloatingPaste()->Place();
    // A drag inside moves it and lays nothing.
    ASSERT_EQ(place.x, 10);
    DragDoc(place.x + 5, place.y + 5, place.x + 8, place.y + 5);
    ASSERT_TRUE(tools::FloatingPasteOpen());
    EXPECT_EQ(tools::FloatingPaste()->X(), place.x + 3);
    c.lay();
    EXPECT_FALSE(tools::FloatingPasteOpen());
    expected += c.name[0] == 'a' && c.name[2] == 'c' ? 2 : 1;
    EXPECT_EQ(UndoCount(), expected);
  }
}

TEST_F(MoveToolTest, CopyMergedTakesWhatTheCanvasShowsInTheSelection) {
  Command(180);  // Layer2 over Layer1, at half opacity in Multiply
  Image& top = *LayerImage(502);
  std::uint32_t seed = 3;
  for (Color& c : top.pixels) c = (seed = seed * 1664525u + 1013904223u);
  CurrentDocument().layers[1].opacity = 128;
  CurrentDocument().layers[1].blendMode = 1;
  Image merged;
  ASSERT_TRUE(MakeImage(merged, top.width, top.height, 32));
  std::fill(merged.pixels.begin(), merged.pixels.end(), Color{0});
  BlendLayerOverPicture(merged, *LayerImage(501), 0, 255);
  BlendLayerOverPicture(merged, top, 1, 128);
  Command(kCommandCopyMerged);
  ASSERT_TRUE(tk->clipboard.has_value());
  EXPECT_EQ(tk->clipboard->pixels, merged.pixels);
  Document& doc = CurrentDocument();
  SetSelection(doc, EllipseSelection(doc.width, doc.height, 10.5, 20.25, 70, 61));
  Command(kCommandCopyMerged);
  EXPECT_EQ(tk->clipboard->pixels, SelectedPixels(merged, *doc.ActiveSelection()).pixels);
}

}  // namespace
}  // namespace colvaro::testing
