// Documents as plain values: each keeps its own layers, pixels, modified
// state and undo steps, however many exist at once.
#include "document/document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "document/canvas.h"
#include "document/history.h"
#include "document/workspace.h"

namespace colvaro::testing {
namespace {

constexpr Color kClear = RGBA(0, 0, 0, 0);

Document MakeDocument(int width, int height) {
  Document doc;
  doc.width = static_cast<std::int16_t>(width);
  doc.height = static_cast<std::int16_t>(height);
  Layer layer;
  layer.id = doc.NewLayerId();
  layer.name = "Layer1";
  EXPECT_TRUE(MakeImage(layer.pixels, width, height, 32));
  std::fill(layer.pixels.pixels.begin(), layer.pixels.pixels.end(), kClear);
  doc.layers.push_back(std::move(layer));
  doc.activeLayer = doc.layers.back().id;
  return doc;
}

// A stroke's worth of paint on the active layer, one undo step of `doc`.
void Paint(Document& doc, const Rect& r, Color c) {
  const HistoryStep step(doc);
  Layer& layer = *doc.ActiveLayer();
  BeforeLayerChange(doc, layer.id, r);
  for (int y = r.y; y < r.y + r.h; ++y) std::fill(layer.pixels.Row(y) + r.x, layer.pixels.Row(y) + r.x + r.w, c);
  doc.modified = true;
}

// A new layer on top, made active: one undo step of `doc`.
void AddTopLayer(Document& doc) {
  const HistoryStep step(doc);
  Layer layer;
  layer.id = doc.NewLayerId();
  layer.name = "Layer" + std::to_string(doc.layers.size() + 1);
  ASSERT_TRUE(MakeImage(layer.pixels, doc.width, doc.height, 32));
  doc.layers.push_back(std::move(layer));
  doc.activeLayer = doc.layers.back().id;
}

TEST(DocumentTest, TwoDocumentsAreEditedAndUndoneApart) {
  Document a = MakeDocument(40, 30);
  Document b = MakeDocument(20, 10);
  Paint(a, {2, 2, 5, 5}, RGBA(200, 0, 0, 255));
  AddTopLayer(b);
  Paint(b, {0, 0, 3, 3}, RGBA(0, 0, 200, 255));
  EXPECT_EQ(UndoCount(a), 1u);
  EXPECT_EQ(UndoCount(b), 2u);

  // Undoing the document changed first takes back its own change alone.
  a.modified = b.modified = false;
  ASSERT_TRUE(UndoStep(a));
  EXPECT_EQ(a.layers[0].pixels.At(3, 3), kClear);
  EXPECT_TRUE(a.modified);
  EXPECT_FALSE(b.modified);
  ASSERT_EQ(b.layers.size(), 2u);
  EXPECT_EQ(b.layers[1].pixels.At(1, 1), RGBA(0, 0, 200, 255));
  EXPECT_FALSE(CanUndo(a));
  EXPECT_TRUE(CanRedo(a));
  EXPECT_FALSE(CanRedo(b));

  // The other's steps, its stack among them, are all still there.
  a.modified = false;
  ASSERT_TRUE(UndoStep(b));
  ASSERT_TRUE(UndoStep(b));
  EXPECT_FALSE(UndoStep(b));
  EXPECT_EQ(b.layers.size(), 1u);
  EXPECT_EQ(b.activeLayer, b.layers[0].id);
  EXPECT_FALSE(a.modified);
  EXPECT_EQ(a.layers.size(), 1u);

  ASSERT_TRUE(RedoStep(a));
  EXPECT_EQ(a.layers[0].pixels.At(3, 3), RGBA(200, 0, 0, 255));
  EXPECT_EQ(RedoCount(b), 2u);
}

TEST(DocumentTest, ACopyHasPixelsOfItsOwnAndNoUndoSteps) {
  Document a = MakeDocument(16, 16);
  Paint(a, {0, 0, 4, 4}, RGBA(10, 20, 30, 255));
  const Document copy = a;
  EXPECT_FALSE(CanUndo(copy));
  EXPECT_NE(copy.layers[0].pixels.pixels.data(), a.layers[0].pixels.pixels.data());
  ASSERT_TRUE(UndoStep(a));
  EXPECT_EQ(a.layers[0].pixels.At(1, 1), kClear);
  EXPECT_EQ(copy.layers[0].pixels.At(1, 1), RGBA(10, 20, 30, 255));
}

TEST(DocumentTest, LayerIdsAreNeverGivenTwice) {
  Document doc = MakeDocument(8, 8);
  AddTopLayer(doc);
  const LayerId top = doc.layers.back().id;
  ASSERT_TRUE(UndoStep(doc));  // the layer goes
  AddTopLayer(doc);            // another one takes its place
  EXPECT_NE(doc.layers.back().id, top);
  EXPECT_NE(doc.layers.back().id, doc.layers.front().id);
}

// The window's canvas shows the current document's surface: another document
// put in its place (an opened file, a new one) is composed into the same
// surface, never a stale one.
TEST(DocumentTest, AnotherDocumentInThePlaceOfTheCurrentOneKeepsItsSurface) {
  CurrentDocument() = MakeDocument(12, 8);
  ResetCanvasSurface(12, 8);
  RedrawCanvas();
  const Image* shown = &CanvasSurface();
  Document next = MakeDocument(12, 8);
  Paint(next, {0, 0, 12, 8}, RGBA(0, 0, 0, 255));
  CurrentDocument() = std::move(next);
  EXPECT_EQ(&CanvasSurface(), shown);
  RedrawCanvas();
  EXPECT_EQ(CanvasSurface().At(5, 5), RGBA(0, 0, 0, 255));
  CurrentDocument() = Document{};
  EXPECT_EQ(&CanvasSurface(), shown);
}

}  // namespace
}  // namespace colvaro::testing
