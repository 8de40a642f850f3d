// The stack's operations on groups and on entries with masks: moving in, out
// and across groups, deleting and copying whole groups, grouping, clipping;
// each keeps the tree sound and is one undo step.
#include "document/layer_groups.h"

#include <string>
#include <vector>

#include "document/history.h"
#include "document/layer_tree.h"
#include "document/workspace.h"
#include "document_fixture.h"

namespace colvaro::testing {
namespace {

class LayerGroupsTest : public DocumentTest {
 protected:
  // The stack, bottom first: P, then group G holding B and A (A with a mask),
  // then Q on top.
  void SetUp() override {
    DocumentTest::SetUp();
    Add("P", LayerKind::kPaint, "");
    Add("B", LayerKind::kPaint, "G");
    Add("mA", LayerKind::kMask, "A");
    Add("A", LayerKind::kPaint, "G");
    Add("G", LayerKind::kGroup, "");
    Add("Q", LayerKind::kPaint, "");
    ASSERT_TRUE(LayerTreeIsSound(CurrentDocument().layers));
    ClearHistory();
  }

  // Entries are added bottom first; a parent named before it exists is
  // filled in once every entry is there.
  void Add(const std::string& name, LayerKind kind, const std::string& parent) {
    Document& doc = CurrentDocument();
    Layer layer;
    layer.id = doc.NewLayerId();
    layer.name = name;
    layer.kind = kind;
    if (kind == LayerKind::kPaint || kind == LayerKind::kMask) {
      MakeImage(layer.pixels, doc.width, doc.height, 32);
      for (Color& c : layer.pixels.pixels) c = RGBA(layer.id, 0, 0, 255);
    }
    parents_.push_back(parent);
    doc.layers.push_back(std::move(layer));
    for (std::size_t i = 0; i < doc.layers.size(); ++i)
      if (!parents_[i].empty() && doc.layers[i].parent == 0) doc.layers[i].parent = IdOf(parents_[i]);
  }

  static LayerId IdOf(const std::string& name) {
    for (const Layer& layer : CurrentDocument().layers)
      if (layer.name == name) return layer.id;
    return 0;
  }
  static std::size_t IndexOf(const std::string& name) { return IndexOfLayer(CurrentDocument().layers, IdOf(name)); }
  static void Activate(const std::string& name) { CurrentDocument().activeLayer = IdOf(name); }
  static std::string ActiveName() {
    const Layer* layer = CurrentDocument().ActiveLayer();
    return layer ? layer->name : "";
  }

  // "name<parent" for each entry, bottom first.
  static std::string Shape() {
    const auto& layers = CurrentDocument().layers;
    std::string shape;
    for (const Layer& layer : layers) {
      if (!shape.empty()) shape += ' ';
      shape += layer.name;
      const std::size_t parent = IndexOfLayer(layers, layer.parent);
      if (parent < layers.size()) shape += "<" + layers[parent].name;
    }
    return shape;
  }

  // Every entry keeps the pixels it was made with.
  static void ExpectOwnPixels() {
    for (const Layer& layer : CurrentDocument().layers) {
      if (layer.pixels.pixels.empty()) continue;
      EXPECT_EQ(Red(layer.pixels.pixels[0]), static_cast<std::uint32_t>(layer.id) & 0xFF) << layer.name;
    }
  }

  static constexpr const char* kStart = "P B<G mA<A A<G G Q";

 private:
  std::vector<std::string> parents_;
};

TEST_F(LayerGroupsTest, MovesGoAcrossPeersAndInAndOutOfGroupsWithTheirMasks) {
  const struct {
    const char* active;
    int delta;
    const char* after;  // nullptr: no move, no step
  } cases[] = {
      {"A", -1, "P B<G G mA<A A Q"},      // the top of a group leaves it upwards
      {"mA", -1, "P B<G G mA<A A Q"},     // the mask's owner moves
      {"A", +1, "P mA<A A<G B<G G Q"},    // past a peer, its mask with it
      {"B", +1, "P B mA<A A<G G Q"},      // the bottom of a group leaves it downwards
      {"Q", +1, "P B<G mA<A A<G Q<G G"},  // onto a group: into it at its top
      {"P", -1, "P<G B<G mA<A A<G G Q"},  // into it at its bottom
      {"G", -1, "P Q B<G mA<A A<G G"},    // a group moves with its contents
      {"G", +1, "B<G mA<A A<G G P Q"},
      {"Q", -1, nullptr},  // on top of the document
      {"P", +1, nullptr},  // at its bottom
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.active) + " " + std::to_string(c.delta));
    Activate(c.active);
    const bool moved = MoveActiveEntry(c.delta);
    EXPECT_EQ(moved, c.after != nullptr);
    EXPECT_EQ(Shape(), c.after ? c.after : kStart);
    EXPECT_TRUE(LayerTreeIsSound(CurrentDocument().layers));
    EXPECT_EQ(ActiveName(), c.active);
    ExpectOwnPixels();
    EXPECT_EQ(UndoCount(), moved ? 1u : 0u);
    if (moved) {
      ASSERT_TRUE(UndoStep());
      EXPECT_EQ(Shape(), kStart);
    }
    ClearHistory();
  }
}

TEST_F(LayerGroupsTest, CtrlArrowsMoveTheActiveEntry) {
  Activate("A");
  MoveLayer(-1);
  EXPECT_EQ(Shape(), "P B<G G mA<A A Q");
}

TEST_F(LayerGroupsTest, GroupsGoNoDeeperThanGroupsMayLie) {
  // Q grouped again and again: the innermost group, Group1, ends as deep as a
  // group may lie.
  Activate("Q");
  for (int depth = 0; depth < kMaxGroupDepth; ++depth) ASSERT_TRUE(GroupActiveEntry()) << depth;
  EXPECT_FALSE(GroupActiveEntry());
  const std::string deepest = Shape();
  EXPECT_FALSE(DropEntry(IdOf("G"), IdOf("Group1"), DropPlace::kInto));  // its group one deeper
  EXPECT_EQ(Shape(), deepest);
  EXPECT_TRUE(DropEntry(IdOf("A"), IdOf("Group1"), DropPlace::kInto));  // a layer may lie there
  EXPECT_TRUE(LayerTreeIsSound(CurrentDocument().layers));
}

TEST_F(LayerGroupsTest, DropPutsAnEntryAboveBelowOrIntoAnother) {
  const struct {
    const char* moved;
    const char* target;
    DropPlace place;
    const char* after;  // nullptr: refused
  } cases[] = {
      {"Q", "G", DropPlace::kInto, "P B<G mA<A A<G Q<G G"},
      {"P", "A", DropPlace::kAbove, "B<G mA<A A<G P<G G Q"},
      {"P", "B", DropPlace::kBelow, "P<G B<G mA<A A<G G Q"},
      {"A", "Q", DropPlace::kAbove, "P B<G G Q mA<A A"},
      {"mA", "P", DropPlace::kBelow, "mA<A A P B<G G Q"},
      {"G", "B", DropPlace::kAbove, nullptr},  // not into itself
      {"G", "G", DropPlace::kInto, nullptr},
      {"Q", "A", DropPlace::kInto, nullptr},   // A is no group
      {"B", "A", DropPlace::kBelow, nullptr},  // already there
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.moved) + " onto " + c.target);
    const bool moved = DropEntry(IdOf(c.moved), IdOf(c.target), c.place);
    EXPECT_EQ(moved, c.after != nullptr);
    EXPECT_EQ(Shape(), c.after ? c.after : kStart);
    EXPECT_TRUE(LayerTreeIsSound(CurrentDocument().layers));
    ExpectOwnPixels();
    if (moved) {
      ASSERT_TRUE(UndoStep());
      EXPECT_EQ(Shape(), kStart);
    }
    ClearHistory();
  }
}

TEST_F(LayerGroupsTest, DeletingAGroupDeletesItsContentsAndUndoBringsThemBack) {
  Activate("mA");  // the mask's owner goes with its mask
  ASSERT_TRUE(DeleteLayer());
  EXPECT_EQ(Shape(), "P B<G G Q");
  EXPECT_EQ(ActiveName(), "B");
  Activate("G");
  ASSERT_TRUE(DeleteLayer());
  EXPECT_EQ(Shape(), "P Q");
  EXPECT_EQ(ActiveName(), "P");
  ASSERT_TRUE(UndoStep());
  ASSERT_TRUE(UndoStep());
  EXPECT_EQ(Shape(), kStart);
  ExpectOwnPixels();
}

TEST_F(LayerGroupsTest, TheLastPaintLayerIsNotDeleted) {
  Activate("G");
  ASSERT_TRUE(DeleteLayer());
  Activate("Q");
  ASSERT_TRUE(DeleteLayer());
  Activate("P");
  EXPECT_TRUE(AddGroup());
  Activate("P");
  EXPECT_FALSE(DeleteLayer());
  EXPECT_EQ(Shape(), "P Group1");
}

TEST_F(LayerGroupsTest, DuplicateCopiesAGroupWithItsContentsUnderNewIds) {
  Activate("G");
  ASSERT_TRUE(DuplicateEntry());
  EXPECT_EQ(Shape(), "P B<G mA<A A<G G B<G copy mA<A A<G copy G copy Q");
  const auto& layers = CurrentDocument().layers;
  EXPECT_TRUE(LayerTreeIsSound(layers));
  EXPECT_EQ(ActiveName(), "G copy");
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NE(layers[1 + i].id, layers[5 + i].id);
    EXPECT_EQ(layers[1 + i].pixels.pixels, layers[5 + i].pixels.pixels);
  }
  ASSERT_TRUE(UndoStep());
  EXPECT_EQ(Shape(), kStart);
}

TEST_F(LayerGroupsTest, DuplicateOfALayerTakesItsMask) {
  Activate("mA");
  ASSERT_TRUE(DuplicateEntry());
  EXPECT_EQ(Shape(), "P B<G mA<A A<G mA<A copy A copy<G G Q");
  EXPECT_TRUE(LayerTreeIsSound(CurrentDocument().layers));
}

TEST_F(LayerGroupsTest, NewEntriesLieInTheActiveEntrysGroup) {
  Activate("B");
  ASSERT_TRUE(AddLayer());
  EXPECT_EQ(Shape(), "P B<G Layer1<G mA<A A<G G Q");
  ASSERT_TRUE(AddGroup());
  EXPECT_EQ(Shape(), "P B<G Layer1<G Group1<G mA<A A<G G Q");
  EXPECT_EQ(ActiveName(), "Group1");
  Activate("A");
  ASSERT_TRUE(GroupActiveEntry());
  EXPECT_EQ(Shape(), "P B<G Layer1<G Group1<G mA<A A<Group2 Group2<G G Q");
  EXPECT_EQ(ActiveName(), "Group2");
  EXPECT_TRUE(LayerTreeIsSound(CurrentDocument().layers));
  EXPECT_EQ(UndoCount(), 3u);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(UndoStep());
  EXPECT_EQ(Shape(), kStart);
}

TEST_F(LayerGroupsTest, ClipIsOneStepAndFoldingNone) {
  ToggleClip(IndexOf("mA"));  // the owner clips
  EXPECT_EQ(CurrentDocument().layers[IndexOf("A")].clip, 1);
  EXPECT_EQ(UndoCount(), 1u);
  ToggleFolded(IndexOf("G"));
  EXPECT_EQ(CurrentDocument().layers[IndexOf("G")].folded, 1);
  ToggleFolded(IndexOf("A"));  // no group
  EXPECT_EQ(CurrentDocument().layers[IndexOf("A")].folded, 0);
  EXPECT_EQ(UndoCount(), 1u);
  ASSERT_TRUE(UndoStep());
  EXPECT_EQ(CurrentDocument().layers[IndexOf("A")].clip, 0);
}

}  // namespace
}  // namespace colvaro::testing
