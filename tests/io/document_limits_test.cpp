// The document's limits on the file side: a document at each limit the
// program lets a painter reach is saved and opened again whole, the reader
// and the maker share one total, and a file the memory cannot hold is refused
// before its layers are made.
#include "document/document_limits.h"

#include <random>

#include "document/history.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "io/document_file.h"
#include "io/document_open.h"
#include "io/document_ora.h"
#include "io/limit_messages.h"
#include "io/ora_read.h"
#include "io/zip_archive.h"
#include "io_fixture.h"
#include "platform/codecs/png_codec.h"
#include "ui/file_commands.h"

namespace colvaro::testing {
namespace {

using DocumentLimitsTest = IoTest;

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

void Noise(Image& image, std::mt19937& rng) {
  for (Color& c : image.pixels) c = static_cast<Color>(rng());
}

// A one-layer document of width x height, as New and Open leave it.
void NewDocumentOf(int width, int height) {
  OraDocument doc;
  doc.width = width;
  doc.height = height;
  ReplaceDocument(std::move(doc));
}

std::string Stack(int w, int h, int layers) {
  std::string body;
  for (int i = 0; i < layers; ++i) body += "<layer src=\"data/a.png\"/>";
  return "<?xml version='1.0' encoding='UTF-8'?>\n<image w=\"" + std::to_string(w) + "\" h=\"" + std::to_string(h) +
         "\"><stack>" + body + "</stack></image>";
}

TEST_F(DocumentLimitsTest, ADocumentAtEachLimitIsSavedAndOpenedAgainWhole) {
  // Each at a total limit of exactly its own pixels: the most layers, the
  // widest, the tallest, and one layer at the limit.
  const struct {
    int width, height, layers;
  } cases[] = {{12, 10, kMaxLayers}, {kMaxDocumentSide, 3, 4}, {2, kMaxDocumentSide, 7}, {300, 200, 1}};
  std::mt19937 rng(23);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " x " + std::to_string(c.layers));
    const ScopedDocumentLimits limits(DocumentPixelBytes(c.width, c.height, c.layers), 0);
    NewDocumentOf(c.width, c.height);
    while (CurrentDocument().layers.size() < static_cast<std::size_t>(c.layers)) ASSERT_TRUE(AddLayer());
    // One more would pass the limit: refused, nothing changed, no step.
    const std::size_t steps = UndoCount();
    EXPECT_FALSE(AddLayer());
    EXPECT_EQ(CurrentDocument().layers.size(), static_cast<std::size_t>(c.layers));
    EXPECT_EQ(UndoCount(), steps);
    EXPECT_EQ(CheckNewLayer().verdict, c.layers == kMaxLayers ? LimitVerdict::kTooMany : LimitVerdict::kTooLarge);

    std::vector<std::vector<Color>> painted;
    for (Layer& layer : CurrentDocument().layers) {
      Noise(layer.pixels, rng);
      painted.push_back(layer.pixels.pixels);
    }
    std::string error;
    ASSERT_TRUE(WriteDocumentOra(Path("limit.ora"), error)) << error;
    NewDocumentOf(5, 5);
    CurrentDocument().modified = false;
    ASSERT_TRUE(OpenDocumentFile(Path("limit.ora"))) << ::testing::PrintToString(Messages());
    EXPECT_EQ(CurrentDocument().width, c.width);
    EXPECT_EQ(CurrentDocument().height, c.height);
    ASSERT_EQ(CurrentDocument().layers.size(), painted.size());
    for (std::size_t i = 0; i < painted.size(); ++i) {
      ASSERT_EQ(CurrentDocument().layers[i].pixels.pixels, painted[i]) << "layer " << i;
    }
    CloseDocumentAt(CurrentDocumentIndex());  // the next case opens the file afresh
  }
}

TEST_F(DocumentLimitsTest, TheReaderTakesTheMakersTotalAtRealSize) {
  EXPECT_EQ(DocumentBytesLimit(), kMaxDocumentBytes);
  const std::string png = [] {
    Image one;
    MakeImage(one, 1, 1, 32);
    std::string bytes;
    EXPECT_TRUE(EncodePng(one, bytes).ok);
    return bytes;
  }();
  // 8192 x 8192 x 16 is the largest total the program makes: past the limit
  // check, it meets the memory check (told that 1 GiB is free, so that no
  // layer is made); one layer more is past the limit whatever the memory.
  const int atLimit = static_cast<int>(kMaxDocumentBytes / DocumentPixelBytes(kMaxDocumentSide, kMaxDocumentSide, 1));
  ASSERT_EQ(atLimit, 16);
  EXPECT_EQ(CheckDocument(kMaxDocumentSide, kMaxDocumentSide, atLimit, 0).verdict, LimitVerdict::kFits);
  const struct {
    int layers;
    std::uint64_t free;
    LimitVerdict verdict;
  } cases[] = {
      {atLimit, std::uint64_t{1} << 30, LimitVerdict::kNoMemory},
      {atLimit + 1, ~std::uint64_t{0}, LimitVerdict::kTooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layers);
    const ScopedDocumentLimits limits(0, c.free);
    const std::string archive = [&] {
      ZipWriter zip;
      const std::string stack = Stack(kMaxDocumentSide, kMaxDocumentSide, c.layers);
      EXPECT_TRUE(zip.Add("stack.xml", stack, false));
      EXPECT_TRUE(zip.Add("data/a.png", png, true));
      std::string out;
      EXPECT_TRUE(zip.Finish(out));
      return out;
    }();
    const std::uint64_t layerBytes = DocumentPixelBytes(kMaxDocumentSide, kMaxDocumentSide, 1);
    const std::uint64_t documentBytes = layerBytes * static_cast<std::uint64_t>(c.layers);
    const LimitCheck expected = c.verdict == LimitVerdict::kTooLarge
                                    ? LimitCheck{c.verdict, documentBytes, kMaxDocumentBytes}
                                    : LimitCheck{c.verdict, documentBytes + 8 * layerBytes, c.free};
    OraDocument doc;
    std::string error;
    EXPECT_FALSE(DecodeOra(Bytes(archive), doc, error));
    EXPECT_EQ(error, LimitText(expected));
    EXPECT_TRUE(doc.layers.empty());
  }
}

TEST_F(DocumentLimitsTest, TheLargestDocumentsFileIsWithinWhatTheReaderReads) {
  // The bound the reader's file limits come from holds for pixels deflate
  // cannot pack, as a layer is written.
  std::mt19937 rng(5);
  Image noise;
  MakeImage(noise, 1024, 768, 32);
  Noise(noise, rng);
  std::string png;
  ASSERT_TRUE(EncodePng(noise, png).ok);
  const std::uint64_t raw = DocumentPixelBytes(noise.width, noise.height, 1);
  EXPECT_LE(png.size(), raw + raw / 256);  // the 1 MiB of the bound left over
  const std::uint64_t largestLayer = MaxPngBytes(DocumentPixelBytes(kMaxDocumentSide, kMaxDocumentSide, 1));
  const int layersAtLimit =
      static_cast<int>(kMaxDocumentBytes / DocumentPixelBytes(kMaxDocumentSide, kMaxDocumentSide, 1));
  EXPECT_GE(kMaxLayerPngBytesInAll, static_cast<std::uint64_t>(layersAtLimit) * largestLayer);
  EXPECT_GE(kMaxLayerPngBytesInAll,
            static_cast<std::uint64_t>(kMaxLayers) * MaxPngBytes(kMaxDocumentBytes / kMaxLayers));
  EXPECT_GE(kMaxOraFileBytes, kMaxLayerPngBytesInAll + 2 * largestLayer);
}

TEST_F(DocumentLimitsTest, AFileTheMemoryCannotHoldIsRefusedAtOpenBeforeItIsRead) {
  std::mt19937 rng(8);
  NewDocumentOf(64, 64);
  ASSERT_TRUE(AddLayer());
  for (Layer& layer : CurrentDocument().layers) Noise(layer.pixels, rng);
  // An opaque bottom layer: the merged image carries no noise of alpha.
  for (Color& p : CurrentDocument().layers[0].pixels.pixels) p |= 0xFF000000u;
  std::string error;
  ASSERT_TRUE(WriteDocumentOra(Path("big.ora"), error)) << error;
  const std::uint64_t fileBytes = std::filesystem::file_size(Path("big.ora"));
  const std::uint64_t layerBytes = DocumentPixelBytes(64, 64, 1);
  ASSERT_LT(fileBytes, 4 * layerBytes - 1);
  NewDocumentOf(40, 30);
  CurrentDocument().modified = false;
  const struct {
    const char* what;
    std::uint64_t free, needed;
  } cases[] = {
      {"the file itself", fileBytes - 1, fileBytes},
      // Read, but its two layers and the pictures decoded beside them are not made.
      {"its layers", 4 * layerBytes - 1, 4 * layerBytes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedDocumentLimits limits(0, c.free);
    const std::uint64_t inflated = ZipBytesInflated();
    fake->requests.clear();
    EXPECT_FALSE(OpenDocumentFile(Path("big.ora")));
    EXPECT_TRUE(ShowedError(Path("big.ora")));
    EXPECT_TRUE(ShowedError(LimitText({LimitVerdict::kNoMemory, c.needed, c.free})));
    EXPECT_LE(ZipBytesInflated() - inflated, std::uint64_t{64} << 10);  // stack.xml at most
    EXPECT_EQ(CurrentDocument().width, 40);
    EXPECT_EQ(CurrentDocument().layers.size(), 1u);
  }
  // With the memory there, it opens.
  EXPECT_TRUE(OpenDocumentFile(Path("big.ora")));
  EXPECT_EQ(CurrentDocument().layers.size(), 2u);
}

}  // namespace
}  // namespace colvaro::testing
