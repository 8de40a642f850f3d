// The canvas composite of stacks with groups, clipping, masks and adjustment
// layers, against the straightforward reference: after full redraws, after
// rectangles of each kind of entry changed, and after each field the
// composite reads changed without a mark.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "document/blend_modes.h"
#include "document/canvas_stack.h"
#include "document/history.h"
#include "document/layer_merge.h"
#include "document/layer_snapshot.h"
#include "document/layer_tree.h"
#include "document/selection_copy.h"
#include "document_fixture.h"
#include "io/picture_export.h"

namespace colvaro::testing {
namespace {

// Builds small layer stacks from seeded random pixels and compares what the document code makes of
// them with a plain reference composer. The fixture's builders make the entries, Stacks() arranges
// them into named stacks, and Use() installs one as the current document. The canvas tests then
// paint or change fields, redraw and compare, while one test drives the rectangle composer without
// the document. A second fixture reuses the builders for merging, flattening, exports and merged
// copies. Document, canvas and history are shared state, so a stack is installed before a redraw
// and the history is cleared before undo steps are counted.
constexpr int kWidth = 61;
constexpr int kHeight = 47;

// The merge tests derive from this fixture too. GoogleTest builds a new object for each test, so a
// test's pixels depend on its own draws from rng and not on the tests that ran before it.
class StructureTest : public DocumentTest {
 protected:
  // The document's size is set before the surface is reset to the same size; the builders make
  // their images kWidth by kHeight as well, and the comparisons need these to agree. The fixed
  // seed lets a failure repeat.
  void SetUp() override {
    DocumentTest::SetUp();
    CurrentDocument().width = kWidth;
    CurrentDocument().height = kHeight;
    ResetCanvasSurface(kWidth, kHeight);
    rng.seed(7321);
  }
  // Both ends are included, so callers that pick an index pass size - 1. lo must not exceed hi,
  // which means that the container picked from must not be empty.
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  // A quarter of the draws force 0 and a quarter force 255, because a uniform draw alone would
  // seldom reach the two ends, where blending takes its special cases.
  std::uint32_t RandomAlpha() {
    const int pick = Uniform(0, 3);
    return pick == 0 ? 0u : pick == 1 ? 255u : static_cast<std::uint32_t>(Uniform(0, 255));
  }
  // The corner may lie up to 8 pixels outside the top left, and the size is at most 30 by 23. The
  // rectangle can miss the canvas altogether, as with x = 61 or with x = -8 and a width of 5, so
  // users have to clip it.
  Rect RandomRect() {
    return {Uniform(-8, kWidth), Uniform(-8, kHeight), Uniform(1, kWidth / 2), Uniform(1, kHeight / 2)};
  }
  // Overwrites pixels rather than blending onto them, so a dab can also erase. A rectangle outside
  // the image paints nothing but still draws from rng.
  void PaintRect(Image& image, const Rect& r, bool grey = false) {
    const Rect area = Intersect(r, image.Bounds());
    const bool noise = Uniform(0, 1) == 1;
    // For a mask the random value goes into red alone, with green and blue 0; otherwise all three
    // colour bytes are random. Alpha is drawn separately in both cases, through RandomAlpha, and
    // lands in the top byte.
    const auto colour = [&] {
      const auto c = static_cast<Color>(rng());
      return grey ? RGBA(c & 255u, 0, 0, RandomAlpha()) : (c & 0xFFFFFFu) | (RandomAlpha() << 24);
    };
    // Drawn even when noise is chosen. Noise draws a new colour for each pixel, which shows a
    // pixel taken from the wrong place; a flat fill would hide such a shift inside the rectangle.
    const Color flat = colour();
    for (int y = area.y; y < area.y + area.h; ++y)
      for (int x = area.x; x < area.x + area.w; ++x) image.Row(y)[x] = noise ? colour() : flat;
  }

  // Common start of the builders below. Paint and mask entries get a full-size image, while groups
  // and adjustments keep their pixels empty, which the dab loops later use to tell what can be
  // painted.
  Layer Entry(LayerId id, LayerKind kind, LayerId parent) {
    Layer layer;
    layer.id = id;
    layer.name = "Layer" + std::to_string(id);
    layer.kind = kind;
    layer.parent = parent;
    if (kind == LayerKind::kPaint || kind == LayerKind::kMask) {
      EXPECT_TRUE(MakeImage(layer.pixels, kWidth, kHeight, 32));
      // A mask starts opaque white and a paint layer starts transparent, so the area outside the
      // random rectangles differs between the two.
      const Color fill = kind == LayerKind::kMask ? RGBA(255, 255, 255, 255) : 0u;
      std::fill(layer.pixels.pixels.begin(), layer.pixels.pixels.end(), fill);
      for (int i = Uniform(2, 4); i > 0; --i) PaintRect(layer.pixels, RandomRect(), kind == LayerKind::kMask);
    }
    return layer;
  }
  // The parameters are plain ints so that the stacks read easily; the casts narrow them to the
  // field types, and an opacity above 255 would wrap. Parent 0 means the top level.
  Layer Paint(LayerId id, LayerId parent = 0, int mode = kBlendNormal, int opacity = 255, int clip = 0) {
    Layer layer = Entry(id, LayerKind::kPaint, parent);
    layer.blendMode = static_cast<std::int8_t>(mode);
    layer.opacity = static_cast<std::uint8_t>(opacity);
    layer.clip = static_cast<std::int8_t>(clip);
    return layer;
  }
  // Makes the group's own entry only. Its children are separate entries which name it as parent
  // and come before it in the stack.
  Layer Group(LayerId id, LayerId parent, int passThrough, int opacity = 255, int mode = kBlendNormal) {
    Layer layer = Entry(id, LayerKind::kGroup, parent);
    layer.passThrough = static_cast<std::int8_t>(passThrough);
    layer.opacity = static_cast<std::uint8_t>(opacity);
    layer.blendMode = static_cast<std::int8_t>(mode);
    return layer;
  }
  // The owner comes first and the mask's own id second: Mask(2, 20) is entry 20 with layer 2 as
  // its parent. In the stacks it stands directly before its owner.
  Layer Mask(LayerId owner, int id) { return Entry(id, LayerKind::kMask, owner); }
  // Sets parameters for several kinds at once, so a test can switch the kind and still find values
  // away from neutral. The adjustment has no pixels of its own.
  Layer Adjust(LayerId id, LayerId parent, AdjustmentKind kind, int opacity = 255) {
    Layer layer = Entry(id, LayerKind::kAdjustment, parent);
    layer.opacity = static_cast<std::uint8_t>(opacity);
    Adjustment& a = layer.adjustment;
    a.kind = kind;
    a.black = 20;
    a.white = 230;
    a.gamma = 140;
    a.brightness = 30;
    a.contrast = -40;
    a.saturation = -70;
    a.balance[1][0] = 50;
    a.balance[2][2] = -30;
    a.radius = 7;
    a.block = 6;
    return layer;
  }

  using Stack = std::vector<Layer>;
  // Bottom first, as Document::layers.
  std::vector<std::pair<const char*, std::function<Stack()>>> Stacks() {
    // The entries are factories, not finished stacks: each call paints new pixels from rng at that
    // moment. They capture the fixture, so they must not outlive the test. Children come before
    // their group, and a group's mask comes between its children and the group.
    return {
        {"isolated group",
         [&] {
           return Stack{Paint(1), Paint(2, 10, kBlendMultiply), Paint(3, 10, kBlendScreen, 150),
                        Group(10, 0, 0, 200, kBlendOverlay), Paint(4, 0, kBlendNormal, 120)};
         }},
        {"pass-through in isolated, 2 deep",
         [&] {
           // Layers 2 and 3 lie in group 11, which passes through, and 11 lies with layer 4 in the
           // isolated group 10. What 11 passes through to is therefore the inside of 10 and not
           // layer 1.
           return Stack{Paint(1),
                        Paint(2, 11, kBlendDarken),
                        Paint(3, 11, kBlendColor, 90),
                        Group(11, 10, 1, 170),
                        Paint(4, 10, kBlendSoftLight),
                        Group(10, 0, 0),
                        Paint(5)};
         }},
        {"isolated in pass-through, 2 deep",
         [&] {
           // The reverse nesting: group 11 is isolated with its own mode and opacity, inside group
           // 10, which passes through at opacity 210.
           return Stack{Paint(1), Paint(2, 11, kBlendHardLight), Group(11, 10, 0, 140, kBlendDifference()),
                        Paint(3, 10, kBlendLinearLight, 200), Group(10, 0, 1, 210)};
         }},
        {"clipping runs",
         [&] {
           // Starts with a clipping layer that has nothing under it to clip to. The run of 2 and 3
           // over 1 follows, then 5 over 4, then 7 over 6 at the top.
           Stack s{Paint(9, 0, kBlendNormal, 255, 1),
                   Paint(1),
                   Paint(2, 0, kBlendNormal, 255, 1),
                   Paint(3, 0, kBlendMultiply, 130, 1),
                   Paint(4, 0, kBlendNormal, 90),
                   Paint(5, 0, kBlendScreen, 255, 1),
                   Paint(6),
                   Paint(7, 0, kBlendNormal, 255, 1)};
           s[4].visible = 0;  // the base of 5 hidden: 5 adds nothing
           s[2].visible = 0;  // a hidden clipping layer; 3 still clips to 1
           return s;
         }},
        {"masks on layers and groups",
         [&] {
           // Masks sit on layers inside groups, on an isolated group, on a pass-through group and
           // on a clipping layer at the top, whose base is the masked group 11.
           Stack s{Paint(1),
                   Mask(2, 20),
                   Paint(2, 10),
                   Mask(3, 21),
                   Paint(3, 10, kBlendMultiply),
                   Mask(10, 22),
                   Group(10, 0, 0, 230),
                   Mask(4, 23),
                   Paint(4, 11),
                   Mask(11, 24),
                   Group(11, 0, 1, 190),
                   Mask(5, 25),
                   Paint(5, 0, kBlendNormal, 255, 1)};
           s[4].maskEnabled = 0;  // a disabled mask is kept but not applied
           return s;
         }},
        {"clipping to groups",
         [&] {
           // The bases here are groups: 3 clips to the isolated 10, 5 to the masked pass-through
           // 11, and 6 to group 12, which has no children.
           return Stack{Paint(1),
                        Paint(2, 10),
                        Group(10, 0, 0),
                        Paint(3, 0, kBlendNormal, 255, 1),
                        Paint(4, 11),
                        Mask(11, 20),
                        Group(11, 0, 1),
                        Paint(5, 0, kBlendOverlay, 200, 1),
                        Group(12, 0, 1, 255),
                        Paint(6, 0, kBlendNormal, 255, 1)};
         }},
        {"adjustments",
         [&] {
           Stack s{Paint(1),
                   Adjust(30, 0, AdjustmentKind::kLevel),
                   Paint(2, 0, kBlendNormal, 140),
                   Adjust(31, 0, AdjustmentKind::kLightContrast, 180),
                   Mask(32, 20),
                   Adjust(32, 0, AdjustmentKind::kSaturation),
                   Adjust(33, 0, AdjustmentKind::kColorBalance),
                   Paint(3, 0, kBlendMultiply, 100),
                   Adjust(34, 0, AdjustmentKind::kNegative, 200)};
           s[8].clip = 1;  // an adjustment clipping to the layer under it
           return s;
         }},
        {"adjustments reading around",
         [&] {
           // Blur and pixelise compute a pixel from its neighbours, so a changed rectangle alters
           // pixels outside itself. They stand at the top level, in an isolated group and in a
           // pass-through group.
           return Stack{Paint(1),
                        Paint(2, 10),
                        Adjust(35, 10, AdjustmentKind::kBlur),
                        Paint(3, 10, kBlendNormal, 90),
                        Group(10, 0, 0),
                        Adjust(36, 0, AdjustmentKind::kPixelise, 220),
                        Paint(4, 0, kBlendScreen, 80),
                        Adjust(37, 0, AdjustmentKind::kBlur, 160),
                        Paint(5, 11),
                        Adjust(38, 11, AdjustmentKind::kPixelise),
                        Group(11, 0, 1)};
         }},
        {"modes and opacities",
         [&] {
           // Half the modes inside an isolated group, half over it, every third clipping.
           Stack s;
           for (int mode = 0; mode < kBlendModeCount; ++mode) {
             // Ids are mode + 1, leaving 100 for the group. Opacity climbs by 11 for each mode, as
             // 60, 71, 82, and modes 2, 5, 8 and so on clip.
             s.push_back(Paint(mode + 1, mode < kBlendModeCount / 2 ? 100 : 0, mode, 60 + 11 * mode, mode % 3 == 2));
             // The group entry has to follow its last child at once, before the first top-level
             // layer of the second half is pushed, or its children would not lie together under
             // it.
             if (mode + 1 == kBlendModeCount / 2) s.push_back(Group(100, 0, 0, 200, kBlendSoftLight));
           }
           return s;
         }},
    };
  }
  // Gives kBlendNegatif the name used for group 11 in the stack that puts an isolated group in a
  // pass-through one.
  static int kBlendDifference() { return kBlendNegatif; }

  // Checks the tree before the stack is moved into the document, so a badly built stack is
  // reported as such and not as a pixel mismatch. The top entry becomes active; tests that need
  // another set activeLayer afterwards.
  void Use(Stack stack) {
    ASSERT_TRUE(LayerTreeIsSound(stack));
    CurrentDocument().layers = std::move(stack);
    CurrentDocument().activeLayer = CurrentDocument().layers.back().id;
  }

  // One generator feeds all the helpers, so adding or reordering a draw changes the pixels of
  // everything built after it in the same test.
  std::mt19937 rng;
};

TEST_F(StructureTest, FullRedrawsEqualTheReference) {
  for (auto& [name, make] : Stacks()) {
    SCOPED_TRACE(name);
    Use(make());
    // Makes sure the stack really needs the structured composite; otherwise the comparison could
    // pass without exercising it.
    ASSERT_TRUE(StackHasStructure(CurrentDocument().layers));
    MarkCanvasAll();
    RedrawCanvas();
    // A fatal assertion inside a helper leaves only that helper. This wrapper ends the test as
    // well, at the first stack that differs.
    ASSERT_NO_FATAL_FAILURE(ExpectCanvasIsReference());
  }
}

TEST_F(StructureTest, RectanglesChangedOnEachKindOfEntryEqualTheReference) {
  for (auto& [name, make] : Stacks()) {
    SCOPED_TRACE(name);
    Use(make());
    MarkCanvasAll();
    RedrawCanvas();
    Document& doc = CurrentDocument();
    for (std::size_t i = 0; i < doc.layers.size(); ++i) {
      doc.activeLayer = doc.layers[i].id;  // a mask too: its pixels are painted
      for (int dab = 0; dab < 4; ++dab) {
        SCOPED_TRACE(std::to_string(i) + " dab " + std::to_string(dab));
        Layer& layer = doc.layers[i];
        // Groups and adjustments have nothing to paint, but the sample and the comparison below
        // still run while they are active.
        if (!layer.pixels.pixels.empty()) {
          const Rect r = RandomRect();
          PaintRect(layer.pixels, r, layer.kind == LayerKind::kMask);
          MarkCanvasDirty(r);
        }
        Color sample = 0;
        const int x = Uniform(0, kWidth - 1), y = Uniform(0, kHeight - 1);
        // Taken after the dab is marked and before the canvas is redrawn, so the sample must
        // already include the new pixels. It is checked against the reference over white.
        ASSERT_TRUE(CanvasPixel(x, y, sample));  // a stroke's colour sample, before the redraw
        RedrawCanvas();
        Image overWhite;
        ComposeOverWhiteReference(overWhite);
        ASSERT_EQ(sample, overWhite.At(x, y));
        ASSERT_NO_FATAL_FAILURE(ExpectCanvasIsReference());
      }
    }
  }
}

// With what lies under the active branch and the pictures above it kept:
// dabs on any entry (the active one, one under it, one above it, a mask),
// the active entry moving, fields toggled between the dabs.
TEST_F(StructureTest, DabsAfterTheKeptPartsAreWarmEqualTheReference) {
  // Each toggle goes back when applied again, apart from opacities and modes that start at other
  // values, which first go to 255 or 0. Pass-through leaves entries that are not groups alone.
  const std::vector<std::pair<const char*, std::function<void(Layer&)>>> toggles = {
      {"visible", [](Layer& l) { l.visible = static_cast<std::int8_t>(1 - l.visible); }},
      {"opacity", [](Layer& l) { l.opacity = static_cast<std::uint8_t>(l.opacity == 255 ? 140 : 255); }},
      {"mask enabled", [](Layer& l) { l.maskEnabled = static_cast<std::int8_t>(1 - l.maskEnabled); }},
      {"pass-through",
       [](Layer& l) {
         if (l.kind == LayerKind::kGroup) l.passThrough = static_cast<std::int8_t>(1 - l.passThrough);
       }},
      {"mode", [](Layer& l) { l.blendMode = static_cast<std::int8_t>(l.blendMode == 0 ? kBlendMultiply : 0); }},
  };
  for (auto& [name, make] : Stacks()) {
    SCOPED_TRACE(name);
    Use(make());
    MarkCanvasAll();
    RedrawCanvas();
    Document& doc = CurrentDocument();
    for (int step = 0; step < 40; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      // The active entry moves at steps 0, 5, 10 and so on, leaving five steps on one entry, so
      // parts kept for it get reused before they must be replaced.
      if (step % 5 == 0) {
        doc.activeLayer = doc.layers[static_cast<std::size_t>(Uniform(0, static_cast<int>(doc.layers.size()) - 1))].id;
      }
      // Fields change at steps 6, 13, 20, 27 and 34, with no mark, so the redraw has to notice the
      // change itself. A mask entry that is picked is left as it is.
      if (step % 7 == 6) {
        const auto& [what, toggle] =
            toggles[static_cast<std::size_t>(Uniform(0, static_cast<int>(toggles.size()) - 1))];
        SCOPED_TRACE(what);
        Layer& l = doc.layers[static_cast<std::size_t>(Uniform(0, static_cast<int>(doc.layers.size()) - 1))];
        if (l.kind != LayerKind::kMask) toggle(l);
      }
      // Two dabs a step: on the active entry when it has pixels, and on any entry that has.
      for (int dab = 0; dab < 2; ++dab) {
        // Points into doc.layers, which holds because no entry is added or removed during the
        // steps.
        Layer* target = nullptr;
        const std::size_t active = IndexOfLayer(doc.layers, doc.activeLayer);
        if (dab == 0 && !doc.layers[active].pixels.pixels.empty()) target = &doc.layers[active];
        if (dab == 1)
          target = &doc.layers[static_cast<std::size_t>(Uniform(0, static_cast<int>(doc.layers.size()) - 1))];
        if (target == nullptr || target->pixels.pixels.empty()) continue;
        const Rect r = RandomRect();
        PaintRect(target->pixels, r, target->kind == LayerKind::kMask);
        // The id is passed because the second dab often lands on an entry other than the active
        // one.
        MarkCanvasDirty(r, target->id);
      }
      // Steps 0, 3, 9 and 12 sample first, for example, while 6 and 27 are multiples of 3 that
      // skip it because a field was toggled there.
      if (step % 3 == 0 && step % 7 != 6) {  // (a change of the stack is redrawn before a sample)
        Color sample = 0;
        const int x = Uniform(0, kWidth - 1), y = Uniform(0, kHeight - 1);
        ASSERT_TRUE(CanvasPixel(x, y, sample));  // over white, as a stroke samples
        RedrawCanvas();
        Image overWhite;
        ComposeOverWhiteReference(overWhite);
        ASSERT_EQ(sample, overWhite.At(x, y));
      } else {
        RedrawCanvas();
      }
      ASSERT_NO_FATAL_FAILURE(ExpectCanvasIsReference());
    }
  }
}

// Each field the composite reads, changed with no mark: the canvas sees it.
TEST_F(StructureTest, EveryFieldOfTheStackIsSeenWithoutAMark) {
  // The indices refer to the stack built in the loop below: 0 is layer 1, 1 the mask, 2 and 3 the
  // children, 4 the group, 5 the adjustment and 6 the top layer. Reordering that stack means
  // changing them here.
  const std::vector<std::pair<const char*, std::function<void(Stack&)>>> changes = {
      {"clip", [](Stack& s) { s[3].clip = 1; }},
      {"mask disabled", [](Stack& s) { s[2].maskEnabled = 0; }},
      {"pass-through", [](Stack& s) { s[4].passThrough = 1; }},
      {"group opacity", [](Stack& s) { s[4].opacity = 77; }},
      {"group mode", [](Stack& s) { s[4].blendMode = kBlendMultiply; }},
      {"parent", [](Stack& s) { s[0].parent = 10; }},
      {"kind",
       [](Stack& s) {
         s[6].kind = LayerKind::kAdjustment;
         // The pixels go with the kind, since adjustment entries in these tests carry none.
         s[6].pixels = Image{};
       }},
      {"adjustment", [](Stack& s) { s[5].adjustment.saturation = 90; }},
      {"adjustment kind", [](Stack& s) { s[5].adjustment.kind = AdjustmentKind::kNegative; }},
      {"hidden", [](Stack& s) { s[0].visible = 0; }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    // 1; group 10 holding 2 (with mask) and 3; an adjustment; 6 on top.
    Stack s{Paint(1),
            Mask(2, 20),
            Paint(2, 10),
            Paint(3, 10),
            Group(10, 0, 0),
            Adjust(5, 0, AdjustmentKind::kSaturation),
            Paint(6, 0, kBlendNormal, 180)};
    s[5].adjustment.saturation = -100;
    // Passes a copy, and the change below is made to the document's layers. The first redraw fills
    // whatever the canvas keeps, so the second can only be right if it notices the change.
    Use(s);
    MarkCanvasAll();
    RedrawCanvas();
    change(CurrentDocument().layers);
    // A change that broke the tree would make the comparison meaningless, so it is caught here
    // first.
    ASSERT_TRUE(LayerTreeIsSound(CurrentDocument().layers));
    RedrawCanvas();
    ASSERT_NO_FATAL_FAILURE(ExpectCanvasIsReference());
  }
}

// From a stack with structure back to a plain one and on: each composite starts again.
TEST_F(StructureTest, PlainAndStructuredStacksFollowEachOther) {
  Use({Paint(1), Paint(2, 10), Group(10, 0, 0, 128)});
  // No mark follows Use here, nor after the plain stack is installed: the redraw has to find out
  // that the stack was replaced.
  RedrawCanvas();
  ASSERT_NO_FATAL_FAILURE(ExpectCanvasIsReference());
  Stack plain{Paint(1), Paint(2)};
  Use(plain);
  RedrawCanvas();
  ASSERT_NO_FATAL_FAILURE(ExpectCanvasIsReference());
  CurrentDocument().layers[1].clip = 1;
  RedrawCanvas();
  ASSERT_NO_FATAL_FAILURE(ExpectCanvasIsReference());
  // Two changes meet in one redraw. Removing the clip can alter the whole canvas, while the mark
  // covers only the 20 by 20 dab, so redrawing the marked area alone would not be enough.
  CurrentDocument().layers[1].clip = 0;
  PaintRect(CurrentDocument().layers[1].pixels, {0, 0, 20, 20});
  MarkCanvasDirty({0, 0, 20, 20});
  RedrawCanvas();
  ASSERT_NO_FATAL_FAILURE(ExpectCanvasIsReference());
}

// The rectangle composer on its own, against the reference, onto transparent
// and onto white, over random areas (adjustments reading around them).
TEST_F(StructureTest, AreasOntoAnyBackdropEqualTheReference) {
  for (auto& [name, make] : Stacks()) {
    SCOPED_TRACE(name);
    const Stack s = make();
    // The plan and the pixel source are both made from s, which stays unchanged for as long as
    // they are used. The document and its canvas take no part.
    const StackPlan plan = MakeStackPlan(s);
    const LayerVectorPixels pixels(s);
    const Rect bounds{0, 0, kWidth, kHeight};
    for (const Color backdrop : {0u, 0xFFFFFFFFu}) {
      const Image reference = ComposeLayersReference(s, kWidth, kHeight, backdrop);
      Image whole;
      ComposeStackImage(plan, pixels, bounds, backdrop, whole);
      ASSERT_EQ(whole.pixels, reference.pixels);
      for (int round = 0; round < 6; ++round) {
        const Rect area = Intersect(RandomRect(), bounds);
        // Random rectangles may miss the canvas, and there is then nothing to compose.
        if (area.Empty()) continue;
        std::vector<Color> out(static_cast<std::size_t>(area.w) * area.h);
        // The area says what to write and bounds how far the picture reaches, which the
        // adjustments that read neighbours need. The buffer is packed with a row length of area.w:
        // for an area at 10,5 of width 20, out[3 * 20 + 4] is compared with the reference at 14,8.
        ComposeStackArea(plan, pixels, area, bounds, backdrop, out.data(), static_cast<std::size_t>(area.w));
        for (int y = 0; y < area.h; ++y)
          for (int x = 0; x < area.w; ++x)
            ASSERT_EQ(out[static_cast<std::size_t>(y) * area.w + x], reference.At(area.x + x, area.y + y))
                << area.x + x << "," << area.y + y;
      }
    }
  }
}

}  // namespace
}  // namespace colvaro::testing

namespace colvaro::testing {
namespace {

// Merge Down and Flatten Image of stacks with structure: what the canvas
// showed it shows after; undo gives the stack back.
class StructureMergeTest : public StructureTest {
 protected:
  // Composes the current layers over white with the reference instead of reading the canvas, so
  // the comparison before and after a merge does not depend on a redraw.
  static std::vector<Color> Shown() {
    return ComposeLayersReference(CurrentDocument().layers, kWidth, kHeight, 0xFFFFFFFFu).pixels;
  }
  // Undoes one step and compares identity, kind, nesting, clipping and pixels. The sizes are
  // asserted first because the loop indexes both stacks.
  static void ExpectUndoGivesBack(const Stack& before) {
    ASSERT_TRUE(UndoStep());
    const Stack& after = CurrentDocument().layers;
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(after[i].id, before[i].id);
      EXPECT_EQ(after[i].kind, before[i].kind);
      EXPECT_EQ(after[i].parent, before[i].parent);
      EXPECT_EQ(after[i].clip, before[i].clip);
      EXPECT_EQ(after[i].pixels.pixels, before[i].pixels.pixels) << i;
    }
  }
  // An opaque Normal layer: what lies under it does not show through.
  Layer Opaque(LayerId id, LayerId parent = 0) {
    // Only the alpha byte is raised to 255 and the colours stay, so pixels never painted turn from
    // 0 into opaque black.
    Layer layer = Paint(id, parent);
    for (Color& p : layer.pixels.pixels) p |= 0xFF000000u;
    return layer;
  }
};

TEST_F(StructureMergeTest, MergeDownKeepsMaskAndClippingEffects) {
  struct Case {
    const char* name;
    std::function<Stack()> make;
    LayerId active;
    std::size_t entriesAfter;
  };
  // entriesAfter counts masks and groups as well. The masked layer goes from three entries to one,
  // because its mask is worked into the result; inside the group, five become three: layer 9, the
  // merged layer and the group.
  const std::vector<Case> cases = {
      {"masked layer",
       [&] {
         return Stack{Opaque(1), Mask(2, 20), Paint(2, 0, kBlendMultiply, 200)};
       },
       2, 1},
      {"clipped to the layer below",
       [&] {
         return Stack{Paint(9), Opaque(1), Paint(2, 0, kBlendScreen, 180, 1), Paint(3, 0, kBlendNormal, 255, 1)};
       },
       2, 3},
      {"both clipping to one base",
       [&] {
         // (Exactly the same where the base's alpha is 0 or 255: here it is opaque.)
         Stack s{Opaque(1), Opaque(2), Mask(3, 20), Paint(3, 0, kBlendNormal, 150, 1)};
         s[1].clip = 1;
         return s;
       },
       3, 2},
      {"inside a group",
       [&] {
         return Stack{Paint(9), Opaque(1, 10), Mask(2, 20), Paint(2, 10, kBlendOverlay, 255, 1), Group(10, 0, 0, 200)};
       },
       2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use(c.make());
    // Use made the top entry active, so the layer to merge is chosen after it. In the second case
    // layer 3 lies above the merged one and must still clip correctly afterwards.
    CurrentDocument().activeLayer = c.active;
    const Stack before = CurrentDocument().layers;
    const std::vector<Color> shown = Shown();
    // Clears the history so that the count of 1 below shows the merge to be a single undo step.
    ClearHistory();
    EXPECT_TRUE(CanMergeDown(CurrentDocument()));
    ASSERT_TRUE(MergeLayerDown());
    EXPECT_EQ(CurrentDocument().layers.size(), c.entriesAfter);
    EXPECT_TRUE(LayerTreeIsSound(CurrentDocument().layers));
    EXPECT_EQ(Shown(), shown);
    ASSERT_NO_FATAL_FAILURE(ExpectCanvasIsReference());
    EXPECT_EQ(UndoCount(), 1u);
    ASSERT_NO_FATAL_FAILURE(ExpectUndoGivesBack(before));
  }
}

TEST_F(StructureMergeTest, MergeDownRefusesWhatHasNoPixelsToReceiveIt) {
  // Layer 3 is the one to merge in all four stacks. In the third, layer 1 comes just before it in
  // the vector but lies outside its group; in the fourth, merging into 2 would make 3 subject to
  // 2's clipping.
  const std::vector<std::pair<const char*, Stack>> cases = {
      {"onto a group", Stack{Paint(2, 10), Group(10, 0, 0), Paint(3)}},
      {"onto an adjustment layer", Stack{Paint(1), Adjust(5, 0, AdjustmentKind::kNegative), Paint(3)}},
      {"the bottom of a group", Stack{Paint(1), Paint(3, 10), Group(10, 0, 0)}},
      {"a layer that does not clip over one that does", Stack{Paint(1), Paint(2, 0, kBlendNormal, 255, 1), Paint(3)}},
  };
  for (const auto& [name, stack] : cases) {
    SCOPED_TRACE(name);
    Use(stack);
    CurrentDocument().activeLayer = 3;
    ClearHistory();
    // The query and the action must agree, and a refusal must leave neither a changed stack nor an
    // undo step.
    EXPECT_FALSE(CanMergeDown(CurrentDocument()));
    EXPECT_FALSE(MergeLayerDown());
    EXPECT_EQ(CurrentDocument().layers.size(), stack.size());
    EXPECT_EQ(UndoCount(), 0u);
  }
}

TEST_F(StructureMergeTest, FlattenWithoutAPaintLayerIsRefused) {
  Use(Stack{Adjust(5, 10, AdjustmentKind::kNegative), Group(10, 0, 0)});
  ClearHistory();
  EXPECT_FALSE(CanFlatten(CurrentDocument()));
  EXPECT_FALSE(FlattenImage());
  EXPECT_EQ(UndoCount(), 0u);
  // The same two entries with a paint layer on top: that one addition makes flattening possible.
  Use(Stack{Adjust(5, 10, AdjustmentKind::kNegative), Group(10, 0, 0), Paint(1)});
  EXPECT_TRUE(CanFlatten(CurrentDocument()));
}

TEST_F(StructureMergeTest, FlattenAndTheExportsAreTheCompositeFromTransparent) {
  for (auto& [name, make] : Stacks()) {
    SCOPED_TRACE(name);
    Use(make());
    const Stack before = CurrentDocument().layers;
    const Image expected = ComposeLayersReference(before, kWidth, kHeight, 0u);
    // The export and the snapshot are checked before FlattenImage, which replaces the stack they
    // are composed from. They are compared with the same reference, so the ways of flattening
    // cannot drift apart.
    FlattenForExport();
    EXPECT_EQ(GetImage(img::kExport)->pixels, expected.pixels);
    const auto snapshot = DocumentSnapshot::Take();
    Image flat, canvas;
    ASSERT_TRUE(snapshot->Flatten(flat));
    EXPECT_EQ(flat.pixels, expected.pixels);
    ASSERT_TRUE(snapshot->ComposeCanvas(canvas));
    Image overWhite = ComposeLayersReference(before, kWidth, kHeight, 0xFFFFFFFFu);
    for (Color& p : overWhite.pixels) p |= 0xFF000000u;  // (a 24-bit picture: an operator may have cleared some)
    EXPECT_EQ(canvas.pixels, overWhite.pixels);
    ClearHistory();
    ASSERT_TRUE(FlattenImage());
    ASSERT_EQ(CurrentDocument().layers.size(), 1u);
    // Refers into the document's layers, so it is used only before the undo below, which puts the
    // old stack back.
    const Layer& only = CurrentDocument().layers[0];
    EXPECT_EQ(only.kind, LayerKind::kPaint);
    EXPECT_EQ(only.parent, 0);
    EXPECT_EQ(only.pixels.pixels, expected.pixels);
    EXPECT_EQ(UndoCount(), 1u);
    ASSERT_NO_FATAL_FAILURE(ExpectUndoGivesBack(before));
  }
}

// Copy Merged takes the stack as the exports compose it: whole, and inside a
// selection with a soft edge, each alpha scaled by the coverage.
TEST_F(StructureMergeTest, CopyMergedIsTheCompositeFromTransparent) {
  // Built once, without rng, and used for all the stacks.
  const Selection soft = Feathered(EllipseSelection(kWidth, kHeight, 5, 4, 50, 40), 3);
  for (auto& [name, make] : Stacks()) {
    SCOPED_TRACE(name);
    Use(make());
    const Image expected = ComposeLayersReference(CurrentDocument().layers, kWidth, kHeight, 0u);
    EXPECT_EQ(MergedPixels(CurrentDocument(), nullptr).pixels, expected.pixels);
    // The selection is applied to the finished reference composite, so scaling the layers one by
    // one before blending them would not pass where they overlap.
    EXPECT_EQ(MergedPixels(CurrentDocument(), &soft).pixels, SelectedPixels(expected, soft).pixels);
  }
}

}  // namespace
}  // namespace colvaro::testing
