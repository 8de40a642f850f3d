// Undo and redo: random sequences of the document's changes, undone and
// redone at random points, compared bit for bit with the states seen along
// the way; the cap; what a step costs.
#include "document/history.h"

#include <map>
#include <random>
#include <vector>

#include "document/adjustments.h"
#include "document/document_size.h"
#include "document/layer_adjust.h"
#include "document/layer_blend.h"
#include "document/layer_stack_state.h"
#include "document/layer_tiles.h"
#include "document/workspace.h"
#include "document_fixture.h"
#include "paint/eraser_filters.h"
#include "paint/rotate.h"
#include "paint/stamp.h"
#include "platform/blend_alpha.h"
#include "support/layer_places.h"
#include "ui/layer_panel_view.h"
#include "ui/undo_commands.h"

namespace colvaro::testing {
namespace {

struct Snapshot {
  LayerStackState stack;
  std::map<ImageNumber, std::vector<Color>> pixels;  // every layer's, by image number
};

Snapshot Snap() {
  Snapshot s{CaptureLayerStack(CurrentDocument()), {}};
  for (const Layer& layer : CurrentDocument().layers) {
    s.pixels[layer.id] = layer.pixels.pixels;
  }
  return s;
}

void ExpectSame(const Snapshot& expected, const Snapshot& actual) {
  EXPECT_TRUE(SameLayerStack(expected.stack, actual.stack));
  ASSERT_EQ(expected.pixels.size(), actual.pixels.size());
  for (const auto& [n, pixels] : expected.pixels) {
    const auto it = actual.pixels.find(n);
    ASSERT_NE(it, actual.pixels.end()) << "layer image " << n;
    EXPECT_TRUE(it->second == pixels) << "pixels of layer image " << n;
  }
}

class HistoryTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    ClearHistory();
    SetHistoryLimit(std::uint64_t{1} << 30);
  }
  void TearDown() override {
    ClearHistory();
    DocumentTest::TearDown();
  }
  void Resize(int w, int h) {
    CurrentDocument().width = static_cast<std::int16_t>(w);
    CurrentDocument().height = static_cast<std::int16_t>(h);
    ResetCanvasSurface(w, h);
  }
  // A stroke of dabs and erases on the active layer, as one step.
  void Stroke(std::mt19937& rng, int dabs) {
    Image* layer = ActiveLayerImage();
    ASSERT_NE(layer, nullptr);
    HistoryStep step;
    for (int i = 0; i < dabs; ++i) {
      const int x = Uniform(rng, -20, layer->width + 10), y = Uniform(rng, -20, layer->height + 10);
      const int kind = Uniform(rng, 0, 5);
      if (kind == 0) {
        // A turned stamp tells the parts of the tiles it reaches, several to a dab.
        Rotator rotator;
        ASSERT_TRUE(rotator.Prepare(dabs_[Uniform(rng, 0, 2)], static_cast<float>(Uniform(rng, 0, 359))));
        const int left = x - rotator.Side() / 2, top = y - rotator.Side() / 2;
        for (const Rect& part : TurnedFootprint(*layer, rotator, left, top, kTileSide))
          BeforeLayerChange(CurrentDocument().activeLayer, part);
        MarkCanvasDirty(StampRotated(*layer, rotator, left, top, Uniform(rng, 1, 255)));
      } else if (kind == 1) {
        const int r = Uniform(rng, 0, 12);
        BeforeLayerChange(CurrentDocument().activeLayer, {x - r, y - r, 2 * r + 1, 2 * r + 1});
        MarkCanvasDirty(EraseCircle(*layer, x, y, r, static_cast<std::uint32_t>(Uniform(rng, 0, 255))));
      } else {
        const Image& dab = dabs_[Uniform(rng, 0, 2)];
        BeforeLayerChange(CurrentDocument().activeLayer, {x, y, dab.width, dab.height});
        MarkCanvasDirty(BlendAlphaImage(*layer, dab, x, y, Uniform(rng, 1, 255)));
      }
      RedrawCanvas();
    }
  }
  void Import(std::mt19937& rng) {
    Image picture;
    ASSERT_TRUE(MakeImage(picture, Uniform(rng, 1, 200), Uniform(rng, 1, 120), 32));
    for (Color& c : picture.pixels) c = static_cast<Color>(rng());
    HistoryStep step;
    BeforeLayerChange(CurrentDocument().activeLayer, picture.Bounds());
    BlendAlphaImage(*ActiveLayerImage(), picture, 0, 0, 255);
    MarkCanvasAll();
    RedrawCanvas();
  }
  void MakeDabs(std::mt19937& rng) {
    for (Image& dab : dabs_) {
      ASSERT_TRUE(MakeImage(dab, Uniform(rng, 3, 90), Uniform(rng, 3, 90), 32));
      for (Color& c : dab.pixels) c = static_cast<Color>(rng());
    }
  }
  static int Uniform(std::mt19937& rng, int low, int high) { return std::uniform_int_distribution(low, high)(rng); }
  ControlNumber RandomRow(std::mt19937& rng) {
    return LayerRowControl(
        static_cast<std::size_t>(Uniform(rng, 0, static_cast<int>(CurrentDocument().layers.size()) - 1)));
  }

  Image dabs_[3];
};

// Every change the painter can make, in random order, with undo and redo at
// random points: undo gives back exactly the state before the step, redo the
// state after it, and the canvas and the panel show it.
TEST_F(HistoryTest, RandomChangesUndoAndRedoExactly) {
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    SetUp();
    std::mt19937 rng(seed);
    Resize(150, 97);  // edge tiles narrower and lower than 64
    MakeDabs(rng);
    AddLayer();
    ClearHistory();
    std::vector<Snapshot> before, after;  // around step j
    int undos = 0, redos = 0, steps = 0;
    for (int op = 0; op < 300; ++op) {
      const int kind = Uniform(rng, 0, 19);
      if (kind >= 14) {  // a few undos or redos in a row
        const bool undo = kind <= 16;
        for (int run = Uniform(rng, 1, 3); run > 0; --run) {
          const std::size_t count = UndoCount();
          if (undo ? count == 0 : RedoCount() == 0) break;
          undo ? UndoCommand() : RedoCommand();
          ASSERT_EQ(UndoCount(), undo ? count - 1 : count + 1);
          ExpectSame(undo ? before[count - 1] : after[count], Snap());
          ++(undo ? undos : redos);
          ExpectCanvasIsReference();
          for (std::size_t i = 0; i < CurrentDocument().layers.size(); ++i) {
            EXPECT_NE(fake->Find(LayerRowControl(i)), nullptr);
          }
          for (int row = ctl::kFirstLayerRow + static_cast<int>(CurrentDocument().layers.size()) + 1;
               row < ctl::kFirstLayerRow + 8; ++row) {
            EXPECT_EQ(fake->Find(row), nullptr);
          }
        }
        continue;
      }
      const Snapshot start = Snap();
      const std::size_t count = UndoCount();
      switch (kind) {
        case 0:
        case 1:
          Stroke(rng, Uniform(rng, 1, 30));
          break;
        case 2:
          ClearLayer();
          break;
        case 3:
          Import(rng);
          break;
        case 4:
          if (CurrentDocument().layers.size() < 6) AddLayer();
          break;
        case 5:
          if (CurrentDocument().layers.size() > 1) DeleteLayer();
          break;
        case 6:
          MoveLayer(Uniform(rng, 0, 1) == 0 ? 1 : -1);
          break;
        case 7:  // one slider drag: several ticks
          EndStepMerging();
          for (int tick = Uniform(rng, 1, 5); tick > 0; --tick) SetActiveLayerOpacity(Uniform(rng, 0, 100));
          EndStepMerging();
          break;
        case 8: {  // the eye
          ClickLayer(LayerIndexOfRow(RandomRow(rng)), true);
          break;
        }
        case 9:
          ToggleLayerLock(LayerIndexOfRow(RandomRow(rng)));
          break;
        case 10: {  // choosing the active layer is no step
          ClickLayer(LayerIndexOfRow(RandomRow(rng)), false);
          EXPECT_EQ(UndoCount(), count);
          continue;
        }
        case 11:  // the canvas made larger or smaller about an anchor
          ResizeCanvas(Uniform(rng, 60, 200), Uniform(rng, 40, 150), Uniform(rng, 0, 8));
          break;
        case 12:  // the picture scaled
          ResizeDocument(Uniform(rng, 60, 200), Uniform(rng, 40, 150));
          break;
        case 13: {  // steps inside a step are one
          const HistoryStep outer;
          SetActiveLayerBlendMode(Uniform(rng, 0, 10));
          Adjustment negative;
          if (Uniform(rng, 0, 1) == 0) AdjustActiveLayer(negative);
          break;
        }
      }
      ASSERT_FALSE(StepOpen());
      if (UndoCount() == count) {
        ExpectSame(start, Snap());  // nothing changed, no step
        continue;
      }
      ASSERT_EQ(UndoCount(), count + 1);
      EXPECT_EQ(RedoCount(), 0u);  // a new change drops what was undone
      before.resize(count);
      after.resize(count);
      before.push_back(start);
      after.push_back(Snap());
      ++steps;
    }
    // All the way back and forth again.
    while (UndoCount() > 0) {
      const std::size_t count = UndoCount();
      UndoCommand();
      ExpectSame(before[count - 1], Snap());
    }
    ExpectCanvasIsReference();
    while (RedoCount() > 0) {
      RedoCommand();
      ExpectSame(after[UndoCount() - 1], Snap());
    }
    ExpectCanvasIsReference();
    EXPECT_GT(steps, 100);
    EXPECT_GT(undos, 10);
    EXPECT_GT(redos, 5);
  }
}

// The change count follows every change (each tick of a merged drag, each
// undo and redo) and nothing else.
TEST_F(HistoryTest, NothingChangedLeavesNoStepAndOneDragIsOneStep) {
  AddLayer();
  ClearHistory();
  const std::uint64_t changes = DocumentChanges();
  ClearLayer();  // a transparent layer stays transparent
  {
    HistoryStep step;
    BeforeLayerChange(LayerIdAt(501), {0, 0, 40, 30});
    EraseCircle(*LayerImage(501), 10, 10, 5, 0);
  }
  EXPECT_EQ(UndoCount(), 0u);
  EXPECT_EQ(DocumentChanges(), changes);

  for (int percent : {90, 70, 50}) SetActiveLayerOpacity(percent);
  EndStepMerging();
  SetActiveLayerOpacity(20);
  EXPECT_EQ(UndoCount(), 2u);
  EXPECT_EQ(DocumentChanges(), changes + 4);
  CurrentDocument().modified = false;  // as after an export
  UndoStep();
  EXPECT_EQ(CurrentDocument().layers[0].opacity, OpacityFromPercent(50));
  UndoStep();
  EXPECT_EQ(CurrentDocument().layers[0].opacity, 255);
  EXPECT_TRUE(CurrentDocument().modified);  // undone back to the start is still a change
  EXPECT_EQ(DocumentChanges(), changes + 6);
  RedoStep();
  EXPECT_EQ(DocumentChanges(), changes + 7);

  // Without undo (a limit of 0) a change is still counted; a cleared history keeps the count.
  SetHistoryLimit(0);
  SetActiveLayerOpacity(10);
  ClearHistory();
  EXPECT_EQ(DocumentChanges(), changes + 8);
}

// The cap drops the oldest steps first; what stays still undoes exactly.
TEST_F(HistoryTest, TheCapDropsTheOldestSteps) {
  Resize(256, 256);
  AddLayer();
  ClearHistory();
  std::vector<Snapshot> before;
  for (int i = 0; i < 8; ++i) {
    before.push_back(Snap());
    HistoryStep step;
    BeforeLayerChange(LayerIdAt(501), {i * 32, 0, 64, 256});  // 4 or 8 tiles of 16 KiB
    FillLayer(501, {i * 32, 0, 64, 256}, RGBA(i * 30, 10, 20, 255));
  }
  const std::uint64_t all = HistoryBytes();
  EXPECT_GE(all, 8u * 4 * kTileSide * kTileSide * sizeof(Color));
  SetHistoryLimit(all / 2);
  EXPECT_LE(HistoryBytes(), all / 2);
  const std::size_t kept = UndoCount();
  EXPECT_GT(kept, 0u);
  EXPECT_LT(kept, 8u);
  while (UndoStep()) {
  }
  ExpectSame(before[8 - kept], Snap());
  SetHistoryLimit(0);
  EXPECT_FALSE(CanRedo());
  EXPECT_EQ(HistoryBytes(), 0u);
}

// A tile is kept when any pixel of what was told of it changed, wherever in
// that part (its first or last row, its corner), and let go when none did.
TEST_F(HistoryTest, ATileIsKeptWhenAnyPixelToldOfChanged) {
  Resize(300, 200);
  AddLayer();
  const struct {
    Rect told;
    int x, y;  // the one pixel changed; -1: none
  } cases[] = {
      {{10, 10, 100, 100}, 63, 63}, {{10, 10, 100, 100}, 10, 10},  {{10, 10, 100, 100}, 109, 109},
      {{70, 5, 20, 50}, 70, 54},    {{0, 150, 300, 50}, 299, 199}, {{10, 10, 100, 100}, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x * 1000 + c.y);
    ClearHistory();
    const Snapshot start = Snap();
    {
      HistoryStep step;
      BeforeLayerChange(CurrentDocument().activeLayer, c.told);
      if (c.x >= 0) ActiveLayerImage()->Row(c.y)[c.x] ^= 0x01000000u;
    }
    EXPECT_EQ(UndoCount(), c.x >= 0 ? 1u : 0u);
    if (c.x < 0) continue;
    EXPECT_LT(HistoryBytes(), 2u * kTileSide * kTileSide * sizeof(Color));  // that tile alone
    const Snapshot changed = Snap();
    UndoStep();
    ExpectSame(start, Snap());
    RedoStep();
    ExpectSame(changed, Snap());
  }
}

// A stroke costs the tiles it crossed, not the layer; a deleted layer's
// pixels stay in its step and come back.
TEST_F(HistoryTest, AStepKeepsOnlyWhatItChanged) {
  Resize(1000, 1000);
  AddLayer();
  AddLayer();
  ClearHistory();
  {
    HistoryStep step;
    BeforeLayerChange(LayerIdAt(502), {100, 100, 10, 10});
    FillLayer(502, {100, 100, 10, 10}, RGBA(1, 2, 3, 4));
  }
  EXPECT_LT(HistoryBytes(), 2u * kTileSide * kTileSide * sizeof(Color));
  const Snapshot painted = Snap();
  DeleteLayer();
  EXPECT_GE(HistoryBytes(), 1000u * 1000 * sizeof(Color));
  UndoStep();
  ExpectSame(painted, Snap());
}

}  // namespace
}  // namespace colvaro::testing
