// The flat stack's tree: contents runs, masks, depth and the soundness check.
#include "document/layer_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace colvaro {
namespace {

// Builds small stacks by hand and puts the tree queries to them. A stack is one flat vector,
// bottom first, in which each layer names its parent by id and 0 stands for the top level. The
// first test reads runs, masks and depths from a sound stack; the second breaks stacks in one way
// each and expects LayerTreeIsSound to refuse them.
Layer Entry(LayerId id, LayerKind kind, LayerId parent) {
  Layer layer;
  layer.id = id;
  layer.kind = kind;
  layer.parent = parent;
  return layer;
}

// Bottom first: 1 paint; group 5 holding 2 (with mask 3) and group 6 holding 4;
// group 5's own mask 7; 8 paint on top.
std::vector<Layer> Tree() {
  // What belongs to a layer lies directly below it: indices 1 to 5 are the run of group 5, which
  // itself stands at index 6.
  return {Entry(1, LayerKind::kPaint, 0), Entry(3, LayerKind::kMask, 2),  Entry(2, LayerKind::kPaint, 5),
          Entry(4, LayerKind::kPaint, 6), Entry(6, LayerKind::kGroup, 5), Entry(7, LayerKind::kMask, 5),
          Entry(5, LayerKind::kGroup, 0), Entry(8, LayerKind::kPaint, 0)};
}

TEST(LayerTree, RunsMasksDepthAndStacks) {
  const std::vector<Layer> layers = Tree();
  ASSERT_TRUE(LayerTreeIsSound(layers));
  EXPECT_EQ(ContentsStart(layers, 6), 1u);  // group 5: mask 3, 2, 4, group 6, its mask 7
  EXPECT_EQ(ContentsStart(layers, 4), 3u);  // group 6: 4
  EXPECT_EQ(ContentsStart(layers, 2), 1u);  // layer 2: its mask
  EXPECT_EQ(ContentsStart(layers, 0), 0u);
  EXPECT_EQ(MaskIndex(layers, 2), 1u);
  EXPECT_EQ(MaskIndex(layers, 6), 5u);
  // Layer 8 has no mask, and the vector's size is the answer for none.
  EXPECT_EQ(MaskIndex(layers, 7), layers.size());
  EXPECT_EQ(GroupDepth(layers, 0), 0);
  EXPECT_EQ(GroupDepth(layers, 2), 1);
  EXPECT_EQ(GroupDepth(layers, 1), 1);  // a mask lies as deep as what it masks
  EXPECT_EQ(GroupDepth(layers, 3), 2);
  // The second argument is a parent's id, while the results are indices. Masks are left out: mask
  // 7 at index 5 is missing from group 5's entries.
  EXPECT_EQ(StackEntries(layers, 0), (std::vector<std::size_t>{0, 6, 7}));
  EXPECT_EQ(StackEntries(layers, 5), (std::vector<std::size_t>{2, 4}));
  EXPECT_TRUE(StackHasStructure(layers));
  EXPECT_FALSE(StackHasStructure({Entry(1, LayerKind::kPaint, 0), Entry(2, LayerKind::kPaint, 0)}));
}

TEST(LayerTree, BrokenStacksAreNotSound) {
  struct Case {
    std::string what;
    std::vector<Layer> layers;
  };
  std::vector<Case> cases = {
      {"id 0", {Entry(0, LayerKind::kPaint, 0)}},
      {"same id twice", {Entry(1, LayerKind::kPaint, 0), Entry(1, LayerKind::kPaint, 0)}},
      {"parent missing", {Entry(1, LayerKind::kPaint, 9)}},
      {"parent not a group", {Entry(1, LayerKind::kPaint, 2), Entry(2, LayerKind::kPaint, 0)}},
      {"parent below", {Entry(2, LayerKind::kGroup, 0), Entry(1, LayerKind::kPaint, 2)}},
      {"run broken", {Entry(1, LayerKind::kPaint, 3), Entry(2, LayerKind::kPaint, 0), Entry(3, LayerKind::kGroup, 0)}},
      {"mask on top", {Entry(1, LayerKind::kPaint, 0), Entry(2, LayerKind::kMask, 1)}},
      {"mask of a mask",
       {Entry(1, LayerKind::kMask, 2), Entry(2, LayerKind::kMask, 3), Entry(3, LayerKind::kPaint, 0)}},
      {"a loop", {Entry(1, LayerKind::kGroup, 2), Entry(2, LayerKind::kGroup, 1)}},
  };
  Layer pixelGroup = Entry(1, LayerKind::kGroup, 0);
  ASSERT_TRUE(MakeImage(pixelGroup.pixels, 2, 2, 32));
  cases.push_back({"group with pixels", {pixelGroup}});
  std::vector<Layer> deep;
  // Innermost group first, each one's parent directly above it, one level more than allowed.
  for (int i = kMaxGroupDepth + 1; i >= 1; --i) deep.push_back(Entry(i, LayerKind::kGroup, i == 1 ? 0 : i - 1));
  cases.push_back({"too deep", deep});
  for (const Case& c : cases) EXPECT_FALSE(LayerTreeIsSound(c.layers)) << c.what;
  // The first entry is nobody's parent, so dropping it leaves a sound chain of kMaxGroupDepth
  // groups.
  deep.erase(deep.begin());
  EXPECT_TRUE(LayerTreeIsSound(deep)) << "as deep as allowed";
}

}  // namespace
}  // namespace colvaro
