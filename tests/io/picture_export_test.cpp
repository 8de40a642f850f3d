// Exporting the visible layers as PNG or JPEG and the active layer as PNG.
#include "io/picture_export.h"

#include <sys/stat.h>

#include "app/numbers.h"
#include "document/canvas.h"
#include "document/canvas_reference.h"
#include "document/workspace.h"
#include "io/export_job.h"
#include "io_fixture.h"
#include "platform/blend_alpha.h"
#include "platform/codecs/jpeg_codec.h"
#include "ui/file_jobs.h"
#include "ui/picture_commands.h"

namespace colvaro::testing {
namespace {

using PictureExportTest = IoTest;

// Comparisons with this value are exact, so a transparent pixel that kept some colour does not
// match it.
constexpr Color kClear = RGBA(0, 0, 0, 0);
constexpr Color kRed = RGBA(255, 0, 0, 255);

// Looks at the three colour bytes (shifts 0, 8 and 16) and leaves alpha out. The casts to int keep
// the subtraction from wrapping. (255, 0, 0) against (250, 3, 0) gives 5.
int MaxChannelDifference(Color a, Color b) {
  int d = 0;
  for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
  return d;
}

// Two rows traced: black at alpha 128 gives (128 * -255 + 65025) / 255 = 127 exactly. At alpha 254
// the values 0, 1 and 2 give 255, 509 and 763 before the division, so 1, 1 and 2 after it.
TEST(LayOverWhiteTest, ExactFormula) {
  const struct {
    Color in, out;
  } cases[] = {
      {RGBA(0, 0, 0, 128), RGBA(127, 127, 127, 255)},     // black at half strength: grey 127
      {RGBA(0, 0, 0, 0), RGBA(255, 255, 255, 255)},       // transparent: white
      {RGBA(10, 20, 30, 255), RGBA(10, 20, 30, 255)},     // opaque: unchanged
      {RGBA(100, 255, 0, 50), RGBA(224, 255, 205, 255)},  // floor((50 * (c - 255) + 65025) / 255)
      {RGBA(255, 255, 255, 1), RGBA(255, 255, 255, 255)},
      {RGBA(0, 1, 2, 254), RGBA(1, 1, 2, 255)},  // the floor lifts the darkest values
  };
  Image image;
  image.width = static_cast<int>(std::size(cases));
  image.height = 1;
  for (const auto& c : cases) image.pixels.push_back(c.in);
  LayOverWhite(image);
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(image.pixels[i], cases[i].out) << i;

  // Every colour and alpha against the formula written out.
  Image all;
  // Each row is one alpha and each column one value, so red alone runs through all 65536 pairs.
  // Green runs backwards and blue at half speed, which would show up channels that were swapped.
  all.width = 256;
  all.height = 256;
  for (int a = 0; a < 256; ++a) {
    for (int c = 0; c < 256; ++c) all.pixels.push_back(RGBA(c, 255 - c, c / 2, a));
  }
  // LayOverWhite works in place, so the input is kept apart for the formula.
  Image laid = all;
  LayOverWhite(laid);
  for (std::size_t i = 0; i < all.pixels.size(); ++i) {
    const int a = int(Alpha(all.pixels[i]));
    // The sum is worked out in signed int because c - 255 is zero or less. At its lowest, a = 255
    // and c = 0, it is exactly 0, so integer division, which cuts toward zero, is the same as the
    // floor here.
    const auto f = [a](std::uint32_t c) { return std::uint32_t((a * (int(c) - 255) + 65025) / 255); };
    const Color p = all.pixels[i];
    ASSERT_EQ(laid.pixels[i], RGBA(f(Red(p)), f(Green(p)), f(Blue(p)), 255)) << i;
  }
}

TEST_F(PictureExportTest, OneRedPixelInPngAndJpeg) {
  Pixels(501).Row(7)[9] = kRed;
  Answer(Path("red"));
  ExportPng();
  WaitForExport();
  ASSERT_EQ(fake->requests.size(), 1u);
  EXPECT_EQ(fake->requests[0].title, "Enregistrer");
  EXPECT_EQ(fake->requests[0].text, "Untitled.png");  // the document's name, as a picture
  EXPECT_EQ(fake->requests[0].filter, "Images PNG|*.png");
  const Image png = Load(Path("red.png"));
  EXPECT_EQ(png.width, 40);
  EXPECT_EQ(png.height, 30);
  EXPECT_EQ(png.depth, 32);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) ASSERT_EQ(png.At(x, y), (x == 9 && y == 7) ? kRed : kClear) << x << "," << y;
  }
  EXPECT_FALSE(IsImage(img::kExport));  // freed after the export

  Answer("10");
  Answer(Path("red"));
  ExportJpeg();
  WaitForExport();
  const Image jpeg = Load(Path("red.jpg"));
  EXPECT_EQ(jpeg.depth, 24);
  EXPECT_LE(MaxChannelDifference(jpeg.At(30, 20), RGB(255, 255, 255)), 2);  // the transparent ground is white
  // One red pixel among white ones, its colour shared by its neighbours through
  // the chroma subsampling of the default settings: clearly red all the same.
  const Color red = jpeg.At(9, 7);
  EXPECT_GT(Red(red), Green(red) + 25) << std::hex << red;
  EXPECT_GT(Red(red), Blue(red) + 25) << std::hex << red;
  EXPECT_FALSE(IsImage(img::kExport));
}

// The same half-strength black leaves in two ways: PNG keeps the alpha untouched, while JPEG has
// none and gets the layer laid over white, 127 in each channel. An even picture loses next to
// nothing in JPEG, so a difference of 1 is enough.
TEST_F(PictureExportTest, BlackAtHalfAlphaIsGreyInJpegAndStaysInPng) {
  for (Color& p : Pixels(501).pixels) p = RGBA(0, 0, 0, 128);
  Answer(Path("half.png"));
  ExportPng();
  WaitForExport();
  for (Color p : Load(Path("half.png")).pixels) ASSERT_EQ(p, RGBA(0, 0, 0, 128));
  Answer("10");
  Answer(Path("half.jpg"));
  ExportJpeg();
  WaitForExport();
  for (Color p : Load(Path("half.jpg")).pixels) ASSERT_LE(MaxChannelDifference(p, RGB(127, 127, 127)), 1);
}

TEST_F(PictureExportTest, HiddenLayersAreLeftOutOpacityIsAppliedTheActiveLayerGoesAlone) {
  Pixels(501).Row(1)[1] = kRed;
  AddLayer();  // Layer2: visible at opacity 0
  CurrentDocument().layers[1].opacity = 0;
  Pixels(502).Row(2)[2] = RGBA(0, 255, 0, 255);
  AddLayer();  // Layer3: hidden, and the active one
  CurrentDocument().layers[2].visible = 0;
  Pixels(503).Row(3)[3] = RGBA(0, 0, 255, 200);

  Answer(Path("flat.png"));
  ExportPng();
  WaitForExport();
  const Image flat = Load(Path("flat.png"));
  EXPECT_EQ(flat.At(1, 1), kRed);
  EXPECT_EQ(flat.At(2, 2), kClear);  // opacity 0 leaves nothing
  EXPECT_EQ(flat.At(3, 3), kClear);  // hidden

  Answer(Path("layer"));
  ExportLayerPng();
  WaitForExport();
  EXPECT_EQ(fake->requests.back().filter, "Images PNG|*.png");
  const Image layer = Load(Path("layer.png"));  // lower-case extension added
  EXPECT_EQ(layer.At(3, 3), RGBA(0, 0, 255, 200));
  EXPECT_EQ(layer.At(1, 1), kClear);
  EXPECT_EQ(layer.At(2, 2), kClear);
}

TEST_F(PictureExportTest, FlattenBlendsLayersBottomFirst) {
  AddLayer();
  for (Color& p : Pixels(501).pixels) p = RGBA(200, 100, 0, 180);
  for (Color& p : Pixels(502).pixels) p = RGBA(0, 50, 250, 90);
  Pixels(502).Row(0)[0] = kClear;
  FlattenForExport();
  const Image* flat = GetImage(img::kExport);
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->depth, 32);
  EXPECT_EQ(flat->At(0, 0), RGBA(200, 100, 0, 180));
  // The nesting follows the order of the layers: the inner call lays the bottom pixel on a clear
  // ground, the outer one lays the top pixel on that result. The arguments are the source, its
  // alpha and what lies beneath. At (0, 0) the top is clear, so the bottom pixel passes through
  // unchanged.
  const Color expected = BlendPixel(RGBA(0, 50, 250, 90), 90, BlendPixel(RGBA(200, 100, 0, 180), 180, kClear));
  EXPECT_EQ(flat->At(5, 5), expected);
}

TEST_F(PictureExportTest, FlattenUsesEachLayersBlendMode) {
  // An opaque Multiply layer over an opaque one gives the product; where the
  // lower layer is transparent the upper one shows as it is.
  AddLayer();
  for (Color& p : Pixels(501).pixels) p = RGBA(200, 100, 50, 255);
  Pixels(501).Row(0)[0] = kClear;
  for (Color& p : Pixels(502).pixels) p = RGBA(128, 255, 0, 255);
  CurrentDocument().layers[1].blendMode = 1;
  FlattenForExport();
  const Image* flat = GetImage(img::kExport);
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->At(5, 5), RGBA(200 * 128 / 255, 100, 0, 255));
  EXPECT_EQ(flat->At(0, 0), RGBA(128, 255, 0, 255));
}

// The export is the picture on screen: the PNG holds each visible layer with
// its opacity, and the JPEG is the canvas composite exactly.
TEST_F(PictureExportTest, ExportsApplyEachLayersOpacityAsTheCanvasDoes) {
  const std::uint8_t opacities[] = {200, 255, 0, 77};
  for (std::size_t i = 1; i < std::size(opacities); ++i) AddLayer();
  std::uint32_t seed = 12345;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  for (std::size_t i = 0; i < std::size(opacities); ++i) {
    CurrentDocument().layers[i].opacity = opacities[i];
    for (Color& p : Pixels(500 + 1 + static_cast<ImageNumber>(i)).pixels) {
      p = next() % 3 == 0 ? kClear : static_cast<Color>(next()) | (next() << 24);
    }
  }
  CurrentDocument().layers[3].visible = 0;
  RedrawCanvas();
  Image canvas;  // the stack over white (the canvas surface keeps the alpha)
  ComposeOverWhiteReference(canvas);

  FlattenOverWhiteForExport();
  ASSERT_NE(GetImage(img::kExport), nullptr);
  EXPECT_EQ(GetImage(img::kExport)->pixels, canvas.pixels);
  FreeImage(img::kExport);
  Answer("10");
  Answer(Path("canvas.jpg"));
  ExportJpeg();
  WaitForExport();
  std::string expected;
  ASSERT_TRUE(EncodeJpeg(canvas, 100, expected).ok);
  EXPECT_EQ(Contents(Path("canvas.jpg")), expected);

  // One layer at opacity 77: the PNG keeps its transparency, and laid over white it is the canvas.
  for (std::size_t i = 0; i < std::size(opacities); ++i) CurrentDocument().layers[i].visible = i == 3 ? 1 : 0;
  RedrawCanvas();
  Answer(Path("alone.png"));
  ExportPng();
  WaitForExport();
  Image png = Load(Path("alone.png"));
  const Image& layer = Pixels(500 + 4);
  for (std::size_t i = 0; i < png.pixels.size(); ++i) {
    ASSERT_EQ(Alpha(png.pixels[i]), 77 * Alpha(layer.pixels[i]) / 255) << i;
  }
  EXPECT_EQ(png.pixels, CanvasSurface().pixels);  // the canvas composite itself
  LayOverWhite(png);
  ComposeOverWhiteReference(canvas);
  for (std::size_t i = 0; i < png.pixels.size(); ++i) {
    ASSERT_EQ(png.pixels[i] & 0xFFFFFFu, canvas.pixels[i] & 0xFFFFFFu) << i;
  }
}

// The JPEG written for each answer is byte for byte the one libjpeg makes at
// ten times the clamped answer.
TEST_F(PictureExportTest, QualityAnswers) {
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) Pixels(501).Row(y)[x] = RGBA(x * 6, y * 8, 100, 255 - x);
  }
  FlattenForExport();
  Image laid = *GetImage(img::kExport);
  FreeImage(img::kExport);
  LayOverWhite(laid);

  const struct {
    const char* answer;
    int quality;
  } cases[] = {{"7", 70}, {"15", 100}, {"-3", 0}, {"abc", 0}, {"", 0}, {"10", 100}, {"0", 0}};
  fake->yesNoAnswer = true;  // each case replaces the last one's file
  for (const auto& c : cases) {
    fake->requests.clear();
    Answer(c.answer);
    Answer(Path("q.jpg"));
    ExportJpeg();
    WaitForExport();
    ASSERT_GE(fake->requests.size(), 2u);
    EXPECT_EQ(fake->requests[0].kind, ModalRequest::Kind::kInput);
    EXPECT_EQ(fake->requests[0].title, "Compression");
    EXPECT_EQ(fake->requests[0].text, "Définir la qualité de l'image (0 à 10)");
    EXPECT_EQ(fake->requests[0].defaultText, "10");
    EXPECT_EQ(fake->requests[1].title, "Enregistrer");
    EXPECT_EQ(fake->requests[1].filter, "Images JPG|*.jpg");
    std::string expected;
    ASSERT_TRUE(EncodeJpeg(laid, c.quality, expected).ok);
    EXPECT_EQ(Contents(Path("q.jpg")), expected) << "answer \"" << c.answer << "\"";
  }
}

TEST_F(PictureExportTest, CancellingThePromptOrTheChooserEndsTheExport) {
  CurrentDocument().modified = true;
  Answer("", false);  // the quality box cancelled
  ExportJpeg();
  WaitForExport();
  EXPECT_EQ(fake->requests.size(), 1u);  // no chooser asked
  Answer("5");
  Answer("", false);  // the chooser cancelled
  ExportJpeg();
  WaitForExport();
  Answer("", false);
  ExportPng();
  WaitForExport();
  Answer("", false);
  ExportLayerPng();
  WaitForExport();
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_TRUE(CurrentDocument().modified);
  EXPECT_FALSE(IsImage(img::kExport));
  EXPECT_TRUE(Messages().empty());
}

// An extension the user typed is kept, even one that does not fit the format, and the command
// alone decides the content. A PNG file has the letters PNG from its second byte on, and a JPEG
// starts with FF D8 FF.
TEST_F(PictureExportTest, ExtensionsAndJpegUnderAPngName) {
  Answer(Path("keep.image"));
  ExportPng();
  WaitForExport();
  EXPECT_EQ(Contents(Path("keep.image")).substr(1, 3), "PNG");
  Answer("5");
  Answer(Path("photo.png"));
  ExportJpeg();
  WaitForExport();
  EXPECT_EQ(Contents(Path("photo.png")).substr(0, 3), "\xFF\xD8\xFF");
  Answer("5");
  Answer(Path("photo"));
  ExportJpeg();
  WaitForExport();
  EXPECT_TRUE(std::filesystem::exists(Path("photo.jpg")));
}

TEST_F(PictureExportTest, SuccessClearsTheModifiedMarkFailureReportsAndKeepsIt) {
  CurrentDocument().modified = true;
  Answer(Path("ok.png"));
  ExportPng();
  WaitForExport();
  EXPECT_FALSE(CurrentDocument().modified);
  EXPECT_TRUE(Messages().empty());

  const std::string missing = Path("no/folder/out.png");
  const std::string readOnly = Path("ro.png");
  WriteBytes(readOnly, "old");
  ::chmod(readOnly.c_str(), 0444);
  fake->yesNoAnswer = true;  // replace it (and fail)
  const auto tries = {std::function<void()>([&] {
                        Answer(missing);
                        ExportPng();
                        WaitForExport();
                      }),
                      std::function<void()>([&] {
                        Answer("8");
                        Answer(readOnly);
                        ExportJpeg();
                        WaitForExport();
                      }),
                      std::function<void()>([&] {
                        Answer(readOnly);
                        ExportLayerPng();
                        WaitForExport();
                      })};
  for (const auto& attempt : tries) {
    CurrentDocument().modified = true;
    fake->requests.clear();
    attempt();
    EXPECT_TRUE(CurrentDocument().modified);
    EXPECT_TRUE(ShowedError(missing) || ShowedError(readOnly));
    EXPECT_FALSE(IsImage(img::kExport));
  }
  EXPECT_EQ(Contents(readOnly), "old");
  EXPECT_FALSE(std::filesystem::exists(Path("no")));
}

}  // namespace
}  // namespace colvaro::testing
