// The document's size: scaling every layer, and the canvas grown and shrunk
// around its pixels at each of the nine anchors, each one undo step.
#include "document/document_size.h"

#include <vector>

#include "document/history.h"
#include "document/workspace.h"
#include "document_fixture.h"
#include "platform/resize.h"
#include "support/layer_places.h"

namespace colvaro::testing {
namespace {

// Resizes a 40 by 30 document of two layers and checks the result pixel by pixel against copies
// taken beforehand. The fixture paints both layers and stores the copies in `before`; the tests
// work out from them what each layer must hold, and ExpectAsBefore compares with them again after
// an undo. The paint goes straight into the layers without a history step, so one undo after a
// resize takes back the resize and leaves the paint.
class DocumentSizeTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    ClearHistory();
    AddLayer();
    AddLayer();
    // Every pixel of every layer different: (x, y, layer) in the colour, some alpha.
    for (int n = 1; n <= 2; ++n) {
      Image& image = *LayerImage(500 + n);
      for (int y = 0; y < image.height; ++y) {
        // The alpha wraps past 255: (36, 4) gives 256 and so 0, a transparent pixel that still has
        // colour to lose.
        for (int x = 0; x < image.width; ++x) image.Row(y)[x] = RGBA(x, y, n, (x * 7 + y) % 256);
      }
      before.push_back(image);
    }
  }
  void TearDown() override {
    ClearHistory();
    DocumentTest::TearDown();
  }

  void ExpectAsBefore() {
    EXPECT_EQ(CurrentDocument().width, 40);
    EXPECT_EQ(CurrentDocument().height, 30);
    for (int n = 1; n <= 2; ++n) {
      EXPECT_EQ(LayerImage(500 + n)->width, 40);
      // Equal pixels alone would not tell 40x30 from 30x40, hence the width above.
      EXPECT_EQ(LayerImage(500 + n)->pixels, before[n - 1].pixels) << n;
    }
  }

  std::vector<Image> before;
};

TEST_F(DocumentSizeTest, AnchorOffsets) {
  const struct {
    int oldSize, newSize, column, offset;
  } cases[] = {{40, 50, 0, 0},  {40, 50, 1, 5},   {40, 50, 2, 10}, {40, 51, 1, 5},  {40, 30, 0, 0},
               {40, 30, 1, -5}, {40, 30, 2, -10}, {40, 31, 1, -5}, {40, 29, 1, -6}, {40, 40, 2, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(AnchorOffset(c.oldSize, c.newSize, c.column), c.offset)
        << c.oldSize << "->" << c.newSize << " " << c.column;
  }
}

TEST_F(DocumentSizeTest, CanvasSizeKeepsThePixelsWhereTheAnchorPutsThemAndUndoes) {
  for (const auto& [w, h] : {std::pair{55, 41}, std::pair{23, 12}, std::pair{60, 9}}) {
    for (int anchor = 0; anchor < 9; ++anchor) {
      SCOPED_TRACE(::testing::Message() << w << "x" << h << " anchor " << anchor);
      ASSERT_TRUE(ResizeCanvas(w, h, anchor));
      EXPECT_EQ(CurrentDocument().width, w);
      EXPECT_EQ(CurrentDocument().height, h);
      // The anchor counts row by row: 5 is column 2, row 1, so at 55x41 the old corner lands at
      // (15, 5).
      const int dx = AnchorOffset(40, w, anchor % 3), dy = AnchorOffset(30, h, anchor / 3);
      for (int n = 1; n <= 2; ++n) {
        const Image& image = *LayerImage(500 + n);
        ASSERT_EQ(image.width, w);
        ASSERT_EQ(image.height, h);
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) {
            const int ox = x - dx, oy = y - dy;
            const bool kept = ox >= 0 && oy >= 0 && ox < 40 && oy < 30;
            // `kept` is tested first, so the copy is never read outside its 40x30.
            ASSERT_EQ(image.At(x, y), kept ? before[n - 1].At(ox, oy) : RGBA(0, 0, 0, 0)) << x << "," << y;
          }
        }
      }
      RedrawCanvas();
      ASSERT_NO_FATAL_FAILURE(ExpectCanvasIsReference());
      // Each round needs the old size and pixels back, as its offsets start from 40 and 30.
      ASSERT_TRUE(UndoStep());
      ASSERT_NO_FATAL_FAILURE(ExpectAsBefore());
    }
  }
}

TEST_F(DocumentSizeTest, ImageSizeScalesEveryLayerWeightingColourByAlphaAndUndoes) {
  ASSERT_TRUE(ResizeDocument(17, 64));
  EXPECT_EQ(CurrentDocument().width, 17);
  EXPECT_EQ(CurrentDocument().height, 64);
  for (int n = 1; n <= 2; ++n) {
    Image expected;
    ASSERT_TRUE(ResizePictureData(before[n - 1], expected, 17, 64));
    EXPECT_EQ(LayerImage(500 + n)->pixels, expected.pixels) << n;
  }
  EXPECT_TRUE(CurrentDocument().modified);
  RedrawCanvas();
  ExpectCanvasIsReference();
  ASSERT_TRUE(UndoStep());
  ExpectAsBefore();
  ASSERT_TRUE(RedoStep());
  EXPECT_EQ(CurrentDocument().width, 17);
  EXPECT_EQ(LayerImage(502)->height, 64);
}

TEST_F(DocumentSizeTest, SizesOutsideOneTo8192ChangeNothing) {
  // The layers added in SetUp are steps already, so the count is compared with this one, not with
  // zero.
  const std::size_t steps = UndoCount();
  for (const auto& [w, h] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{8193, 10}, std::pair{-4, 5}}) {
    EXPECT_FALSE(ResizeDocument(w, h));
    EXPECT_FALSE(ResizeCanvas(w, h, 4));
  }
  ExpectAsBefore();
  EXPECT_EQ(UndoCount(), steps);
}

}  // namespace
}  // namespace colvaro::testing
