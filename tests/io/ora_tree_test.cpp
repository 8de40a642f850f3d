// Groups, masks, clipping and adjustment layers in OpenRaster files: as other
// programs write them, round trips through the program, hostile files.
#include <random>
#include <span>
#include <string>
#include <vector>

#include "document/blend_modes.h"
#include "document/layer_tree.h"
#include "document/workspace.h"
#include "io/document_file.h"
#include "io/document_ora.h"
#include "io/ora_read.h"
#include "io/ora_stack.h"
#include "io/ora_write.h"
#include "io/zip_archive.h"
#include "io_fixture.h"
#include "platform/codecs/png_codec.h"
#include "ui/file_commands.h"

namespace colvaro::testing {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string Png(const Image& image) {
  std::string bytes;
  EXPECT_TRUE(EncodePng(image, bytes).ok);
  return bytes;
}

Image Solid(int w, int h, Color c) {
  Image image;
  MakeImage(image, w, h, 32);
  std::fill(image.pixels.begin(), image.pixels.end(), c);
  return image;
}

Image Random(int w, int h, std::mt19937& rng) {
  Image image;
  MakeImage(image, w, h, 32);
  for (Color& p : image.pixels) p = static_cast<Color>(rng());
  return image;
}

std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries) {
  ZipWriter zip;
  for (const auto& [name, bytes] : entries) EXPECT_TRUE(zip.Add(name, bytes, false)) << zip.Error();
  std::string out;
  EXPECT_TRUE(zip.Finish(out)) << zip.Error();
  return out;
}

constexpr const char* kOwn = " xmlns:cv=\"urn:colvaro:openraster:1\"";

// An archive of `body` in the outer stack of a w x h picture, every layer's
// src "a.png" (a w x h opaque red), more entries after.
std::string Archive(int w, int h, const std::string& body, const char* imageAttributes = kOwn,
                    std::vector<std::pair<std::string, std::string>> more = {}) {
  const std::string xml = "<?xml version='1.0' encoding='UTF-8'?>\n<image version=\"0.0.5\" w=\"" + std::to_string(w) +
                          "\" h=\"" + std::to_string(h) + "\"" + imageAttributes + "><stack>" + body +
                          "</stack></image>";
  more.insert(more.begin(), {{"stack.xml", xml}, {"a.png", Png(Solid(w, h, RGBA(255, 0, 0, 255)))}});
  return Zip(more);
}

// True when the entry at `index` shows: it and every group holding it visible.
bool Shows(const std::vector<Layer>& layers, std::size_t index) {
  for (std::size_t i = index; i < layers.size();) {
    if (layers[i].visible != 1) return false;
    if (layers[i].parent == 0) return true;
    i = IndexOfLayer(layers, layers[i].parent);
  }
  return false;
}

class OraTreeTest : public IoTest {
 protected:
  // Opens the archive as the document.
  void Open(const std::string& archive) {
    OraDocument doc;
    std::string error;
    ASSERT_TRUE(DecodeOra(Bytes(archive), doc, error)) << error;
    notes = doc.notes;
    ReplaceDocument(std::move(doc));
  }
  const std::vector<Layer>& Layers() const { return CurrentDocument().layers; }
  std::vector<std::string> notes;
};

// Groups as another program writes them: nested stacks with their own
// visibility, opacity and composite-op, all hidden here. Their layers lie in
// them and do not show; only the background does.
TEST_F(OraTreeTest, HiddenGroupsOfAnotherProgramKeepTheirLayersHidden) {
  Open(Archive(4, 3,
               "<stack composite-op=\"svg:src-over\" name=\"Outlines\" opacity=\"0.6\" visibility=\"hidden\" x=\"0\" "
               "y=\"0\"><layer composite-op=\"svg:src-over\" name=\"Ink\" opacity=\"1\" src=\"a.png\" "
               "visibility=\"visible\" x=\"0\" y=\"0\"/>"
               "<stack composite-op=\"svg:multiply\" name=\"Sketch group\" opacity=\"1\" visibility=\"hidden\" "
               "x=\"0\" y=\"0\"><layer name=\"Sketch\" src=\"a.png\" x=\"0\" y=\"0\"/></stack></stack>"
               "<layer name=\"Background\" src=\"a.png\" x=\"0\" y=\"0\"/>",
               ""));
  const std::vector<Layer>& layers = Layers();
  ASSERT_TRUE(LayerTreeIsSound(layers));
  ASSERT_EQ(layers.size(), 5u);
  const char* names[] = {"Background", "Sketch", "Sketch group", "Ink", "Outlines"};
  for (std::size_t i = 0; i < layers.size(); ++i) EXPECT_EQ(layers[i].name, names[i]);
  EXPECT_EQ(layers[4].kind, LayerKind::kGroup);
  EXPECT_EQ(layers[2].kind, LayerKind::kGroup);
  EXPECT_EQ(layers[4].opacity, 153);
  EXPECT_EQ(layers[2].blendMode, kBlendMultiply);
  EXPECT_EQ(layers[2].passThrough, 0);  // no isolation attribute: isolated
  EXPECT_EQ(layers[3].parent, layers[4].id);
  EXPECT_EQ(layers[2].parent, layers[4].id);
  EXPECT_EQ(layers[1].parent, layers[2].id);
  EXPECT_EQ(layers[0].parent, 0);
  EXPECT_TRUE(Shows(layers, 0));
  for (std::size_t i = 1; i < layers.size(); ++i) EXPECT_FALSE(Shows(layers, i)) << layers[i].name;
  EXPECT_TRUE(notes.empty());
}

// "isolate" and "auto" as the format has them, and a stack's offset carried to its layers.
TEST_F(OraTreeTest, IsolationAndStackOffsetsAreRead) {
  Open(Archive(4, 3,
               "<stack name=\"through\" isolation=\"auto\" x=\"1\" y=\"1\">"
               "<stack name=\"own\" isolation=\"isolate\" x=\"1\"><layer name=\"L\" src=\"a.png\"/></stack></stack>",
               ""));
  const std::vector<Layer>& layers = Layers();
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[2].passThrough, 1);
  EXPECT_EQ(layers[1].passThrough, 0);
  EXPECT_EQ(layers[0].pixels.At(1, 0), 0u);
  EXPECT_EQ(layers[0].pixels.At(1, 1), 0u);
  EXPECT_EQ(layers[0].pixels.At(2, 1), RGBA(255, 0, 0, 255));
}

Layer Entry(LayerKind kind, const std::string& name, LayerId parent, int w, int h, std::mt19937& rng) {
  Layer layer;
  layer.id = CurrentDocument().NewLayerId();
  layer.kind = kind;
  layer.name = name;
  layer.parent = parent;
  if (kind == LayerKind::kPaint || kind == LayerKind::kMask) layer.pixels = Random(w, h, rng);
  return layer;
}

void ExpectSameTree(const std::vector<Layer>& got, const std::vector<Layer>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    const Layer& a = got[i];
    const Layer& b = want[i];
    SCOPED_TRACE(b.name);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.blendMode, b.blendMode);
    EXPECT_EQ(a.opacity, b.opacity);
    EXPECT_EQ(a.locked, b.locked);
    EXPECT_EQ(a.visible, b.visible);
    EXPECT_EQ(a.keepAlpha, b.keepAlpha);
    EXPECT_EQ(IndexOfLayer(got, a.parent), IndexOfLayer(want, b.parent));
    EXPECT_EQ(a.passThrough, b.passThrough);
    EXPECT_EQ(a.folded, b.folded);
    EXPECT_EQ(a.clip, b.clip);
    EXPECT_EQ(a.maskEnabled, b.maskEnabled);
    EXPECT_TRUE(a.adjustment == b.adjustment);
    EXPECT_EQ(a.otherCompositeOp, b.otherCompositeOp);
    EXPECT_EQ(a.otherAttributes, b.otherAttributes);
    EXPECT_EQ(a.pixels.width, b.pixels.width);
    EXPECT_TRUE(a.pixels.pixels == b.pixels.pixels);
  }
}

// Every kind of entry and field, saved and opened again: the same entries,
// field by field and pixel by pixel.
TEST_F(OraTreeTest, GroupsMasksClippingAndAdjustmentLayersComeBackExactly) {
  const int w = 40, h = 30;
  std::mt19937 rng(25);
  Document& doc = CurrentDocument();
  for (Layer& layer : doc.layers) PixelsLeaving(layer.pixels);
  std::vector<Layer> layers;
  layers.push_back(Entry(LayerKind::kPaint, "Back", 0, w, h, rng));
  // Two groups, one in the other: A isolated, B passing through, folded and
  // hidden, its mask disabled; in B a masked layer and one clipped to it.
  Layer a = Entry(LayerKind::kGroup, "A", 0, w, h, rng);
  a.opacity = 200;
  a.blendMode = kBlendMultiply;
  a.locked = 1;
  Layer b = Entry(LayerKind::kGroup, "B", a.id, w, h, rng);
  b.passThrough = 1;
  b.folded = 1;
  b.visible = 0;
  b.maskEnabled = 0;
  Layer inner = Entry(LayerKind::kPaint, "Inner", b.id, w, h, rng);
  Layer clipped = Entry(LayerKind::kPaint, "Clipped \"&<>", b.id, w, h, rng);
  clipped.clip = 1;
  clipped.keepAlpha = 1;
  clipped.blendMode = kBlendScreen;
  layers.push_back(Entry(LayerKind::kMask, "Inner", inner.id, w, h, rng));
  layers.push_back(inner);
  layers.push_back(Entry(LayerKind::kMask, "Mask of the clipped", clipped.id, w, h, rng));
  layers.push_back(clipped);
  layers.push_back(Entry(LayerKind::kMask, "B", b.id, w, h, rng));
  layers.push_back(b);
  layers.push_back(a);
  // Every adjustment kind with values of its own (and one left from another kind).
  const AdjustmentKind kinds[] = {AdjustmentKind::kLevel,      AdjustmentKind::kLightContrast,
                                  AdjustmentKind::kSaturation, AdjustmentKind::kColorBalance,
                                  AdjustmentKind::kBlur,       AdjustmentKind::kNegative,
                                  AdjustmentKind::kPixelise};
  for (const AdjustmentKind kind : kinds) {
    Layer adjustment = Entry(LayerKind::kAdjustment, "Adjust " + std::to_string(static_cast<int>(kind)), 0, w, h, rng);
    Adjustment& v = adjustment.adjustment;
    v.kind = kind;
    v.black = 12;
    v.white = 240;
    v.gamma = 37;
    v.brightness = -40;
    v.contrast = 55;
    v.saturation = kind == AdjustmentKind::kSaturation ? -100 : 0;
    v.balance[0][2] = -7;
    v.balance[2][0] = 100;
    v.radius = kind == AdjustmentKind::kBlur ? 9 : 0;
    v.block = kind == AdjustmentKind::kPixelise ? 500 : 1;
    adjustment.opacity = 77;
    adjustment.blendMode = kBlendScreen;
    adjustment.clip = kind == AdjustmentKind::kBlur ? 1 : 0;
    if (kind == AdjustmentKind::kLevel)
      layers.push_back(Entry(LayerKind::kMask, adjustment.name, adjustment.id, w, h, rng));
    layers.push_back(adjustment);
  }
  Layer empty = Entry(LayerKind::kGroup, "Empty", 0, w, h, rng);
  empty.passThrough = 1;
  empty.opacity = 128;
  layers.push_back(empty);
  ASSERT_TRUE(LayerTreeIsSound(layers));
  doc.layers = layers;
  doc.activeLayer = inner.id;

  std::string bytes, error;
  ASSERT_TRUE(EncodeOra(CurrentDocumentForOra(), bytes, error)) << error;
  Open(bytes);
  ExpectSameTree(Layers(), layers);
  EXPECT_EQ(CurrentDocument().activeLayer, Layers()[IndexOfLayer(layers, inner.id)].id);
  EXPECT_TRUE(notes.empty());

  // What other readers find: no <layer> of the masks, an adjustment layer's
  // picture transparent, the namespace declared once.
  ZipReader zip;
  ZipReader::Refusal refusal = ZipReader::Refusal::kNone;
  ASSERT_TRUE(zip.Open(Bytes(bytes), 100, refusal, error)) << error;
  std::string text;
  ASSERT_EQ(zip.Read("stack.xml", 1 << 20, text), ZipReader::Status::kOk);
  EXPECT_NE(text.find("<image version=\"0.0.5\" w=\"40\" h=\"30\" xmlns:colvaro=\"urn:colvaro:openraster:1\">"),
            std::string::npos);
  EXPECT_EQ(text.find("src=\"data/mask"), std::string::npos);
  EXPECT_NE(text.find("colvaro:mask=\"data/mask2.png\""), std::string::npos);
  std::string png;
  ASSERT_EQ(zip.Read("data/layer10.png", 1 << 20, png), ZipReader::Status::kOk);  // Adjust 0, above its mask
  Image transparent;
  ASSERT_TRUE(DecodePng(Bytes(png), transparent).ok);
  for (const Color p : transparent.pixels) EXPECT_EQ(Alpha(p), 0u);

  // Saved again: the same file.
  std::string again;
  ASSERT_TRUE(EncodeOra(CurrentDocumentForOra(), again, error)) << error;
  std::string textAgain;
  ZipReader zipAgain;
  ASSERT_TRUE(zipAgain.Open(Bytes(again), 100, refusal, error));
  ASSERT_EQ(zipAgain.Read("stack.xml", 1 << 20, textAgain), ZipReader::Status::kOk);
  EXPECT_EQ(textAgain, text);
}

// A plain stack is written as it always was: no namespace, no attribute of the program's own.
TEST_F(OraTreeTest, PlainStacksAreWrittenAsBefore) {
  AddLayer();
  Layer& top = CurrentDocument().layers[1];
  top.opacity = 128;
  top.visible = 0;
  top.locked = 1;
  top.keepAlpha = 1;
  top.blendMode = kBlendMultiply;
  OraWriteInput input = CurrentDocumentForOra();
  const std::string expected =
      "<?xml version='1.0' encoding='UTF-8'?>\n"
      "<image version=\"0.0.5\" w=\"40\" h=\"30\">\n"
      " <stack>\n"
      "  <layer name=\"Layer2\" src=\"data/layer2.png\" x=\"0\" y=\"0\" opacity=\"0.502\" visibility=\"hidden\" "
      "composite-op=\"svg:multiply\" edit-locked=\"true\" alpha-preserve=\"true\" selected=\"true\"/>\n"
      "  <layer name=\"Layer1\" src=\"data/layer1.png\" x=\"0\" y=\"0\" opacity=\"1.0\" visibility=\"visible\" "
      "composite-op=\"svg:src-over\" edit-locked=\"false\"/>\n"
      " </stack>\n"
      "</image>\n";
  EXPECT_EQ(StackXmlText(input, {"data/layer1.png", "data/layer2.png"}), expected);
}

// What a file may say wrongly of the new entries: opened with a note on what
// was passed over or mended, or refused with a reason; never more.
TEST_F(OraTreeTest, HostileEntriesAreMendedWithANoteOrRefused) {
  const std::string small = Png(Solid(2, 2, RGBA(255, 255, 255, 255)));
  const std::string white = Png(Solid(4, 3, RGBA(255, 255, 255, 255)));
  struct Case {
    const char* what;
    std::string body;
    std::size_t entries;       // what opens
    const char* noteContains;  // "" for no note
  };
  const Case cases[] = {
      {"an adjustment kind unknown: an empty layer, its attributes kept",
       "<layer name=\"Future\" src=\"a.png\" cv:adjustment=\"posterise\" cv:levels=\"4\"/>", 1, "posterise"},
      {"adjustment values out of range or not numbers: brought within range",
       "<layer name=\"Lv\" src=\"a.png\" cv:adjustment=\"level\" cv:black=\"300\" cv:white=\"-5\" cv:gamma=\"x\" "
       "cv:shadows=\"1 2\" cv:radius=\"99999999999999999999\"/>",
       1, "Lv"},
      {"a mask of another size: the layer opens without it", "<layer name=\"M\" src=\"a.png\" cv:mask=\"small.png\"/>",
       1, "small.png"},
      {"a mask missing: the layer opens without it", "<layer name=\"M\" src=\"a.png\" cv:mask=\"none.png\"/>", 1,
       "none.png"},
      {"one mask named twice: each entry gets it",
       "<layer name=\"M\" src=\"a.png\" cv:mask=\"white.png\"/><stack name=\"G\" cv:mask=\"white.png\"/>", 4, ""},
      {"an adjustment on a <stack> is no adjustment", "<stack name=\"G\" cv:adjustment=\"negative\"/>", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(Archive(4, 3, c.body, kOwn, {{"small.png", small}, {"white.png", white}}));
    const std::vector<Layer>& layers = Layers();
    EXPECT_TRUE(LayerTreeIsSound(layers));
    EXPECT_EQ(layers.size(), c.entries);
    if (*c.noteContains == '\0') {
      EXPECT_TRUE(notes.empty());
    } else {
      ASSERT_EQ(notes.size(), 1u);
      EXPECT_NE(notes[0].find(c.noteContains), std::string::npos) << notes[0];
    }
  }
  // The unknown kind is written back for a later program to read.
  Open(Archive(4, 3, cases[0].body));
  EXPECT_EQ(Layers()[0].kind, LayerKind::kPaint);
  EXPECT_EQ(Layers()[0].otherAttributes, (OraAttributes{{"colvaro:adjustment", "posterise"}, {"colvaro:levels", "4"}}));
  std::string bytes, error;
  ASSERT_TRUE(EncodeOra(CurrentDocumentForOra(), bytes, error)) << error;
  Open(bytes);
  EXPECT_EQ(notes.size(), 1u);
  // The mended level: within its ranges, black under white.
  Open(Archive(4, 3, cases[1].body));
  const Adjustment& level = Layers()[0].adjustment;
  EXPECT_EQ(Layers()[0].kind, LayerKind::kAdjustment);
  EXPECT_EQ(level.kind, AdjustmentKind::kLevel);
  EXPECT_LT(level.black, level.white);
  EXPECT_EQ(level.gamma, 100);
  EXPECT_EQ(level.radius, kMaxBlurRadius);
  // Without the namespace declared, the attributes are not the program's: kept as they came.
  Open(Archive(4, 3, "<layer name=\"L\" src=\"a.png\" cv:clip=\"true\"/>", ""));
  EXPECT_EQ(Layers()[0].clip, 0);
  EXPECT_EQ(Layers()[0].otherAttributes, (OraAttributes{{"cv:clip", "true"}}));
}

// Groups nested as deep as the program allows open; deeper, and more entries
// than a document holds, are refused with a reason, however deep the file goes.
TEST_F(OraTreeTest, TooDeepOrTooManyIsRefused) {
  const auto nested = [](int depth) {
    std::string body;
    for (int i = 0; i < depth; ++i) body += "<stack name=\"g\">";
    body += "<layer name=\"L\" src=\"a.png\"/>";
    for (int i = 0; i < depth; ++i) body += "</stack>";
    return body;
  };
  Open(Archive(4, 3, nested(kMaxGroupDepth)));
  EXPECT_EQ(Layers().size(), static_cast<std::size_t>(kMaxGroupDepth) + 1);
  EXPECT_TRUE(LayerTreeIsSound(Layers()));
  for (const int depth : {kMaxGroupDepth + 1, 10000}) {
    OraDocument doc;
    std::string error;
    EXPECT_FALSE(DecodeOra(Bytes(Archive(4, 3, nested(depth))), doc, error));
    EXPECT_NE(error.find(std::to_string(kMaxGroupDepth)), std::string::npos) << error;
  }
  // 128 masked layers are 256 entries.
  std::string many;
  for (int i = 0; i < 128; ++i) many += "<layer name=\"L\" src=\"a.png\" cv:mask=\"a.png\"/>";
  OraDocument doc;
  std::string error;
  EXPECT_FALSE(DecodeOra(Bytes(Archive(4, 3, many)), doc, error));
  EXPECT_FALSE(error.empty());
}

// The description file holds no tree, but the pictures saved beside it do,
// and they are what opening it reads: a tree saved so comes back whole.
TEST_F(OraTreeTest, ADescriptionFileKeepsTheTreeInThePicturesBesideIt) {
  std::mt19937 rng(5);
  Document& doc = CurrentDocument();
  for (Layer& layer : doc.layers) PixelsLeaving(layer.pixels);
  Layer group = Entry(LayerKind::kGroup, "G", 0, 40, 30, rng);
  group.visible = 0;
  Layer inner = Entry(LayerKind::kPaint, "In", group.id, 40, 30, rng);
  std::vector<Layer> layers;
  layers.push_back(Entry(LayerKind::kMask, "In", inner.id, 40, 30, rng));
  layers.push_back(inner);
  layers.push_back(group);
  doc.layers = layers;
  doc.activeLayer = group.id;
  Answer(Path("tree"));
  SaveDocument();
  WaitForSave();
  ASSERT_TRUE(std::filesystem::exists(Path("tree.cvd")));
  OraDocument other;  // another document in its place, without a file
  other.width = other.height = 2;
  ReplaceDocument(std::move(other));
  SetDocumentName("other");
  ASSERT_TRUE(OpenDocumentFile(Path("tree.cvd")));
  EXPECT_EQ(CurrentDocument().name, "tree.ora");
  ExpectSameTree(Layers(), layers);
}

}  // namespace
}  // namespace colvaro::testing
