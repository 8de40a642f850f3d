// OpenRaster: the archive as written, the round trip, archives made by hand
// the way other programs write them, and hostile archives.
#include <zip.h>
#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

#include "document/blend_modes.h"
#include "document/canvas_reference.h"
#include "document/history.h"
#include "document/layer_blend.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "io/document_file.h"
#include "io/document_open.h"
#include "io/document_ora.h"
#include "io/ora_read.h"
#include "io/ora_stack.h"
#include "io/ora_write.h"
#include "io/save_job.h"
#include "io/zip_archive.h"
#include "io_fixture.h"
#include "platform/codecs/png_codec.h"
#include "platform/codecs/png_reference.h"
#include "support/layer_places.h"
#include "ui/file_commands.h"
#include "ui/file_jobs.h"

namespace colvaro::testing {
namespace {

using OraTest = IoTest;

// The span borrows the string's storage and copies nothing, so the string must outlive it. The
// callers here pass named strings or table fields that live past the call.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The generator comes in by reference, so successive calls go on drawing from it and give
// different pictures, while the fixed seeds in the tests keep each run the same. About one pixel
// in four gets alpha 0 with its colour bits left in place, which shows up a codec that clears or
// premultiplies hidden colour.
Image RandomImage(int w, int h, std::mt19937& rng) {
  Image image;
  image.width = w;
  image.height = h;
  image.depth = 32;
  image.pixels.resize(static_cast<std::size_t>(w) * h);
  for (Color& c : image.pixels) {
    c = static_cast<Color>(rng());
    if (rng() % 4 == 0) c &= 0x00FFFFFFu;  // transparent pixels keep their colour too
  }
  return image;
}

// Uses EXPECT and not ASSERT because a fatal assertion returns without a value and will not
// compile in a function that returns one. After a failed encode the caller goes on with whatever
// bytes there are, and the test is still marked failed.
std::string Png(const Image& image) {
  std::string bytes;
  EXPECT_TRUE(EncodePng(image, bytes).ok);
  return bytes;
}

// MakeImage sizes the pixels first and the fill then covers whatever it made. The depth matters to
// the encoder: the 24-bit picture below reaches the archive as a PNG without alpha.
Image Solid(int w, int h, Color c, int depth = 32) {
  Image image;
  MakeImage(image, w, h, depth);
  std::fill(image.pixels.begin(), image.pixels.end(), c);
  return image;
}

// An archive from (name, bytes) pairs, each stored or deflated as asked.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries, bool stored = false) {
  ZipWriter zip;
  // The stored flag holds for the whole archive. Finish has to follow the last Add, as it hands
  // over the completed bytes.
  for (const auto& [name, bytes] : entries) EXPECT_TRUE(zip.Add(name, bytes, stored)) << zip.Error();
  std::string out;
  EXPECT_TRUE(zip.Finish(out)) << zip.Error();
  return out;
}

// Neither the body nor the size is checked or escaped here. Callers can therefore ask for a width
// of 0 or 8193, and must escape their own markup when they want well-formed XML.
std::string Stack(int w, int h, const std::string& body) {
  return "<?xml version='1.0' encoding='UTF-8'?>\n<image version=\"0.0.5\" w=\"" + std::to_string(w) + "\" h=\"" +
         std::to_string(h) + "\"><stack>" + body + "</stack></image>";
}

TEST_F(OraTest, RoundTripKeepsEveryLayerBitForBitWithItsAttributes) {
  std::mt19937 rng(12);
  const int w = 37, h = 23;
  std::vector<Image> pixels;
  for (int i = 0; i < 5; ++i) pixels.push_back(RandomImage(w, h, rng));
  Image merged = RandomImage(w, h, rng);
  merged.depth = 24;
  OraWriteInput input;
  input.width = w;
  input.height = h;
  input.merged = &merged;
  const char* names[] = {"Fond", "Layer2", "a & b <\"c\">", "\xC3\xA9t\xC3\xA9", "top"};
  for (int i = 0; i < 5; ++i) {
    OraWriteLayer layer;
    layer.info.name = names[i];
    layer.info.opacity = static_cast<std::uint8_t>(i * 60 + 3);
    layer.info.visible = i != 1;
    layer.info.locked = i == 3;
    layer.info.blendMode = i * 2;  // Normal, Color Burn, Add, Vivid Light, Negatif
    layer.pixels = &pixels[i];
    input.layers.push_back(layer);
  }
  input.selected = 2;
  std::string bytes, error;
  ASSERT_TRUE(EncodeOra(input, bytes, error)) << error;

  // mimetype first, stored, with no extra field: other programs sniff it there.
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("PK\3\4"));
  EXPECT_EQ(bytes[8], 0);  // method: stored
  EXPECT_EQ(bytes.substr(30, 8), "mimetype");
  EXPECT_EQ(bytes[28], 0);  // extra field length
  EXPECT_EQ(bytes.substr(38, 16), "image/openraster");

  ZipReader zip;
  ZipReader::Refusal refusal = ZipReader::Refusal::kNone;
  ASSERT_TRUE(zip.Open(Bytes(bytes), 100, refusal, error)) << error;
  for (const char* entry : {"stack.xml", "mergedimage.png", "Thumbnails/thumbnail.png", "data/layer1.png"}) {
    EXPECT_TRUE(zip.Has(entry)) << entry;
  }
  std::string png;
  ASSERT_EQ(zip.Read("mergedimage.png", 1 << 20, png), ZipReader::Status::kOk);
  Image decoded;
  ASSERT_TRUE(DecodePng(Bytes(png), decoded).ok);
  EXPECT_EQ(decoded.width, w);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) ASSERT_EQ(decoded.At(x, y) & 0xFFFFFFu, merged.At(x, y) & 0xFFFFFFu);
  }

  OraDocument doc;
  ASSERT_TRUE(DecodeOra(Bytes(bytes), doc, error)) << error;
  EXPECT_EQ(doc.width, w);
  EXPECT_EQ(doc.height, h);
  EXPECT_EQ(doc.selected, 2);
  EXPECT_EQ(doc.otherBlendLayers, 0);
  ASSERT_EQ(doc.layers.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const OraLayer& layer = doc.layers[i];
    EXPECT_EQ(layer.info.name, names[i]);
    EXPECT_EQ(layer.info.opacity, i * 60 + 3);
    EXPECT_EQ(layer.info.visible, i != 1);
    EXPECT_EQ(layer.info.locked, i == 3);
    EXPECT_EQ(layer.info.blendMode, i * 2);
    EXPECT_EQ(layer.pixels.pixels, pixels[i].pixels) << "layer " << i;
  }
}

// The opacity="..." texts of a stack.xml, in order.
std::vector<std::string> OpacityTexts(const std::string& xml) {
  std::vector<std::string> texts;
  for (std::size_t at = xml.find("opacity=\""); at != std::string::npos; at = xml.find("opacity=\"", at)) {
    at += 9;
    texts.push_back(xml.substr(at, xml.find('"', at) - at));
  }
  return texts;
}

// Every level comes back from this reader and from any other: one that rounds
// x * 255, one that truncates it, parsing x as a double or a float.
// A layer like a painting's: soft round strokes of varied colour over
// transparency, the rest empty.
Image SoftStrokes(int w, int h, std::mt19937& rng) {
  Image image = Solid(w, h, RGBA(0, 0, 0, 0));
  for (int stroke = 0; stroke < 40; ++stroke) {
    const int cx = static_cast<int>(rng() % w), cy = static_cast<int>(rng() % h), r = 6 + static_cast<int>(rng() % 40);
    const Color c = RGBA(rng() % 256, rng() % 256, rng() % 256, 0);
    for (int y = std::max(0, cy - r); y < std::min(h, cy + r); ++y) {
      for (int x = std::max(0, cx - r); x < std::min(w, cx + r); ++x) {
        const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (d2 < r * r) image.Row(y)[x] = c | RGBA(0, 0, 0, 200 * (r * r - d2) / (r * r));
      }
    }
  }
  return image;
}

// Every PNG of a saved document is as small as libpng's own level 9 makes it
// (within 5 %); the recovery copy's faster level reads back the same.
TEST_F(OraTest, SavedLayersAreAsSmallAsLibpngsAndEveryLevelReadsBackBitForBit) {
  std::mt19937 rng(5);
  const int w = 500, h = 400;
  std::vector<Image> pixels;
  for (int i = 0; i < 3; ++i) pixels.push_back(SoftStrokes(w, h, rng));
  Image merged = pixels[0];
  for (Color& c : merged.pixels) c |= RGBA(0, 0, 0, 255);
  OraWriteInput input;
  input.width = w;
  input.height = h;
  input.merged = &merged;
  for (const Image& layer : pixels) {
    OraWriteLayer out;
    out.info.name = "layer";
    out.pixels = &layer;
    input.layers.push_back(std::move(out));
  }
  struct Case {
    int level;
    double atMost;  // the layers' PNGs against libpng level 9 (0: no bound)
  };
  for (const Case& c : {Case{kOraPngLevel, 1.05}, Case{kRecoveryPngLevel, 0}, Case{1, 0}}) {
    SCOPED_TRACE(c.level);
    input.pngLevel = c.level;
    std::string archive, error;
    ASSERT_TRUE(EncodeOra(input, archive, error)) << error;
    ZipReader zip;
    ZipReader::Refusal why{};
    std::string detail;
    ASSERT_TRUE(zip.Open(Bytes(archive), 100, why, detail)) << detail;
    std::size_t written = 0, libpng = 0;
    for (std::size_t i = 0; i <= pixels.size(); ++i) {
      const Image& expected = i < pixels.size() ? pixels[i] : merged;
      const std::string name = i < pixels.size() ? "data/layer" + std::to_string(i + 1) + ".png" : "mergedimage.png";
      std::string png;
      ASSERT_EQ(zip.Read(name, 1 << 26, png), ZipReader::Status::kOk) << name;
      Image back;
      ASSERT_TRUE(DecodePng(Bytes(png), back).ok) << name;
      EXPECT_EQ(back.pixels, expected.pixels) << name;
      std::string reference;
      ASSERT_TRUE(EncodePngReference(expected, reference).ok);
      written += png.size();
      libpng += reference.size();
    }
    if (c.atMost > 0) {
      EXPECT_LE(static_cast<double>(written), c.atMost * static_cast<double>(libpng));
    }
    OraDocument doc;
    ASSERT_TRUE(DecodeOra(Bytes(archive), doc, error)) << error;
    ASSERT_EQ(doc.layers.size(), pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(doc.layers[i].pixels.pixels, pixels[i].pixels);
  }
}

TEST_F(OraTest, EveryOpacityComesBackExactlyWhicheverWayItIsRead) {
  Image pixels = Solid(1, 1, 0);
  OraWriteInput input{1, 1, {}, -1, &pixels, {}, {}};
  for (int o = 0; o < 256; ++o) {
    OraWriteLayer layer;
    layer.info.opacity = static_cast<std::uint8_t>(o);
    layer.pixels = &pixels;
    input.layers.push_back(layer);
  }
  const std::string xml = StackXmlText(input, std::vector<std::string>(256, "a.png"));
  const std::vector<std::string> texts = OpacityTexts(xml);
  ASSERT_EQ(texts.size(), 256u);
  for (int o = 0; o < 256; ++o) {
    const std::string& text = texts[255 - o];  // the top layer first
    double d = -1;
    float f = -1;
    std::from_chars(text.data(), text.data() + text.size(), d);
    std::from_chars(text.data(), text.data() + text.size(), f);
    EXPECT_EQ(std::floor(d * 255.0), o) << text;
    EXPECT_EQ(std::lround(d * 255.0), o) << text;
    EXPECT_EQ(std::floor(f * 255.0f), o) << text;
    EXPECT_EQ(std::lround(f * 255.0f), o) << text;
    EXPECT_EQ(static_cast<int>(static_cast<double>(f) * 255.0), o) << text;
    EXPECT_LE(text.size(), 7u) << text;  // and no longer than the six decimals of before
  }
  OraStack stack;
  std::string error;
  ASSERT_TRUE(ParseStackXml(xml, 256, stack, error)) << error;
  for (int o = 0; o < 256; ++o) EXPECT_EQ(stack.entries[255 - o].info.opacity, o);

  // Files written before: every level with six decimals, rounded to nearest.
  std::string old;
  for (int o = 0; o < 256; ++o) {
    char text[16];
    std::snprintf(text, sizeof text, "%.6f", o / 255.0);
    old += std::string("<layer src=\"a.png\" opacity=\"") + text + "\"/>";
  }
  ASSERT_TRUE(ParseStackXml(Stack(1, 1, old), 256, stack, error)) << error;
  for (int o = 0; o < 256; ++o) EXPECT_EQ(stack.entries[o].info.opacity, o);

  // And through a whole archive.
  input.layers.resize(kMaxOraLayers);
  std::string bytes;
  ASSERT_TRUE(EncodeOra(input, bytes, error)) << error;
  OraDocument doc;
  ASSERT_TRUE(DecodeOra(Bytes(bytes), doc, error)) << error;
  for (int o = 0; o < kMaxOraLayers; ++o) EXPECT_EQ(doc.layers[o].info.opacity, o);
}

// The longer side is brought down to 256 and the other follows: 1000 x 3000 gives 1000 * 256 /
// 3000 = 85.3, cut to 85. A picture that already fits keeps its size, as 40 x 30 does, and a side
// that would round to nothing stays at 1, as for 8192 x 1.
TEST_F(OraTest, ThumbnailKeepsTheShapeWithinTwoHundredFiftySix) {
  const struct {
    int w, h, tw, th;
  } cases[] = {{40, 30, 40, 30}, {2000, 1000, 256, 128}, {1000, 3000, 85, 256}, {8192, 1, 256, 1}};
  for (const auto& c : cases) {
    int tw = 0, th = 0;
    OraThumbnailSize(c.w, c.h, tw, th);
    EXPECT_EQ(tw, c.tw) << c.w << "x" << c.h;
    EXPECT_EQ(th, c.th) << c.w << "x" << c.h;
  }
}

TEST_F(OraTest, SaveWritesTheDescriptionAndThePicturesBesideItAndOpenBringsThemBack) {
  AddLayer();
  AddLayer();
  std::mt19937 rng(3);
  Pixels(501) = RandomImage(40, 30, rng);
  Pixels(503) = RandomImage(40, 30, rng);
  const std::vector<Color> first = Pixels(501).pixels, third = Pixels(503).pixels;
  CurrentDocument().layers[1].visible = 0;
  CurrentDocument().layers[1].locked = 1;
  CurrentDocument().layers[1].opacity = 128;
  CurrentDocument().layers[2].blendMode = 7;  // Overlay
  SetActivePlace(502);
  const std::string description = DocumentFileText();
  CurrentDocument().modified = true;

  Answer(Path("portrait"));
  SaveDocument();
  WaitForSave();
  EXPECT_EQ(Contents(Path("portrait.cvd")), description);  // the description is as it always was
  ASSERT_TRUE(std::filesystem::exists(Path("portrait.ora")));
  EXPECT_FALSE(CurrentDocument().modified);
  EXPECT_EQ(fake->WindowTitle(win::kMain), "Colvaro 0.156 - [portrait.cvd]");

  // Another document in between: one small layer.
  OraDocument other;
  other.width = 5;
  other.height = 6;
  other.layers.emplace_back();
  other.layers[0].info.name = "x";
  other.layers[0].pixels = Solid(5, 6, RGBA(1, 2, 3, 4));
  ReplaceDocument(std::move(other));
  SetDocumentName("other");  // without a file: portrait's is open no more
  EXPECT_EQ(CurrentDocument().width, 5);
  ASSERT_EQ(CurrentDocument().layers.size(), 1u);

  fake->requests.clear();
  Answer(Path("portrait.cvd"));
  OpenDocument();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(CurrentDocument().width, 40);
  EXPECT_EQ(CurrentDocument().height, 30);
  ASSERT_EQ(CurrentDocument().layers.size(), 3u);
  EXPECT_EQ(Pixels(501).pixels, first);
  EXPECT_EQ(Pixels(503).pixels, third);
  const Layer& middle = CurrentDocument().layers[1];
  EXPECT_EQ(middle.name, "Layer2");
  EXPECT_EQ(middle.visible, 0);
  EXPECT_EQ(middle.locked, 1);
  EXPECT_EQ(middle.opacity, 128);
  EXPECT_EQ(CurrentDocument().layers[2].blendMode, 7);
  EXPECT_EQ(ActivePlace(), 502);
  EXPECT_EQ(DocumentFileText(), description);  // numbers, positions and rows as a document of three layers
  EXPECT_EQ(fake->WindowTitle(win::kMain), "Colvaro 0.156 - [portrait.ora]");
  EXPECT_FALSE(CurrentDocument().modified);
  Image canvas;
  ComposeReference(canvas);
  EXPECT_EQ(CanvasSurface().pixels, canvas.pixels);
  ASSERT_FALSE(fake->canvasRepaints.empty());  // and the screen shows it
  EXPECT_EQ(fake->canvasRepaints.back(), (Rect{0, 0, 40, 30}));
}

TEST_F(OraTest, AnOraNameIsWrittenAsOpenRasterAloneAndSaveAsDefaultsToIt) {
  Answer(Path("only.ora"));
  SaveDocument();
  WaitForSave();
  EXPECT_TRUE(std::filesystem::exists(Path("only.ora")));
  EXPECT_FALSE(std::filesystem::exists(Path("only.cvd")));
  EXPECT_EQ(CurrentDocument().name, "only.ora");

  fake->requests.clear();
  Answer(Path("picture"));
  SaveDocumentAs();
  WaitForSave();
  ASSERT_FALSE(fake->requests.empty());
  EXPECT_EQ(fake->requests[0].title, "Sauvegarder");
  EXPECT_EQ(fake->requests[0].filter, "OpenRaster (.ora)|*.ora|Colvaro (.cvd)|*.cvd");
  EXPECT_TRUE(std::filesystem::exists(Path("picture.ora")));
  EXPECT_EQ(CurrentDocument().name, "picture.ora");

  Answer(Path("both.cvd"));
  SaveDocumentAs();
  WaitForSave();
  EXPECT_TRUE(std::filesystem::exists(Path("both.cvd")));
  EXPECT_TRUE(std::filesystem::exists(Path("both.ora")));
}

// Open asks nothing: the document with unsaved changes stays open beside the
// one opened, and a file open already is shown rather than opened twice.
TEST_F(OraTest, OpeningKeepsTheOpenDocumentsAndShowsAFileOpenAlready) {
  Answer(Path("a.ora"));
  SaveDocument();
  WaitForSave();
  const std::size_t a = CurrentDocumentIndex();
  AddDocument();
  SetDocumentName("b");
  AddLayer();
  AddLayer();
  CurrentDocument().modified = true;
  const std::size_t b = CurrentDocumentIndex();
  const std::size_t count = DocumentCount();

  const struct {
    const char* what;
    std::string answer;
    std::size_t current;
  } cases[] = {
      {"the file of the first document", Path("a.ora"), a},
      {"the same file by another path", (std::filesystem::path(Path("")) / "." / "a.ora").string(), a},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeCurrent(b);
    fake->requests.clear();
    Answer(c.answer);
    OpenDocument();
    ASSERT_EQ(fake->requests.size(), 1u);  // the chooser alone
    EXPECT_EQ(CurrentDocumentIndex(), c.current);
    EXPECT_EQ(DocumentCount(), count);
    EXPECT_EQ(DocumentAt(b).layers.size(), 2u);
    EXPECT_TRUE(DocumentAt(b).modified);
  }

  // A file not open yet: a document after the others, current; b as it was.
  std::string error;
  MakeCurrent(b);
  ASSERT_TRUE(WriteDocumentOra(Path("c.ora"), error)) << error;
  CurrentDocument().path.clear();
  Answer(Path("c.ora"));
  OpenDocument();
  EXPECT_EQ(DocumentCount(), count + 1);
  EXPECT_EQ(CurrentDocumentIndex(), count);
  EXPECT_EQ(CurrentDocument().name, "c.ora");
  EXPECT_EQ(CurrentDocument().layers.size(), 2u);
  EXPECT_FALSE(CurrentDocument().modified);
  EXPECT_TRUE(DocumentAt(b).modified);
}

// Archives as the draft describes them and other programs write them.
TEST_F(OraTest, HandMadeArchivesOpen) {
  const Image red = Solid(4, 3, RGBA(255, 0, 0, 255));
  const Image blue = Solid(2, 2, RGBA(0, 0, 255, 128));
  const Image opaqueGreen = Solid(3, 3, RGB(0, 255, 0), 24);
  // Offsets (one past the edges, cut), a nested stack in order, no thumbnail or
  // merged picture, a mimetype with a line end, extra entries, a 24-bit PNG,
  // deflated PNG entries, opacities as other programs write them.
  const std::string stack =
      Stack(6, 5,
            "<layer name=\"top\" src=\"data/b.png\" x=\"-1\" y=\"4\" opacity=\"0.5\" selected=\"true\"/>"
            "<stack name=\"group\"><layer name=\"inner\" src=\"data/g.png\" x=\"5\" y=\"0\" visibility=\"hidden\" "
            "edit-locked=\"true\" composite-op=\"svg:multiply\"/></stack>"
            "<text>ignored</text>"
            "<layer name=\"bottom\" src=\"data/r.png\" x=\"1\" y=\"1\" opacity=\"1.0\" "
            "composite-op=\"krita:grain_extract\"/>");
  const std::string archive = Zip({{"mimetype", "image/openraster\n"},
                                   {"stack.xml", stack},
                                   {"data/r.png", Png(red)},
                                   {"data/b.png", Png(blue)},
                                   {"data/g.png", Png(opaqueGreen)},
                                   {"extra/notes.txt", "hello"},
                                   {"data/", ""}});
  OraDocument doc;
  std::string error;
  ASSERT_TRUE(DecodeOra(Bytes(archive), doc, error)) << error;
  EXPECT_EQ(doc.width, 6);
  EXPECT_EQ(doc.height, 5);
  ASSERT_EQ(doc.layers.size(), 4u);
  EXPECT_EQ(doc.layers[0].info.name, "bottom");
  EXPECT_EQ(doc.layers[1].info.name, "inner");
  EXPECT_EQ(doc.layers[2].info.name, "group");
  EXPECT_EQ(doc.layers[3].info.name, "top");
  EXPECT_EQ(doc.layers[2].info.kind, LayerKind::kGroup);
  EXPECT_EQ(doc.layers[1].info.parent, 2);
  EXPECT_EQ(doc.selected, 3);
  // Multiply is one of the program's modes, no composite-op is normal; grain
  // extract is none of them and opens as normal.
  EXPECT_EQ(doc.layers[1].info.blendMode, 1);
  EXPECT_EQ(doc.layers[3].info.blendMode, 0);
  EXPECT_EQ(doc.layers[0].info.blendMode, 0);
  EXPECT_EQ(doc.otherBlendLayers, 1);
  EXPECT_EQ(doc.layers[3].info.opacity, 128);
  EXPECT_FALSE(doc.layers[1].info.visible);
  EXPECT_TRUE(doc.layers[1].info.locked);
  EXPECT_TRUE(doc.layers[0].info.visible);

  const Image& bottom = doc.layers[0].pixels;
  EXPECT_EQ(bottom.At(0, 0), 0u);
  EXPECT_EQ(bottom.At(1, 1), RGBA(255, 0, 0, 255));
  EXPECT_EQ(bottom.At(4, 3), RGBA(255, 0, 0, 255));
  EXPECT_EQ(bottom.At(5, 3), 0u);
  const Image& inner = doc.layers[1].pixels;
  EXPECT_EQ(inner.At(5, 2), RGBA(0, 255, 0, 255));  // opaque: the PNG has no alpha
  EXPECT_EQ(inner.At(4, 2), 0u);
  const Image& top = doc.layers[3].pixels;
  EXPECT_EQ(top.At(0, 4), RGBA(0, 0, 255, 128));
  EXPECT_EQ(top.At(1, 4), 0u);
  EXPECT_EQ(top.At(0, 3), 0u);

  // Through the command: the note about the blend mode, once.
  WriteBytes(Path("other.ora"), archive);
  ASSERT_TRUE(OpenDocumentFile(Path("other.ora")));
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("mode normal"), std::string::npos);
  EXPECT_EQ(ActivePlace(), 504);
  EXPECT_EQ(CurrentDocument().width, 6);

  // Stored entries, no mimetype at all, no selection: the top layer is active.
  const std::string plain =
      Zip({{"stack.xml", Stack(4, 3, "<layer src=\"r.png\"/><layer src=\"r.png\"/>")}, {"r.png", Png(red)}}, true);
  ASSERT_TRUE(DecodeOra(Bytes(plain), doc, error)) << error;
  EXPECT_EQ(doc.layers.size(), 2u);
  EXPECT_EQ(doc.selected, -1);
  WriteBytes(Path("plain.ora"), plain);
  ASSERT_TRUE(OpenDocumentFile(Path("plain.ora")));
  EXPECT_EQ(ActivePlace(), 502);
  EXPECT_EQ(CurrentDocument().layers[0].name, "Layer1");  // a layer without a name gets one
}

// Whole numbers as writers put them are read whole; anything else is refused
// with the attribute named, rather than read up to its first stray character.
TEST_F(OraTest, NumbersInStackXmlAreReadWholeOrRefused) {
  LoadShippedLanguage("eng");  // the reasons in the English interface
  const struct {
    const char* image;  // attributes of <image>
    const char* layer;  // attributes of its one <layer>
    int w, h, x, y;     // what is read, when it is read
    const char* refusal;
  } cases[] = {
      {"w=\"6\" h=\"5\"", "x=\"-3\" y=\"+2\"", 6, 5, -3, 2, nullptr},
      {"w=\" 6.0 \" h=\"5.00\"", "x=\"\n12\" y=\"0.0\"", 6, 5, 12, 0, nullptr},
      {"w=\"6\" h=\"5\"", "x=\"-1073741824\" y=\"1073741824\"", 6, 5, -(1 << 30), 1 << 30, nullptr},
      {"w=\"6\" h=\"5\"", "", 6, 5, 0, 0, nullptr},
      {"w=\"6\" h=\"1e3\"", "", 0, 0, 0, 0, "h=\"1e3\" of <image> is not a whole number"},
      {"w=\"6\" h=\"5\"", "x=\"1e10\"", 0, 0, 0, 0, "x=\"1e10\" of <layer> is not a whole number"},
      {"w=\"6\" h=\"5\"", "y=\"12.5\"", 0, 0, 0, 0, "y=\"12.5\" of <layer> is not a whole number"},
      {"w=\"abc\" h=\"5\"", "", 0, 0, 0, 0, "w=\"abc\" of <image> is not a whole number"},
      {"w=\"\" h=\"5\"", "", 0, 0, 0, 0, "w=\"\" of <image> is not a whole number"},
      {"w=\"6\" h=\"5\"", "x=\"+-4\"", 0, 0, 0, 0, "x=\"+-4\" of <layer> is not a whole number"},
      {"w=\"6\" h=\"5\"", "x=\"0x10\"", 0, 0, 0, 0, "x=\"0x10\" of <layer> is not a whole number"},
      {"w=\"6\" h=\"5\"", "x=\"12.\"", 0, 0, 0, 0, "x=\"12.\" of <layer> is not a whole number"},
      {"w=\"-6\" h=\"5\"", "", 0, 0, 0, 0, "w=\"-6\" of <image> is out of range"},
      {"w=\"10000000000\" h=\"5\"", "", 0, 0, 0, 0, "w=\"10000000000\" of <image> is out of range"},
      {"w=\"6\" h=\"5\"", "x=\"1073741825\"", 0, 0, 0, 0, "x=\"1073741825\" of <layer> is out of range"},
      {"w=\"6\" h=\"5\"", "y=\"-99999999999999999999999\"", 0, 0, 0, 0,
       "y=\"-99999999999999999999999\" of <layer> is out of range"},
  };
  for (const auto& c : cases) {
    const std::string xml =
        std::string("<image ") + c.image + "><stack><layer src=\"a.png\" " + c.layer + "/></stack></image>";
    OraStack stack;
    std::string error;
    const bool read = ParseStackXml(xml, 10, stack, error);
    if (c.refusal == nullptr) {
      ASSERT_TRUE(read) << xml << ": " << error;
      EXPECT_EQ(stack.width, c.w) << xml;
      EXPECT_EQ(stack.height, c.h) << xml;
      ASSERT_EQ(stack.entries.size(), 1u) << xml;
      EXPECT_EQ(stack.entries[0].x, c.x) << xml;
      EXPECT_EQ(stack.entries[0].y, c.y) << xml;
    } else {
      EXPECT_FALSE(read) << xml;
      EXPECT_EQ(error, std::string("in stack.xml, ") + c.refusal) << xml;
    }
  }
  // A long value is quoted in part.
  OraStack stack;
  std::string error;
  EXPECT_FALSE(ParseStackXml("<image w=\"" + std::string(5000, '7') + "x\"/>", 10, stack, error));
  EXPECT_EQ(error, "in stack.xml, w=\"" + std::string(40, '7') + "...\" of <image> is not a whole number");

  // Through the open command: the box names the attribute.
  const std::string png = Png(Solid(2, 2, RGBA(9, 9, 9, 9)));
  WriteBytes(
      Path("h.ora"),
      Zip({{"stack.xml", "<image w=\"2\" h=\"1e3\"><stack><layer src=\"a.png\"/></stack></image>"}, {"a.png", png}}));
  EXPECT_FALSE(OpenDocumentFile(Path("h.ora")));
  EXPECT_TRUE(ShowedError("h=\"1e3\" of <image> is not a whole number"));
  EXPECT_EQ(CurrentDocument().width, 40);
}

// stack.xml in another encoding than UTF-8, as its declaration says.
TEST_F(OraTest, StackXmlInTheEncodingItDeclares) {
  const std::string latin1 =
      "<?xml version='1.0' encoding='ISO-8859-1'?>\n<image w=\"2\" h=\"2\"><stack>"
      "<layer name=\"\xE9t\xE9\" src=\"a.png\"/></stack></image>";
  OraStack stack;
  std::string error;
  ASSERT_TRUE(ParseStackXml(latin1, 10, stack, error)) << error;
  ASSERT_EQ(stack.entries.size(), 1u);
  EXPECT_EQ(stack.entries[0].info.name, "\xC3\xA9t\xC3\xA9");  // held as UTF-8

  const std::string utf8 =
      "<?xml version='1.0'?><image w=\"2\" h=\"2\"><stack><layer name=\"\xC3\xA9\"/></stack></image>";
  ASSERT_TRUE(ParseStackXml(utf8, 10, stack, error)) << error;
  EXPECT_EQ(stack.entries[0].info.name, "\xC3\xA9");  // no declaration: UTF-8
}

// The present document as an archive.
std::string EncodedDocument() {
  std::string bytes, error;
  EXPECT_TRUE(EncodeOra(CurrentDocumentForOra(), bytes, error)) << error;
  return bytes;
}

// The stack.xml of an archive.
OraStack StackOf(const std::string& archive) {
  ZipReader zip;
  std::string error, text;
  ZipReader::Refusal refusal = ZipReader::Refusal::kNone;
  EXPECT_TRUE(zip.Open(Bytes(archive), 100, refusal, error)) << error;
  EXPECT_EQ(zip.Read("stack.xml", 1 << 20, text), ZipReader::Status::kOk);
  OraStack stack;
  EXPECT_TRUE(ParseStackXml(text, 100, stack, error)) << error;
  return stack;
}

// The blend modes of the svg: list as other programs write them open as the
// program's modes, and each mode is written back under the same name.
TEST_F(OraTest, EverySvgBlendModeOpensAsItsModeAndIsWrittenBackUnderItsName) {
  const struct {
    const char* op;
    int mode;
  } cases[] = {
      {"svg:src-over", kBlendNormal},
      {"svg:multiply", kBlendMultiply},
      {"svg:screen", kBlendScreen},
      {"svg:overlay", kBlendOverlay},
      {"svg:darken", kBlendDarken},
      {"svg:lighten", kBlendLighten},
      {"svg:color-dodge", kBlendColorDodge},
      {"svg:color-burn", kBlendColorBurn},
      {"svg:hard-light", kBlendHardLight},
      {"svg:soft-light", kBlendSoftLight},
      {"svg:difference", kBlendNegatif},
      {"svg:color", kBlendColor},
      {"svg:luminosity", kBlendLuminosity},
      {"svg:hue", kBlendHue},
      {"svg:saturation", kBlendSaturation},
      {"svg:plus", kBlendAdd},
      {"svg:src-in", kBlendSrcIn},
      {"svg:src-out", kBlendSrcOut},
      {"svg:src-atop", kBlendSrcAtop},
      {"svg:dst-over", kBlendDstOver},
      {"svg:dst-in", kBlendDstIn},
      {"svg:dst-out", kBlendDstOut},
      {"svg:dst-atop", kBlendDstAtop},
      {"svg:xor", kBlendXor},
      {"svg:clear", kBlendClear},
      {"svg:src", kBlendSrc},
      {"svg:dst", kBlendDst},
  };
  const int n = static_cast<int>(std::size(cases));
  std::string body;  // the first layer of stack.xml is the top one
  for (int i = n - 1; i >= 0; --i) body += std::string("<layer src=\"a.png\" composite-op=\"") + cases[i].op + "\"/>";
  const std::string png = Png(Solid(2, 2, RGBA(10, 20, 30, 200)));
  OraDocument doc;
  std::string error;
  ASSERT_TRUE(DecodeOra(Bytes(Zip({{"stack.xml", Stack(2, 2, body)}, {"a.png", png}})), doc, error)) << error;
  ASSERT_EQ(static_cast<int>(doc.layers.size()), n);
  EXPECT_EQ(doc.otherBlendLayers, 0);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(doc.layers[i].info.blendMode, cases[i].mode) << cases[i].op;
    EXPECT_EQ(doc.layers[i].info.otherCompositeOp, "") << cases[i].op;
  }

  // Every mode of the menu, written and read back.
  const Image pixels = Solid(2, 2, RGBA(1, 2, 3, 4));
  OraWriteInput input;
  input.width = input.height = 2;
  input.merged = &pixels;
  for (int mode = 0; mode < kBlendModeCount; ++mode) {
    OraWriteLayer layer;
    layer.info.blendMode = mode;
    layer.pixels = &pixels;
    input.layers.push_back(layer);
  }
  std::string bytes;
  ASSERT_TRUE(EncodeOra(input, bytes, error)) << error;
  const OraStack stack = StackOf(bytes);
  ASSERT_EQ(static_cast<int>(stack.entries.size()), kBlendModeCount);
  ASSERT_TRUE(DecodeOra(Bytes(bytes), doc, error)) << error;
  for (int mode = 0; mode < kBlendModeCount; ++mode) {
    EXPECT_EQ(stack.entries[kBlendModeCount - 1 - mode].compositeOp, BlendModeCompositeOp(mode));
    EXPECT_EQ(doc.layers[mode].info.blendMode, mode) << BlendModeName(mode);
  }
  for (const auto& c : cases) EXPECT_STREQ(BlendModeCompositeOp(c.mode), c.op);
}

// Blend modes the program does not have and attributes it does not read, as
// other programs write them: kept through opening, the layer operations and
// their undo, and saving, and written back as they came.
TEST_F(OraTest, WhatTheProgramDoesNotReadIsWrittenBackAsItCame) {
  const std::string png = Png(Solid(4, 3, RGBA(200, 100, 50, 255)));
  const std::string tagged = "a & <b> \"q\"\ttab\nline \xC3\xA9";
  const std::string xml =
      "<?xml version='1.0' encoding='UTF-8'?>\n"
      "<image version=\"0.0.3\" w=\"4\" h=\"3\" xres=\"300\" yres=\"300\" xmlns:my=\"urn:my\">"
      "<stack name=\"root\" isolation=\"isolate\">"
      "<layer name=\"soft\" src=\"a.png\" composite-op=\"krita:grain_merge\" "
      "my:tag=\"a &amp; &lt;b&gt; &quot;q&quot;&#9;tab&#10;line \xC3\xA9\" opacity=\"0.5\"/>"
      "<layer name=\"hard\" src=\"a.png\" composite-op=\"krita:grain_extract\"/>"
      "<layer name=\"plain\" src=\"a.png\" alpha-locked=\"true\" selected=\"true\"/>"
      "</stack></image>";
  WriteBytes(Path("other.ora"), Zip({{"stack.xml", xml}, {"a.png", png}}));
  ASSERT_TRUE(OpenDocumentFile(Path("other.ora")));
  ASSERT_EQ(CurrentDocument().layers.size(), 3u);
  const OraAttributes tag = {{"my:tag", tagged}};
  const OraAttributes alphaLocked = {{"alpha-locked", "true"}};
  const auto expectKept = [&](const Layer& layer, const char* name, const char* op, const OraAttributes& others) {
    EXPECT_EQ(layer.name, name);
    EXPECT_EQ(layer.blendMode, kBlendNormal) << name;  // drawn as Normal meanwhile
    EXPECT_EQ(layer.otherCompositeOp, op) << name;
    EXPECT_EQ(layer.otherAttributes, others) << name;
  };
  expectKept(CurrentDocument().layers[0], "plain", "", alphaLocked);
  expectKept(CurrentDocument().layers[1], "hard", "krita:grain_extract", {});
  expectKept(CurrentDocument().layers[2], "soft", "krita:grain_merge", tag);
  Image canvas;
  ComposeReference(canvas);
  EXPECT_EQ(CanvasSurface().pixels, canvas.pixels);

  // Saved: the same texts, read back exactly.
  const auto expectWritten = [&](const std::string& path) {
    const std::string archive = Contents(path);
    const OraStack stack = StackOf(archive);
    ASSERT_EQ(stack.entries.size(), 3u);
    EXPECT_EQ(stack.entries[0].compositeOp, "krita:grain_merge");
    EXPECT_EQ(stack.entries[0].info.otherAttributes, tag);
    EXPECT_EQ(stack.entries[1].compositeOp, "krita:grain_extract");
    EXPECT_EQ(stack.entries[2].compositeOp, "svg:src-over");
    EXPECT_EQ(stack.entries[2].info.otherAttributes, alphaLocked);
    EXPECT_EQ(stack.imageAttributes, (OraAttributes{{"xres", "300"}, {"yres", "300"}, {"xmlns:my", "urn:my"}}));
    EXPECT_EQ(stack.stackAttributes, (OraAttributes{{"name", "root"}, {"isolation", "isolate"}}));
  };
  Answer(Path("back.ora"));
  SaveDocumentAs();
  WaitForSave();
  expectWritten(Path("back.ora"));
  // And once more through the program's own file, as a recovery copy is read back.
  ASSERT_TRUE(OpenDocumentFile(Path("back.ora")));
  Answer(Path("again.ora"));
  SaveDocumentAs();
  WaitForSave();
  expectWritten(Path("again.ora"));
  const OraWriteInput input = CurrentDocumentForOra();  // what the recovery copy writes
  EXPECT_EQ(input.layers[2].info.otherCompositeOp, "krita:grain_merge");
  EXPECT_EQ(input.layers[2].info.otherAttributes, tag);
  EXPECT_EQ(input.stackAttributes.size(), 2u);

  // Moving a layer moves what it kept; undo and redo follow.
  SetActivePlace(503);  // soft, the top
  MoveLayer(+1);
  expectKept(CurrentDocument().layers[1], "soft", "krita:grain_merge", tag);
  expectKept(CurrentDocument().layers[2], "hard", "krita:grain_extract", {});
  ASSERT_TRUE(UndoStep());
  expectKept(CurrentDocument().layers[2], "soft", "krita:grain_merge", tag);
  ASSERT_TRUE(RedoStep());
  expectKept(CurrentDocument().layers[1], "soft", "krita:grain_merge", tag);
  // Deleting the layer below it moves it down with what it kept.
  SetActivePlace(501);
  ASSERT_TRUE(DeleteLayer());
  expectKept(CurrentDocument().layers[0], "soft", "krita:grain_merge", tag);
  expectKept(CurrentDocument().layers[1], "hard", "krita:grain_extract", {});
  ASSERT_TRUE(UndoStep());
  expectKept(CurrentDocument().layers[0], "plain", "", alphaLocked);

  // A mode chosen replaces the kept one, Normal too, as one undo step.
  SetActivePlace(502);
  ASSERT_TRUE(SetActiveLayerBlendMode(kBlendNormal));
  EXPECT_EQ(CurrentDocument().layers[1].otherCompositeOp, "");
  EXPECT_EQ(StackOf(EncodedDocument()).entries[1].compositeOp, "svg:src-over");
  ASSERT_TRUE(UndoStep());
  expectKept(CurrentDocument().layers[1], "soft", "krita:grain_merge", tag);
  ASSERT_TRUE(SetActiveLayerBlendMode(kBlendMultiply));
  EXPECT_EQ(StackOf(EncodedDocument()).entries[1].compositeOp, "svg:multiply");
  EXPECT_EQ(StackOf(EncodedDocument()).entries[1].info.otherAttributes, tag);  // the rest stays

  // A new document keeps nothing of the old.
  OraDocument fresh;
  fresh.width = 2;
  fresh.height = 2;
  ReplaceDocument(std::move(fresh));
  const OraStack blank = StackOf(EncodedDocument());
  EXPECT_TRUE(blank.imageAttributes.empty());
  EXPECT_TRUE(blank.stackAttributes.empty());
}

// An entry of `size` bytes made as libzip deflates it: `start`, then zeros.
struct ZeroEntry {
  std::string start;
  std::uint64_t size = 0;
  std::uint64_t at = 0;
  zip_error_t error{};

  static zip_int64_t Call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* e = static_cast<ZeroEntry*>(state);
    switch (command) {
      case ZIP_SOURCE_OPEN:
        e->at = 0;
        return 0;
      case ZIP_SOURCE_READ: {
        const std::uint64_t n = std::min<std::uint64_t>(length, e->size - e->at);
        auto* out = static_cast<char*>(data);
        std::memset(out, 0, n);
        for (std::uint64_t k = e->at; k < e->start.size() && k < e->at + n; ++k) out[k - e->at] = e->start[k];
        e->at += n;
        return static_cast<zip_int64_t>(n);
      }
      case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = e->size;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&e->error, data, length);
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
      case ZIP_SOURCE_CLOSE:
      case ZIP_SOURCE_FREE:
        return 0;
      default:
        zip_error_set(&e->error, ZIP_ER_INVAL, 0);
        return -1;
    }
  }
};

// A zip bomb: four layers whose entries each begin like a PNG and inflate to
// 16 MiB of zeros from a few kilobytes. Each is refused from its first bytes:
// the reader inflates no more of it than one piece, whatever the entry
// declares, and holds none of it whole.
TEST_F(OraTest, ZipBombLayersAreRefusedFromTheirFirstBytes) {
  LoadShippedLanguage("eng");  // the reasons in the English interface
  std::string png = Png(Solid(100, 100, RGBA(1, 2, 3, 255)));
  const std::string header = png.substr(0, 33);  // signature and IHDR: 100 x 100
  std::string huge = header;                     // 8192 x 8192, its checksum made right
  for (const int at : {16, 20}) huge.replace(at, 4, std::string("\0\0\x20\0", 4));
  const auto crc = crc32(0, reinterpret_cast<const Bytef*>(huge.data() + 12), 17);
  for (int k = 0; k < 4; ++k) huge[29 + k] = static_cast<char>(crc >> (24 - 8 * k));
  const struct {
    const char* what;
    std::string start;
  } cases[] = {
      {"a signature", png.substr(0, 8)},
      {"a header", header},
      {"a huge header and the start of its image data", huge + std::string("\x00\xF0\x00\x00", 4) + "IDAT"},
  };
  const std::uint64_t entryBytes = std::uint64_t{16} << 20;
  for (const auto& c : cases) {
    const std::string path = Path("bomb.ora");
    std::vector<std::unique_ptr<ZeroEntry>> entries;
    int zipError = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zipError);
    ASSERT_NE(archive, nullptr);
    std::string layers;
    for (int i = 0; i < 4; ++i) layers += "<layer src=\"data/" + std::to_string(i) + ".png\"/>";
    const std::string stack = Stack(100, 100, layers);
    zip_source_t* xml = zip_source_buffer(archive, stack.data(), stack.size(), 0);
    ASSERT_GE(zip_file_add(archive, "stack.xml", xml, 0), 0);
    for (int i = 0; i < 4; ++i) {
      entries.push_back(std::make_unique<ZeroEntry>());
      entries.back()->start = c.start;
      entries.back()->size = entryBytes;
      zip_source_t* source = zip_source_function(archive, ZeroEntry::Call, entries.back().get());
      const zip_int64_t index = zip_file_add(archive, ("data/" + std::to_string(i) + ".png").c_str(), source, 0);
      ASSERT_GE(index, 0);
      ASSERT_EQ(zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9), 0);
    }
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
    const std::string bytes = Contents(path);
    EXPECT_LT(bytes.size(), std::size_t{1} << 20) << c.what;

    const std::uint64_t before = ZipBytesInflated();
    OraDocument doc;
    std::string error;
    EXPECT_FALSE(DecodeOra(Bytes(bytes), doc, error)) << c.what;
    EXPECT_NE(error.find("the layer picture \"data/"), std::string::npos) << c.what << ": " << error;
    const std::uint64_t inflated = ZipBytesInflated() - before;
    EXPECT_LE(inflated, std::uint64_t{4} * (128 << 10)) << c.what;  // stack.xml and a piece of each layer

    fake->requests.clear();
    EXPECT_FALSE(OpenDocumentFile(path)) << c.what;
    EXPECT_TRUE(ShowedError(path)) << c.what;
    EXPECT_EQ(CurrentDocument().layers.size(), 1u) << c.what;
  }
}

TEST_F(OraTest, HostileArchivesAreRefusedAndChangeNothing) {
  const std::string png = Png(Solid(2, 2, RGBA(9, 9, 9, 9)));
  const std::string one = "<layer src=\"data/a.png\"/>";
  std::string many;
  for (int i = 0; i < 10000; ++i) many += one;
  const std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE image [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
      "<image w=\"2\" h=\"2\"><stack><layer name=\"&b;\" src=\"data/a.png\"/></stack></image>";
  const struct {
    const char* what;
    std::string archive;
  } cases[] = {
      {"not a zip", "PK\3\4 this is not an archive at all"},
      {"empty file", ""},
      {"no stack.xml", Zip({{"mimetype", "image/openraster"}, {"data/a.png", png}})},
      {"other mimetype", Zip({{"mimetype", "application/zip"}, {"stack.xml", Stack(2, 2, one)}, {"data/a.png", png}})},
      {"climbing name", Zip({{"stack.xml", Stack(2, 2, one)}, {"data/a.png", png}, {"../evil.png", png}})},
      {"climbing inside", Zip({{"stack.xml", Stack(2, 2, one)}, {"data/../../a.png", png}})},
      {"absolute name", Zip({{"stack.xml", Stack(2, 2, one)}, {"/etc/a.png", png}})},
      {"too wide", Zip({{"stack.xml", Stack(8193, 2, one)}, {"data/a.png", png}})},
      {"no size", Zip({{"stack.xml", Stack(0, 2, one)}, {"data/a.png", png}})},
      {"too large in all",
       Zip({{"stack.xml", Stack(8192, 8192, many.substr(0, one.size() * 17))}, {"data/a.png", png}})},
      {"10 000 layers", Zip({{"stack.xml", Stack(2, 2, many)}, {"data/a.png", png}})},
      {"missing layer picture", Zip({{"stack.xml", Stack(2, 2, one)}})},
      {"layer picture past 8192", Zip({{"stack.xml", Stack(2, 2, one)}, {"data/a.png", Png(Solid(8193, 1, 0))}})},
      {"broken layer picture", Zip({{"stack.xml", Stack(2, 2, one)}, {"data/a.png", png.substr(0, 40)}})},
      {"broken XML", Zip({{"stack.xml", "<image w=\"2\" h=\"2\"><stack><layer"}, {"data/a.png", png}})},
      {"root not image", Zip({{"stack.xml", "<stack><layer src=\"data/a.png\"/></stack>"}, {"data/a.png", png}})},
      {"entities", Zip({{"stack.xml", laughs}, {"data/a.png", png}})},
      // 17 MiB of blanks deflate to a few kilobytes: refused before it is inflated.
      {"zip bomb", Zip({{"stack.xml", Stack(2, 2, one) + std::string(17 << 20, ' ')}, {"data/a.png", png}})},
  };
  for (const auto& c : cases) {
    OraDocument doc;
    doc.width = 77;
    std::string error;
    EXPECT_FALSE(DecodeOra(Bytes(c.archive), doc, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(doc.width, 77) << c.what;

    fake->requests.clear();
    WriteBytes(Path("bad.ora"), c.archive);
    EXPECT_FALSE(OpenDocumentFile(Path("bad.ora"))) << c.what;
    EXPECT_TRUE(ShowedError(Path("bad.ora"))) << c.what;
    EXPECT_EQ(CurrentDocument().width, 40) << c.what;
    EXPECT_EQ(CurrentDocument().layers.size(), 1u) << c.what;
  }
}

}  // namespace
}  // namespace colvaro::testing
