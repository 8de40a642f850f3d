// Importing a picture onto the active layer: it floats in the middle of the
// view and is laid there; every format, clipping, blending by alpha, the
// canvas shown at once, and a picture that cannot be loaded.
#include "io/picture_import.h"

#include <tiffio.h>

#include "app/language.h"
#include "document/canvas_reference.h"
#include "document/document_limits.h"
#include "document/history.h"
#include "document/workspace.h"
#include "io/limit_messages.h"
#include "io_fixture.h"
#include "platform/codecs/png_codec.h"
#include "ui/picture_commands.h"
#include "ui/tools/tool_controller.h"

namespace colvaro::testing {
namespace {

using PictureImportTest = IoTest;

// Also the value the tests expect for a pixel of a 32-bit layer that nothing has been drawn on.
constexpr Color kClear = RGBA(0, 0, 0, 0);

// A solid 32-bit picture. The width is widened before the multiplication, so the pixel count is
// computed in size_t and not in int.
Image Filled(int w, int h, Color c) {
  Image image;
  image.width = w;
  image.height = h;
  image.depth = 32;
  image.pixels.assign(static_cast<std::size_t>(w) * h, c);
  return image;
}

// The import floats centred on the document (the view shows all of it) and
// is laid at once.
void ImportAndLay() {
  // The answer to the file chooser has to be queued before this call. The refusal tests come
  // through here too, so they also check that laying the paste after a failed import leaves the
  // layer alone.
  ImportImage();
  tools::ApplyFloatingPaste();
}

// Compares the canvas surface with a composite built afresh from the layers. Nothing here redraws
// first, so a region the import forgot to refresh shows up as a difference.
void ExpectCanvasShowsTheLayers() {
  Image reference;
  ComposeReference(reference);
  EXPECT_EQ(CanvasSurface().pixels, reference.pixels);
}

TEST_F(PictureImportTest, JpegCoversItsRectangleOpaquely) {
  Image photo = Filled(20, 10, RGBA(30, 120, 220, 255));
  ASSERT_TRUE(SaveJpeg(photo, 90, Path("photo.jpg")).ok);
  Answer(Path("photo.jpg"));
  ImportAndLay();
  ASSERT_EQ(fake->requests.size(), 1u);
  EXPECT_EQ(fake->requests[0].kind, ModalRequest::Kind::kOpenFile);
  EXPECT_EQ(fake->requests[0].title, "Recherche");
  EXPECT_EQ(fake->requests[0].text, "");
  EXPECT_EQ(fake->requests[0].filter, "Fichiers Images|*.jpg;*.jpeg;*.png;*.bmp;*.tga;*.tif;*.tiff");

  const Image& layer = Pixels(501);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      // (40 - 20) / 2 = 10 and (30 - 10) / 2 = 10, so the picture covers columns 10 to 29 and rows
      // 10 to 19.
      if (x >= 10 && x < 30 && y >= 10 && y < 20) {  // centred on the 40 x 30 document
        ASSERT_EQ(Alpha(layer.At(x, y)), 255u) << x << "," << y;
        // JPEG is lossy, so the colour gets a tolerance, while the alpha above must be exact.
        ASSERT_NEAR(int(Blue(layer.At(x, y))), 220, 4);
      } else {
        ASSERT_EQ(layer.At(x, y), kClear) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(ImageWidth(img::kImport), 0);  // the picture as loaded left its scratch image
  EXPECT_TRUE(CurrentDocument().modified);
  ExpectCanvasShowsTheLayers();  // shown at once
}

TEST_F(PictureImportTest, PngAddsOnlyItsNonTransparentPartsBlendedByAlpha) {
  // An opaque blue ground makes each outcome distinct: replaced, mixed, or left as it was.
  for (Color& p : Pixels(501).pixels) p = RGBA(0, 0, 255, 255);
  Image sticker = Filled(10, 10, kClear);
  // Row(y)[x] takes the row first and At(x, y) the column first: this pixel at x 3, y 2 lands at
  // (15 + 3, 10 + 2) = (18, 12). The three marks cover full, half and the smallest non-zero alpha.
  sticker.Row(2)[3] = RGBA(255, 0, 0, 255);
  sticker.Row(4)[5] = RGBA(255, 0, 0, 128);
  sticker.Row(6)[7] = RGBA(0, 255, 0, 1);
  ASSERT_TRUE(SavePng(sticker, Path("sticker.png")).ok);
  Answer(Path("sticker.png"));
  ImportAndLay();
  const Image& layer = Pixels(501);
  // At (15, 10), centred.
  EXPECT_EQ(layer.At(18, 12), RGBA(255, 0, 0, 255));
  EXPECT_EQ(layer.At(20, 14), BlendPixel(RGBA(255, 0, 0, 128), 128, RGBA(0, 0, 255, 255)));
  EXPECT_EQ(layer.At(22, 16), BlendPixel(RGBA(0, 255, 0, 1), 1, RGBA(0, 0, 255, 255)));
  // This corner and the next point lie outside columns 15 to 24 and rows 10 to 19, which the
  // sticker covers.
  EXPECT_EQ(layer.At(0, 0), RGBA(0, 0, 255, 255));
  EXPECT_EQ(layer.At(35, 25), RGBA(0, 0, 255, 255));
  ExpectCanvasShowsTheLayers();
}

TEST_F(PictureImportTest, ALargerPictureIsCutToTheDocument) {
  // 3000 x 3000 onto the full-size 2000 x 2000 document.
  CurrentDocument().width = 2000;
  CurrentDocument().height = 2000;
  // The document's size and the layer's image are set separately, so both must be 2000 x 2000
  // before the import.
  ASSERT_TRUE(MakeImage(*LayerImage(501), 2000, 2000, 32));
  for (Color& p : Pixels(501).pixels) p = kClear;
  Image big = Filled(3000, 3000, RGBA(9, 9, 9, 255));
  // The offset is (2000 - 3000) / 2 = -500, so these two marks land at 1499 and 1500. Laid from
  // its top-left corner instead, the picture would show the first at 1999 and lose the second.
  big.Row(1999)[1999] = RGBA(255, 0, 0, 255);
  big.Row(2000)[2000] = RGBA(0, 255, 0, 255);
  ASSERT_TRUE(SavePng(big, Path("big.png")).ok);
  Answer(Path("big.png"));
  ImportAndLay();
  const Image& layer = Pixels(501);
  EXPECT_EQ(layer.width, 2000);
  EXPECT_EQ(layer.height, 2000);
  // Centred: its (500, 500) at the layer's corner.
  EXPECT_EQ(layer.At(1499, 1499), RGBA(255, 0, 0, 255));
  EXPECT_EQ(layer.At(1500, 1500), RGBA(0, 255, 0, 255));
  EXPECT_EQ(layer.At(0, 0), RGBA(9, 9, 9, 255));
  EXPECT_EQ(layer.At(1999, 1999), RGBA(9, 9, 9, 255));
  ExpectCanvasShowsTheLayers();
}

TEST_F(PictureImportTest, ALockedOrHiddenActiveLayerRefusesItAsAStrokeWould) {
  AddLayer();  // Layer2, active
  CurrentDocument().layers[1].locked = 1;
  CurrentDocument().layers[1].visible = 0;
  ASSERT_TRUE(SavePng(Filled(4, 4, RGBA(1, 2, 3, 255)), Path("p.png")).ok);
  Answer(Path("p.png"));
  ImportAndLay();
  EXPECT_EQ(Messages(), std::vector<std::string>{LookUpText("box_layerError") + "|" + LookUpText("box_noDraw")});
  // The 4 x 4 picture would cover (18, 13) to (21, 16), so this point would change if it were
  // laid. The lower layer is checked as well, since a refused picture must not fall through to it.
  EXPECT_EQ(Pixels(502).At(20, 15), kClear);
  EXPECT_EQ(Pixels(501).At(20, 15), kClear);
  ExpectCanvasShowsTheLayers();
}

TEST_F(PictureImportTest, BmpTgaAndTiffFiles) {
  // A 1 x 1 bitmap holding (1, 2, 3).
  WriteBytes(Path("p.bmp"),
             std::string("BM\x3A\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0", 30) +
                 std::string(24, '\0') + std::string("\x03\x02\x01\0", 4));
  Answer(Path("p.bmp"));
  ImportAndLay();
  // With an odd amount of room left over the pixel lands at 20 and 15, not 19 and 14. BMP stores
  // blue, green, red, hence the bytes 3, 2, 1 for (1, 2, 3).
  EXPECT_EQ(Pixels(501).At(20, 15), RGBA(1, 2, 3, 255));  // centred on the 40 x 30 document

  // A 2 x 1 top-left TGA: (4, 5, 6) opaque and (7, 8, 9) at alpha 0.
  WriteBytes(Path("p.tga"), std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\x02\0\x01\0\x20\x28", 18) +
                                std::string("\x06\x05\x04\xFF\x09\x08\x07\x00", 8));
  Answer(Path("p.tga"));
  ImportAndLay();
  EXPECT_EQ(Pixels(501).At(19, 15), RGBA(4, 5, 6, 255));
  // The three imports share one layer, so this pixel still holds what the bitmap left there; the
  // order of the steps matters.
  EXPECT_EQ(Pixels(501).At(20, 15), RGBA(1, 2, 3, 255));  // transparent: left as it was

  // A 3 x 1 RGB TIFF.
  const std::string tiffPath = Path("p.tiff");
  TIFF* tif = TIFFOpen(tiffPath.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 3);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 1);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  std::uint8_t row[9] = {10, 20, 30, 40, 50, 60, 70, 80, 90};
  TIFFWriteScanline(tif, row, 0, 0);
  // Closing writes out the TIFF directory, so it has to happen before the import opens the file.
  TIFFClose(tif);
  Answer(tiffPath);
  ImportAndLay();
  EXPECT_EQ(Pixels(501).At(19, 15), RGBA(10, 20, 30, 255));
  EXPECT_EQ(Pixels(501).At(21, 15), RGBA(70, 80, 90, 255));
  ExpectCanvasShowsTheLayers();
}

TEST_F(PictureImportTest, APictureThatCannotBeLoadedIsReportedAndChangesNothing) {
  // A faint pixel gives the layer content to lose, so clearing it would be noticed as well as
  // drawing on it.
  Pixels(501).Row(5)[5] = RGBA(1, 1, 1, 1);
  const std::vector<Color> before = Pixels(501).pixels;
  std::string png;
  ASSERT_TRUE(EncodePng(Filled(8, 8, RGBA(200, 0, 0, 255)), png).ok);
  // Half of a valid PNG still starts with the right signature, so the failure has to be caught
  // while decoding.
  WriteBytes(Path("broken.png"), png.substr(0, png.size() / 2));
  WriteBytes(Path("text.jpg"), "not a picture");
  for (const char* name : {"broken.png", "text.jpg", "missing.png"}) {
    // Each name is judged by its own requests, not by an error shown for the one before.
    fake->requests.clear();
    Answer(Path(name));
    ImportAndLay();
    EXPECT_TRUE(ShowedError(Path(name))) << name;
    EXPECT_EQ(Pixels(501).pixels, before) << name;
    EXPECT_FALSE(CurrentDocument().modified);
  }
  // A cancelled chooser must leave the layer untouched too.
  Answer("", false);
  ImportAndLay();
  EXPECT_EQ(Pixels(501).pixels, before);
}

TEST_F(PictureImportTest, APictureWhoseUndoCopyTheMemoryCannotHoldIsRefused) {
  ASSERT_TRUE(SavePng(Filled(20, 10, RGBA(1, 2, 3, 255)), Path("wide.png")).ok);
  // What the picture covers, 20 x 10, is kept while it floats and copied for undo: 1600 bytes.
  const ScopedDocumentLimits limits(0, 1599);
  const std::size_t steps = UndoCount();
  // Cleared here so that the last check can only fail because of the import itself.
  CurrentDocument().modified = false;
  Answer(Path("wide.png"));
  ImportAndLay();
  EXPECT_EQ(Messages(), std::vector<std::string>{"Erreur|" + LimitText({LimitVerdict::kNoMemory, 1600, 1599})});
  EXPECT_TRUE(std::all_of(Pixels(501).pixels.begin(), Pixels(501).pixels.end(), [](Color c) { return c == kClear; }));
  EXPECT_EQ(UndoCount(), steps);
  EXPECT_FALSE(CurrentDocument().modified);
}

}  // namespace
}  // namespace colvaro::testing
