// The selection as part of the document's history: each change one step,
// undone and redone exactly, and kept by the steps that paint.
#include "document/selection_steps.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "document/history.h"
#include "platform/blend_alpha.h"

namespace colvaro::testing {
namespace {

// Runs selection changes on a 30 by 20 document with one layer and checks them through the
// document's own history. States are noted after each change and compared as the steps are undone
// and redone. Changes without effect must leave no step, and a paint step must keep the selection.
Document SmallDocument() {
  Document doc;
  doc.width = 30;
  doc.height = 20;
  Layer layer;
  layer.id = doc.NewLayerId();
  EXPECT_TRUE(MakeImage(layer.pixels, 30, 20, 32));
  doc.layers.push_back(std::move(layer));
  doc.activeLayer = doc.layers[0].id;
  return doc;
}

TEST(SelectionSteps, EachChangeIsAStepUndoneAndRedoneExactly) {
  Document doc = SmallDocument();
  const Selection box = RectangleSelection(30, 20, 3.5, 2.25, 17, 11);
  // Entry 0 is the state before any change and entry i the state after change i, so nine changes
  // give ten entries.
  std::vector<Selection> seen{Selection()};
  // No selection and an empty one compare as equal here.
  auto now = [&] { return doc.selection ? *doc.selection : Selection(); };
  // Order matters: each change must alter what the one before it left, or it would leave no step
  // and the count below would fall short.
  const std::function<void()> changes[] = {
      [&] { JoinSelection(doc, box, SelectionMode::kReplace); },
      [&] { JoinSelection(doc, EllipseSelection(30, 20, 10, 5, 29, 19), SelectionMode::kAdd); },
      [&] { FeatherSelection(doc, 2); },
      [&] { GrowSelection(doc, 3); },
      [&] { ShrinkSelection(doc, 1); },
      [&] { InvertSelection(doc); },
      [&] { JoinSelection(doc, box, SelectionMode::kIntersect); },
      [&] { Deselect(doc); },
      [&] { SelectAll(doc); },
  };
  for (const auto& change : changes) {
    change();
    seen.push_back(now());
  }
  ASSERT_EQ(UndoCount(doc), std::size(changes));
  EXPECT_EQ(seen.back(), Selection(30, 20, 255));
  // The test comes before the decrement, so the body runs from 8 down to 0, one undo for each of
  // the nine changes.
  for (std::size_t i = seen.size() - 1; i-- > 0;) {
    ASSERT_TRUE(UndoStep(doc));
    EXPECT_EQ(now(), seen[i]) << i;
  }
  for (std::size_t i = 1; i < seen.size(); ++i) {
    ASSERT_TRUE(RedoStep(doc));
    EXPECT_EQ(now(), seen[i]) << i;
  }
}

TEST(SelectionSteps, NothingToChangeLeavesNoStep) {
  Document doc = SmallDocument();
  Deselect(doc);
  FeatherSelection(doc, 4);  // nothing selected: nothing to feather
  JoinSelection(doc, RectangleSelection(30, 20, 1, 1, 5, 5), SelectionMode::kSubtract);
  EXPECT_EQ(UndoCount(doc), 0u);
}

TEST(SelectionSteps, APaintStepKeepsTheSelectionAndItsUndoPutsItBack) {
  Document doc = SmallDocument();
  JoinSelection(doc, RectangleSelection(30, 20, 2, 2, 9, 9), SelectionMode::kReplace);
  const auto selected = doc.selection;
  {
    HistoryStep step(doc);
    Image dab;
    ASSERT_TRUE(MakeImage(dab, 5, 5, 32));
    for (Color& c : dab.pixels) c = RGBA(250, 10, 10, 255);
    // Called before the blend, while the old pixels are still there for the undo.
    BeforeLayerChange(doc, doc.activeLayer, {0, 0, 5, 5});
    BlendAlphaImage(doc.layers[0].pixels, dab, 0, 0, 200);
  }
  EXPECT_EQ(doc.selection, selected);
  Deselect(doc);
  ASSERT_TRUE(UndoStep(doc));
  // The first undo takes back the Deselect, the second the painting; the selection must survive
  // both.
  ASSERT_TRUE(UndoStep(doc));
  EXPECT_EQ(doc.selection, selected);
  // A selection not of the document's size (after a resize) counts as none.
  doc.width = 31;
  // The selection is still stored, but it is 30 wide and the document now 31.
  EXPECT_EQ(doc.ActiveSelection(), nullptr);
}

}  // namespace
}  // namespace colvaro::testing
