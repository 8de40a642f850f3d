// Edit > Copy, Paste and Cut on the started program with the recording
// toolkit's clipboard: where the pasted layer goes, what is cut at the
// document's edges, the empty clipboard, Cut's copy and refusal, and undo.
#include "ui/clipboard_commands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/language.h"
#include "document/layers.h"
#include "document/selection.h"
#include "document/selection_steps.h"
#include "document/workspace.h"
#include "support/layer_places.h"
#include "ui/layer_panel_view.h"
#include "ui/shell_fixture.h"
#include "ui/undo_commands.h"

namespace colvaro::testing {
namespace {

class ClipboardTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(StartUpProgram());
    tk->requests.clear();
  }
  static Image Picture(int w, int h, std::uint32_t seed) {
    Image image;
    MakeImage(image, w, h, 32);
    for (Color& c : image.pixels) c = (seed = seed * 1664525u + 1013904223u);
    return image;
  }
};

TEST_F(ClipboardTest, CopyPutsTheActiveLayerOnTheClipboard) {
  LayerImage(501)->pixels = Picture(CurrentDocument().width, CurrentDocument().height, 1).pixels;
  Command(42);
  ASSERT_TRUE(tk->clipboard.has_value());
  EXPECT_EQ(tk->clipboard->pixels, LayerImage(501)->pixels);
  EXPECT_EQ(tk->clipboard->width, CurrentDocument().width);
}

// With a selection, Copy and Cut take the pixels in its bounds, each alpha
// scaled by the coverage; Cut then clears them by their coverage, as one
// step, and leaves every other pixel as it was.
TEST_F(ClipboardTest, CopyAndCutWithASelectionTakeItsPixelsCroppedAndScaledByTheCoverage) {
  const int w = CurrentDocument().width, h = CurrentDocument().height;
  const Image original = Picture(w, h, 3);
  // Edges between pixels: partial coverage on every side.
  const Selection s = Combine(RectangleSelection(w, h, 10.25, 20.5, 60.75, 45.5),
                              EllipseSelection(w, h, 30.5, 30.5, 90.25, 70.75), SelectionMode::kAdd);
  const Rect b = s.Bounds();
  for (const MenuItemNumber command : {42, 44}) {
    SCOPED_TRACE(command);
    LayerImage(501)->pixels = original.pixels;
    SetSelection(CurrentDocument(), s);
    tk->clipboard.reset();
    Command(command);
    ASSERT_TRUE(tk->clipboard.has_value());
    ASSERT_EQ(tk->clipboard->width, b.w);
    ASSERT_EQ(tk->clipboard->height, b.h);
    for (int y = 0; y < b.h; ++y) {
      for (int x = 0; x < b.w; ++x) {
        const Color was = original.At(b.x + x, b.y + y);
        const long alpha = std::lround((was >> 24) * s.At(b.x + x, b.y + y) / 255.0);
        ASSERT_EQ(tk->clipboard->At(x, y), (was & 0xFFFFFFu) | (static_cast<Color>(alpha) << 24)) << x << "," << y;
      }
    }
    const Image& layer = *LayerImage(501);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::uint8_t c = s.At(x, y);
        if (command == 42 || c == 0) {
          ASSERT_EQ(layer.At(x, y), original.At(x, y)) << x << "," << y;
        } else if (c == 255) {
          ASSERT_EQ(layer.At(x, y) >> 24, 0u) << x << "," << y;
        } else {
          ASSERT_LE(layer.At(x, y) >> 24, original.At(x, y) >> 24) << x << "," << y;
        }
      }
    }
    if (command == 44) {
      Command(kCommandUndo);
      EXPECT_EQ(LayerImage(501)->pixels, original.pixels);
      EXPECT_TRUE(CurrentDocument().ActiveSelection() != nullptr && *CurrentDocument().ActiveSelection() == s);
    }
  }
}

TEST_F(ClipboardTest, PasteAsNewLayerMakesALayerJustAboveTheActiveOneCutAtTheEdges) {
  Command(180);
  Command(180);  // Layer1 .. Layer3
  ClickLayer(LayerIndexOfRow(501), false);
  const int w = CurrentDocument().width, h = CurrentDocument().height;
  const Image top = *LayerImage(503);
  // Wider than the document, lower than it.
  tk->clipboard = Picture(w + 30, 40, 2);
  Command(kCommandPasteAsNewLayer);
  ASSERT_EQ(CurrentDocument().layers.size(), 4u);
  EXPECT_EQ(ActivePlace(), 502);  // the second from the bottom
  const Image& pasted = *LayerImage(502);
  for (int y = 0; y < h; y += 7) {
    for (int x = 0; x < w; x += 13) {
      ASSERT_EQ(pasted.At(x, y), y < 40 ? tk->clipboard->At(x, y) : RGBA(0, 0, 0, 0)) << x << "," << y;
    }
  }
  EXPECT_EQ(pasted.At(w - 1, 39), tk->clipboard->At(w - 1, 39));
  EXPECT_EQ(LayerImage(504)->pixels, top.pixels);  // the old top layer stays on top
  EXPECT_TRUE(CurrentDocument().modified);
  // One undo step takes the pasted layer away.
  Command(40);
  EXPECT_EQ(CurrentDocument().layers.size(), 3u);
  EXPECT_EQ(LayerImage(503)->pixels, top.pixels);
}

TEST_F(ClipboardTest, PasteWithoutAPictureOrWithOneTooLargeSaysSoInTheStatusBar) {
  Command(43);
  EXPECT_EQ(CurrentDocument().layers.size(), 1u);
  EXPECT_EQ(tk->statusTexts[3], LookUpText("msg_noClipboardImage"));
  tk->clipboardTooLarge = true;
  Command(43);
  EXPECT_EQ(CurrentDocument().layers.size(), 1u);
  EXPECT_EQ(tk->statusTexts[3], LookUpText("msg_clipboardImageTooLarge"));
  EXPECT_NE(LookUpText("msg_clipboardImageTooLarge"), LookUpText("msg_noClipboardImage"));
  EXPECT_FALSE(CurrentDocument().modified);
  EXPECT_TRUE(tk->requests.empty());
}

TEST_F(ClipboardTest, CutCopiesThenClearsAndIsRefusedOnALockedLayer) {
  const Image painted = Picture(CurrentDocument().width, CurrentDocument().height, 3);
  LayerImage(501)->pixels = painted.pixels;
  Command(44);
  ASSERT_TRUE(tk->clipboard.has_value());
  EXPECT_EQ(tk->clipboard->pixels, painted.pixels);
  for (std::size_t i = 0; i < painted.pixels.size(); i += 997) EXPECT_EQ(Alpha(LayerImage(501)->pixels[i]), 0u);
  // Locked: the refusal, and neither the clipboard nor the layer change.
  tk->clipboard.reset();
  ToggleLayerLock(LayerIndexOfRow(501));
  Command(44);
  EXPECT_FALSE(tk->clipboard.has_value());
  ASSERT_EQ(tk->requests.size(), 1u);
  EXPECT_EQ(tk->requests[0].title, "Layer Error");
}

}  // namespace
}  // namespace colvaro::testing
