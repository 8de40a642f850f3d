// A small document for the dab tests: transparent layers set up directly, a
// brush as start-up leaves it, and the means to run the same strokes through
// the fast and the straightforward dab and compare everything they leave.
#pragma once

#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "app/numbers.h"
#include "document/canvas.h"
#include "document/canvas_reference.h"
#include "document/workspace.h"
#include "paint/dab.h"
#include "paint/dab_reference.h"
#include "paint/eraser.h"
#include "paint_fixture.h"
#include "platform/toolkit.h"
#include "support/layer_places.h"
#include "ui/stroke_input.h"

namespace colvaro::testing {

class DabTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    GlobalState& g = G();
    CurrentDocument().width = 120;
    CurrentDocument().height = 90;
    g.canvasMargin = 20;
    g.mouseInDocument = 1;
    g.tool = Tool::kBrush;
    g.brushSize = 31;
    g.mixRate = 15;
    g.mixFactor = 15 / 100.0f;
    g.colorFG = RGB(200, 30, 60);
    ASSERT_TRUE(PutImage(img::kBrushSource, DiscImage(50, 50)));
    UseBrushAsStartUpLeavesIt();
    SetLayers(1, 0);
  }
  void TearDown() override {
    ResetCanvasSurface(1, 1);
    PaintTest::TearDown();
  }

  // `count` transparent layers 501.., the active one the `active`-th (0-based).
  void SetLayers(int count, int active) {
    MakeLayers(count);
    SetActivePlace(501 + active);
    ResetCanvasSurface(CurrentDocument().width, CurrentDocument().height);
    MarkCanvasAll();
    RedrawCanvas();
  }

  // Everything a dab may change.
  struct Snapshot {
    GlobalState state;
    Document document;
    std::map<ImageNumber, Image> images;
    Image canvas;
    int nextDraw = 0;
  };
  Snapshot Take() {
    Snapshot s;
    s.state = G();
    s.document = CurrentDocument();
    for (ImageNumber n : {1, 2, 23}) {
      if (const Image* image = GetImage(n)) s.images[n] = *image;
    }
    s.canvas = CanvasSurface();
    return s;
  }
  void Restore(const Snapshot& s) {
    G() = s.state;
    CurrentDocument() = s.document;
    for (ImageNumber n : {1, 2, 23}) FreeImage(n);
    for (const auto& [n, image] : s.images) PutImage(n, image);
    MarkCanvasAll();
    RedrawCanvas();
  }

  // Runs `stroke` from the present state once with `fast` and once with
  // `reference`, from the same random seed, and expects the same layers,
  // brush images, canvas, state and following random draw.
  void ExpectSameAsReference(const std::function<void()>& fast, const std::function<void()>& reference,
                             const std::string& what) {
    const Snapshot start = Take();
    RandomSeed(42);
    fast();
    Snapshot a = Take();
    a.nextDraw = Random(1 << 30);
    Restore(start);
    RandomSeed(42);
    reference();
    Snapshot b = Take();
    b.nextDraw = Random(1 << 30);
    EXPECT_EQ(a.nextDraw, b.nextDraw) << what;
    ASSERT_EQ(a.images.size(), b.images.size()) << what;
    for (const auto& [n, image] : b.images) {
      ASSERT_TRUE(a.images.count(n)) << what << " image " << n;
      const Image& mine = a.images.at(n);
      EXPECT_EQ(mine.width, image.width) << what << " image " << n;
      EXPECT_EQ(mine.height, image.height) << what << " image " << n;
      EXPECT_TRUE(mine.pixels == image.pixels) << what << " image " << n;
    }
    EXPECT_TRUE(a.canvas.pixels == b.canvas.pixels) << what << " canvas";
    Image composed;
    ComposeReference(composed);
    EXPECT_TRUE(composed.pixels == b.canvas.pixels) << what << " composite";
    for (const auto& [mine, theirs, name] : {std::tuple{&a.state.brush.prepared, &b.state.brush.prepared, "prepared"},
                                             std::tuple{&a.state.brush.dab, &b.state.brush.dab, "dab"}}) {
      EXPECT_EQ(mine->width, theirs->width) << what << " " << name;
      EXPECT_EQ(mine->height, theirs->height) << what << " " << name;
      EXPECT_TRUE(mine->pixels == theirs->pixels) << what << " " << name;
    }
    EXPECT_EQ(a.state.brush.mixedColor, b.state.brush.mixedColor) << what;
    EXPECT_EQ(a.state.brush.sampledColor, b.state.brush.sampledColor) << what;
    EXPECT_EQ(a.state.brush.sampledRed, b.state.brush.sampledRed) << what;
    EXPECT_EQ(a.document.modified, b.document.modified) << what;
  }

  // The scroll-area point (x, y) of the 100 % view as a document point.
  static DabPoint At(int x, int y) {
    const int half = G().canvasMargin / 2;
    return {static_cast<float>(x - half), static_cast<float>(y - half)};
  }
  // The active layer as a surface; an empty one when there is none.
  static PaintSurface Target() {
    static Image none;
    Image* layer = LayerImage(ActivePlace());
    return {layer != nullptr ? *layer : none, nullptr, &PointerColourSampler()};
  }
  // What the dispatcher does with a dab's change; `mark`: the incremental redraw.
  static void Apply(const DabChange& change, bool mark) {
    if (!change.covered.Empty()) CurrentDocument().modified = true;
    if (mark) {
      MarkCanvasDirty(change.changed);
      RefreshCanvas();
    } else if (!change.changed.Empty()) {
      Tk().CanvasChanged(ctl::kCanvas, change.changed);
    }
  }
  // The same after a straightforward dab: the whole canvas composed by the formula.
  static void ApplyReference(DabChange change) {
    Image& canvas = CanvasSurface();
    ComposeReference(canvas);
    MarkCanvasAll();
    change.changed = canvas.Bounds();
    Apply(change, false);
  }
  // One pointer move of a brush stroke at (x, y), through the program's stroke.
  static void Dab(std::int32_t x, std::int32_t y) {
    BeginStroke();
    StrokeTo(At(x, y));
    EndStroke();
  }
  static void DabReference(std::int32_t x, std::int32_t y) {
    ApplyReference(PaintDabReference(G().brush, Target(), CurrentStrokeSettings(), {At(x, y)}));
  }
  // One eraser dab at (x, y), whatever the tool.
  static void Erase(std::int32_t x, std::int32_t y) {
    Apply(EraseDab(G().brush, Target(), CurrentStrokeSettings(), {At(x, y)}), true);
  }
  static void EraseReference(std::int32_t x, std::int32_t y) {
    ApplyReference(EraseDabReference(G().brush, Target(), CurrentStrokeSettings(), {At(x, y)}));
  }

  // A stroke of `n` dabs across the document (partly outside it), ticking the
  // viscosity before each as the dispatcher does, the pointer's canvas
  // position following it.
  static std::function<void()> Stroke(void (*dab)(std::int32_t, std::int32_t), int n) {
    return [dab, n] {
      GlobalState& g = G();
      for (int i = 0; i < n; ++i) {
        const int x = -20 + i * 157 / std::max(1, n - 1), y = 5 + (i * 37) % 95;
        g.canvasMouseX = static_cast<std::int16_t>(x - g.canvasMargin / 2);
        g.canvasMouseY = static_cast<std::int16_t>(y - g.canvasMargin / 2);
        TickViscosity(G().brush, G().viscosity);
        dab(x, y);
      }
    };
  }
};

}  // namespace colvaro::testing
