// Names and order of new layers, Duplicate Layer, Merge Down and Flatten
// Image, with their undo.
#include "document/layer_merge.h"

#include <set>
#include <string>
#include <vector>

#include "document/blend_modes.h"
#include "document/history.h"
#include "document/layer_groups.h"
#include "document/layer_masks.h"
#include "document/layer_tree.h"
#include "document_fixture.h"
#include "io/picture_export.h"
#include "support/layer_places.h"

namespace colvaro::testing {
namespace {

// Checks how layers are named, renamed, copied, merged and flattened by building small stacks in
// the current document, running one operation and comparing names, pixels and undo steps. Layers
// are addressed by place: 501 is the bottom entry, and Names() lists entries in the same order,
// bottom first. Several tests clear the history just before the operation, so the undo count
// covers that operation alone. Paint gives layers repeatable pixels and Composite redraws the
// canvas, which lets a test compare the picture before a merge, after it and after its undo.
class LayerMergeTest : public DocumentTest {
 protected:
  // A pattern of every alpha and many colours, different for each seed.
  static void Paint(int place, std::uint32_t seed, bool opaque) {
    Image* image = LayerImage(place);
    // A fatal assertion leaves only this helper, so the calling test still runs on after a failure
    // here.
    ASSERT_NE(image, nullptr);
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) {
        // The unsigned product wraps, which spreads neighbouring pixels over the whole range; the
        // channels and the alpha are then cut from different bytes of v.
        const std::uint32_t v = (static_cast<std::uint32_t>(x * 37 + y * 91) + seed * 53) * 2654435761u;
        // A top byte divisible by five becomes alpha 0: 200 gives 0, 201 stays 201. As 255 is such
        // a multiple, only the opaque variant has fully opaque pixels.
        const std::uint32_t alpha = opaque ? 255u : (v >> 24) % 5 == 0 ? 0u : (v >> 24);
        image->Row(y)[x] = RGBA(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, alpha);
      }
    }
  }
  // Returns a reference to the one canvas surface, so a caller that needs the picture after a
  // later redraw has to copy it first.
  static const Image& Composite() {
    MarkCanvasAll();
    RedrawCanvas();
    return CanvasSurface();
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const Layer& layer : CurrentDocument().layers) names.push_back(layer.name);
    return names;
  }
};

TEST_F(LayerMergeTest, NewLayersTakeANumberNoLayerHasAndGoAboveTheActiveOne) {
  for (int i = 0; i < 7; ++i) AddLayer();
  SetActivePlace(503);  // Layer3
  ASSERT_TRUE(DeleteLayer());
  AddLayer();  // above Layer2, which became active
  EXPECT_EQ(Names(), (std::vector<std::string>{"Layer1", "Layer2", "Layer8", "Layer4", "Layer5", "Layer6", "Layer7"}));
  EXPECT_EQ(ActivePlace(), 503);
  // Past the highest number, never back to one that was given.
  SetActivePlace(507);
  // Layer7 goes, but Layer8 is still in the stack, so the next number is 9 and not the freed 7.
  ASSERT_TRUE(DeleteLayer());
  SetActivePlace(501);
  AddLayer();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Layer1", "Layer9", "Layer2", "Layer8", "Layer4", "Layer5", "Layer6"}));
  EXPECT_EQ(ActivePlace(), 502);
}

TEST_F(LayerMergeTest, NextNameLooksOnlyAtLayerAndDigits) {
  const struct {
    std::vector<std::string> names;
    std::string next;
  } cases[] = {
      {{}, "Layer1"},
      {{"Layer1", "Layer2"}, "Layer3"},
      {{"Layer9", "Layer2"}, "Layer10"},
      {{"Sky", "Layer", "Layer 4", "Layer4b", "layer6", "Layer2 copy"}, "Layer1"},
      {{"Layer007"}, "Layer8"},
      {{"Layer99999999999999999999"}, "Layer1"},  // too long to be a number the program gave
  };
  // Each case has a document of its own, so the number comes from these names alone and not from
  // the workspace.
  for (const auto& c : cases) {
    Document doc;
    for (const std::string& name : c.names) {
      Layer layer;
      layer.name = name;
      doc.layers.push_back(layer);
    }
    EXPECT_EQ(NextLayerName(doc), c.next) << (c.names.empty() ? "" : c.names[0]);
  }
}

TEST_F(LayerMergeTest, RenamingCutsTheNameAndIsOneStep) {
  AddLayer();
  const std::string forty(40, 'a');
  const std::string e = "\xC3\xA9";  // one character, two bytes
  // The limit is 40 characters, not bytes: 39 letters and two accented ones are cut to 39 and one,
  // which is 41 bytes. Outer spaces and control characters are dropped, and a name that ends up
  // empty or unchanged is refused without an undo step.
  const struct {
    std::string typed;
    bool applied;
    std::string name;
  } cases[] = {
      {"Sky", true, "Sky"},
      {"  Sky  ", true, "Sky"},
      {forty + "bcd", true, forty},
      {std::string(39, 'a') + e + e, true, std::string(39, 'a') + e},
      {"Two\nlines\t", true, "Twolines"},
      {"", false, "Layer1"},
      {"   ", false, "Layer1"},
      {"Layer1", false, "Layer1"},
  };
  for (const auto& c : cases) {
    ClearHistory();
    LayerAt(501)->name = "Layer1";
    // RenameLayer takes an index from 0, while LayerAt takes a place, so 0 and 501 mean the same
    // layer.
    EXPECT_EQ(RenameLayer(0, c.typed), c.applied) << c.typed;
    EXPECT_EQ(LayerAt(501)->name, c.name) << c.typed;
    EXPECT_EQ(UndoCount(), c.applied ? 1u : 0u) << c.typed;
    if (c.applied) {
      ASSERT_TRUE(UndoStep());
      EXPECT_EQ(LayerAt(501)->name, "Layer1");
    }
  }
  EXPECT_FALSE(RenameLayer(1, "Nothing there"));
}

TEST_F(LayerMergeTest, DuplicateCopiesPixelsAndAttributesAboveAndUndoes) {
  AddLayer();
  AddLayer();
  Paint(501, 1, false);
  SetActivePlace(501);
  Layer& original = *LayerAt(501);
  original.name = "Sky";
  original.opacity = 77;
  original.blendMode = kBlendScreen;
  original.locked = 1;
  original.otherAttributes = {{"x-other", "kept"}};
  // A full copy, because duplicating inserts into the layer vector and may move its elements,
  // which would leave the reference above dangling.
  const Layer before = original;
  ClearHistory();
  ASSERT_TRUE(DuplicateEntry());
  ASSERT_EQ(CurrentDocument().layers.size(), 3u);
  const Layer& copy = *LayerAt(502);
  EXPECT_EQ(ActivePlace(), 502);
  EXPECT_EQ(copy.name, "Sky copy");
  EXPECT_NE(copy.id, before.id);
  EXPECT_EQ(copy.pixels.pixels, before.pixels.pixels);
  EXPECT_EQ(copy.opacity, 77);
  EXPECT_EQ(copy.blendMode, kBlendScreen);
  EXPECT_EQ(copy.locked, 1);
  EXPECT_EQ(copy.otherAttributes, before.otherAttributes);
  EXPECT_EQ(LayerAt(503)->name, "Layer2");
  EXPECT_EQ(UndoCount(), 1u);
  ASSERT_TRUE(UndoStep());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Sky", "Layer2"}));
  EXPECT_EQ(LayerAt(501)->pixels.pixels, before.pixels.pixels);
  // A copy of a copy of a long name still fits.
  LayerAt(501)->name = std::string(40, 'n');
  SetActivePlace(501);
  ASSERT_TRUE(DuplicateEntry());
  // With " copy" the name would have 45 characters; the cut to 40 takes the suffix off again, so
  // both layers bear the same name.
  EXPECT_EQ(LayerAt(502)->name, std::string(40, 'n'));
}

// With the mask the target, the copy is of the layer it masks: the copy has
// the one mask, the original keeps its own, and the tree stays sound.
TEST_F(LayerMergeTest, DuplicateWithTheMaskActiveCopiesTheLayerAndItsMask) {
  AddLayer();
  AddLayer();
  Paint(501, 5, false);
  SetActivePlace(501);
  ASSERT_EQ(AddMask(), MaskOutcome::kDone);  // under Layer1, and the target
  FillLayer(501, {3, 4, 10, 8}, RGBA(60, 60, 60, 255));
  // The mask went in below its layer, so the mask is now at 501 and Layer1 has moved up to 502.
  const Image mask = *LayerImage(501), pixels = *LayerImage(502);
  ClearHistory();
  ASSERT_TRUE(DuplicateEntry());
  const auto& layers = CurrentDocument().layers;
  EXPECT_TRUE(LayerTreeIsSound(layers));
  ASSERT_EQ(layers.size(), 5u);
  const std::vector<LayerKind> kinds{LayerKind::kMask, LayerKind::kPaint, LayerKind::kMask, LayerKind::kPaint,
                                     LayerKind::kPaint};
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(layers[i].kind, kinds[i]) << i;
  EXPECT_EQ(Names(), (std::vector<std::string>{"Layer1 mask", "Layer1", "Layer1 mask", "Layer1 copy", "Layer2"}));
  // The copied mask has to point to the copied layer; with the old parent id the original would
  // have two masks and the copy none.
  EXPECT_EQ(layers[2].parent, layers[3].id);
  EXPECT_EQ(layers[2].pixels.pixels, mask.pixels);
  EXPECT_EQ(layers[3].pixels.pixels, pixels.pixels);
  EXPECT_EQ(UndoCount(), 1u);
}

// What the canvas showed before Merge Down it shows after, bit for bit, in
// every mode and at several opacities, over an opaque painted layer with a
// layer above the two.
TEST_F(LayerMergeTest, MergeDownShowsWhatTheCanvasShowed) {
  for (int mode = 0; mode < kBlendModeCount; ++mode) {
    for (const int opacity : {255, 128, 1}) {
      SCOPED_TRACE(std::string(BlendModeName(mode)) + " at " + std::to_string(opacity));
      // A fresh document for each round starts names and places again at Layer1 and 501; the
      // canvas surface is then reset to the same size.
      CurrentDocument() = Document();
      CurrentDocument().width = 40;
      CurrentDocument().height = 30;
      ResetCanvasSurface(40, 30);
      for (int i = 0; i < 3; ++i) AddLayer();
      Paint(501, 2, true);
      Paint(502, 3, false);
      Paint(503, 4, false);
      LayerAt(502)->blendMode = static_cast<std::int8_t>(mode);
      LayerAt(502)->opacity = static_cast<std::uint8_t>(opacity);
      LayerAt(503)->blendMode = kBlendMultiply;
      SetActivePlace(502);
      // Copied before the merge, since the next Composite() draws into the same surface.
      const Image shown = Composite();
      const Layer lower = *LayerAt(501), upper = *LayerAt(502);
      ClearHistory();
      ASSERT_TRUE(MergeLayerDown());
      ASSERT_EQ(CurrentDocument().layers.size(), 2u);
      EXPECT_EQ(ActivePlace(), 501);
      EXPECT_EQ(LayerAt(501)->name, "Layer1");
      EXPECT_EQ(Composite().pixels, shown.pixels);
      ExpectCanvasIsReference();
      EXPECT_EQ(UndoCount(), 1u);
      ASSERT_TRUE(UndoStep());
      EXPECT_EQ(LayerAt(501)->pixels.pixels, lower.pixels.pixels);
      EXPECT_EQ(LayerAt(502)->pixels.pixels, upper.pixels.pixels);
      EXPECT_EQ(LayerAt(502)->blendMode, mode);
      EXPECT_EQ(Composite().pixels, shown.pixels);
    }
  }
}

TEST_F(LayerMergeTest, MergeDownRefusesTheBottomAndLockedLayersAndAddsNothingHidden) {
  AddLayer();
  AddLayer();
  Paint(501, 5, true);
  Paint(502, 6, false);
  const Image lower = LayerAt(501)->pixels;
  ClearHistory();
  SetActivePlace(501);
  EXPECT_FALSE(MergeLayerDown());
  SetActivePlace(502);
  // One lock at a time: first the lower layer's, then the upper one's, so each is shown to be
  // enough for a refusal.
  LayerAt(501)->locked = 1;
  EXPECT_FALSE(MergeLayerDown());
  LayerAt(501)->locked = 0;
  LayerAt(502)->locked = 1;
  EXPECT_FALSE(MergeLayerDown());
  EXPECT_EQ(CurrentDocument().layers.size(), 2u);
  EXPECT_EQ(UndoCount(), 0u);
  LayerAt(502)->locked = 0;
  // A hidden upper layer is no reason to refuse: the merge removes it and leaves the lower pixels
  // as they were.
  LayerAt(502)->visible = 0;
  ASSERT_TRUE(MergeLayerDown());
  EXPECT_EQ(LayerAt(501)->pixels.pixels, lower.pixels);
}

// Flatten keeps real alpha: the one layer left is the exports' flattened
// picture, and the canvas shows what it showed where the bottom is opaque.
TEST_F(LayerMergeTest, FlattenIsTheFlattenedPictureInOneLayer) {
  for (int i = 0; i < 4; ++i) AddLayer();
  Paint(501, 7, false);
  Paint(502, 8, false);
  Paint(503, 9, false);
  Paint(504, 10, false);
  LayerAt(502)->blendMode = kBlendOverlay;
  LayerAt(503)->visible = 0;
  LayerAt(504)->opacity = 90;
  LayerAt(501)->opacity = 200;
  // A locked bottom layer stops Merge Down but not Flatten, and the layer that results is
  // unlocked.
  LayerAt(501)->locked = 1;
  // Must run while the four layers are still there; its picture, image 2001, is copied as the
  // expected result.
  FlattenForExport();
  const Image expected = *GetImage(2001);
  const std::vector<std::string> names = Names();
  ClearHistory();
  ASSERT_TRUE(FlattenImage());
  ASSERT_EQ(CurrentDocument().layers.size(), 1u);
  const Layer& only = *LayerAt(501);
  EXPECT_EQ(only.pixels.pixels, expected.pixels);
  // The bottom layer's opacity of 200 is already worked into the pixels; keeping it on the result
  // would apply it twice.
  EXPECT_EQ(only.opacity, 255);
  EXPECT_EQ(only.locked, 0);
  EXPECT_EQ(only.blendMode, kBlendNormal);
  EXPECT_EQ(ActivePlace(), 501);
  EXPECT_EQ(UndoCount(), 1u);
  ASSERT_TRUE(UndoStep());
  EXPECT_EQ(Names(), names);
  EXPECT_EQ(LayerAt(501)->opacity, 200);
}

}  // namespace
}  // namespace colvaro::testing
