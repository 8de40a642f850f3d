// The archive's thumbnail: the merged picture made small with its colour
// weighted by alpha, so paint on transparency keeps its colour at the edge.
#include <span>
#include <string>

#include "io/ora_write.h"
#include "io/zip_archive.h"
#include "io_fixture.h"
#include "platform/codecs/png_codec.h"
#include "platform/resize.h"

namespace colvaro::testing {
namespace {

using OraThumbnailTest = IoTest;

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST_F(OraThumbnailTest, PaintOnTransparencyKeepsItsColourAtTheEdge) {
  // A hard-edged blue disc on nothing, 600 x 400: the thumbnail is 256 x 171.
  Image merged;
  ASSERT_TRUE(MakeImage(merged, 600, 400, 32));
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 600; ++x) {
      const bool in = (x - 300) * (x - 300) + (y - 200) * (y - 200) < 150 * 150;
      merged.pixels[y * 600 + x] = in ? RGBA(20, 40, 230, 255) : RGBA(0, 0, 0, 0);
    }
  }
  OraWriteLayer layer;
  layer.pixels = &merged;
  OraWriteInput input{600, 400, {layer}, 0, &merged, {}, {}};
  std::string bytes, error;
  ASSERT_TRUE(EncodeOra(input, bytes, error)) << error;

  ZipReader zip;
  ZipReader::Refusal refusal = ZipReader::Refusal::kNone;
  ASSERT_TRUE(zip.Open(Bytes(bytes), 100, refusal, error)) << error;
  std::string png;
  ASSERT_EQ(zip.Read("Thumbnails/thumbnail.png", 1 << 22, png), ZipReader::Status::kOk);
  Image thumbnail;
  ASSERT_TRUE(DecodePng(Bytes(png), thumbnail).ok);
  ASSERT_EQ(thumbnail.width, 256);
  ASSERT_EQ(thumbnail.height, 171);
  Image want;
  ASSERT_TRUE(ResizePictureData(merged, want, 256, 171));
  EXPECT_EQ(thumbnail.pixels, want.pixels);
  int edge = 0;
  for (const Color c : thumbnail.pixels) {
    if (Alpha(c) == 0 || Alpha(c) == 255) continue;
    ++edge;
    EXPECT_EQ(c & 0xFFFFFFu, RGB(20, 40, 230)) << "alpha " << Alpha(c);
  }
  EXPECT_GT(edge, 100);
}

}  // namespace
}  // namespace colvaro::testing
