// The reference picture in the document's .ora: saved with its place and
// opened again; archives without it, or with a broken one, still open.
#include "io/ora_reference.h"

#include <algorithm>

#include "io/document_open.h"
#include "io/document_ora.h"
#include "io/ora_read.h"
#include "io/zip_archive.h"
#include "io_fixture.h"
#include "platform/codecs/png_codec.h"
#include "ui/file_commands.h"

namespace colvaro::testing {
namespace {

using OraReferenceTest = IoTest;

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Encodes a w by h picture of one colour, alpha included, so a test can check any pixel against c.
std::string PngOf(int w, int h, Color c) {
  Image image;
  MakeImage(image, w, h, 32);
  std::fill(image.pixels.begin(), image.pixels.end(), c);
  std::string out;
  EXPECT_TRUE(EncodePng(image, out).ok);
  return out;
}

// Packs the entries in the order given, all deflated; a failed Add or Finish is reported with the
// writer's own message.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries) {
  ZipWriter zip;
  for (const auto& [name, bytes] : entries) EXPECT_TRUE(zip.Add(name, bytes, false)) << zip.Error();
  std::string out;
  EXPECT_TRUE(zip.Finish(out)) << zip.Error();
  return out;
}

// One 4 by 3 layer whose src must match the name of a picture entry in the archive.
const std::string kStack =
    "<?xml version='1.0' encoding='UTF-8'?>\n<image version=\"0.0.5\" w=\"4\" h=\"3\"><stack>"
    "<layer src=\"data/a.png\" name=\"a\"/></stack></image>";

TEST_F(OraReferenceTest, ASavedDocumentOpensWithItsReferencePictureWhereItWas) {
  const std::string picture = PngOf(7, 5, RGBA(10, 200, 30, 255));
  // The reference holds the encoded PNG bytes, not pixels, together with the rectangle of its
  // window.
  CurrentDocument().reference = {std::make_shared<const std::string>(picture), Rect{120, 80, 300, 240}};
  CurrentDocument().modified = true;
  // The answer has to be queued before the save asks for a name. It has no extension, and the file
  // checked below is study.ora.
  Answer(Path("study"));
  SaveDocument();
  // The archive is written by a job, so the file can be looked for only after waiting for it.
  WaitForSave();
  ASSERT_TRUE(std::filesystem::exists(Path("study.ora")));

  // Still OpenRaster: the archive opens as any other, its layer as it was.
  const std::string archive = Contents(Path("study.ora"));
  OraDocument doc;
  std::string error;
  ASSERT_TRUE(DecodeOra(Bytes(archive), doc, error)) << error;
  ASSERT_EQ(doc.layers.size(), 1u);
  // A zip local header has 30 fixed bytes before the entry's name, so the first entry's name
  // starts at offset 30.
  EXPECT_EQ(archive.substr(30, 8), "mimetype");  // still the first entry

  // Another document in between drops it and closes its window.
  OraDocument other;
  // This document carries no reference, so replacing the current one must leave nothing behind
  // that the later open could be mistaken for.
  other.width = other.height = 3;
  ReplaceDocument(std::move(other));
  EXPECT_TRUE(CurrentDocument().reference.Empty());
  EXPECT_FALSE(fake->referenceShown);

  ASSERT_TRUE(OpenDocumentFile(Path("study.ora")));
  ASSERT_FALSE(CurrentDocument().reference.Empty());
  EXPECT_EQ(*CurrentDocument().reference.bytes, picture);  // the file's bytes as they came
  EXPECT_EQ(CurrentDocument().reference.place, (Rect{120, 80, 300, 240}));
  ASSERT_TRUE(fake->referenceShown);
  EXPECT_EQ(fake->referencePlace, (Rect{120, 80, 300, 240}));
  ASSERT_TRUE(fake->referencePicture.has_value());
  EXPECT_EQ(fake->referencePicture->width, 7);
  // (6, 4) is the last pixel of the 7 by 5 picture, so the whole picture must have been decoded,
  // with its colour unchanged.
  EXPECT_EQ(fake->referencePicture->At(6, 4), RGBA(10, 200, 30, 255));
}

TEST_F(OraReferenceTest, ArchivesWithoutOrWithABrokenReferenceStillOpen) {
  const std::string layer = PngOf(4, 3, RGBA(1, 2, 3, 255));
  const std::string picture = PngOf(2, 2, RGBA(9, 9, 9, 255));
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> extra;
    bool shown;
    Rect place;
  };
  // The picture decides whether anything is shown. With a good picture, a missing or unreadable
  // place gives an empty rectangle; with a missing, empty or undecodable picture, even a valid
  // place is dropped.
  const std::vector<Case> cases = {
      {"none", {}, false, {}},
      {"picture and place",
       {{kOraReferencePicture, picture}, {kOraReferencePlace, "5 6 70 80\n"}},
       true,
       {5, 6, 70, 80}},
      {"no place", {{kOraReferencePicture, picture}}, true, {}},
      {"broken place", {{kOraReferencePicture, picture}, {kOraReferencePlace, "5 six 70 80"}}, true, {}},
      {"not a picture", {{kOraReferencePicture, "this is no picture"}, {kOraReferencePlace, "5 6 70 80"}}, false, {}},
      {"empty picture", {{kOraReferencePicture, ""}, {kOraReferencePlace, "5 6 70 80"}}, false, {}},
      {"only a place", {{kOraReferencePlace, "5 6 70 80"}}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<std::string, std::string>> entries = {
        {"mimetype", "image/openraster"}, {"stack.xml", kStack}, {"data/a.png", layer}};
    entries.insert(entries.end(), c.extra.begin(), c.extra.end());
    WriteBytes(Path("r.ora"), Zip(entries));
    // Closes the window left by the case before, so that referenceShown tells only what this open
    // did.
    fake->CloseReferenceWindow();
    ASSERT_TRUE(OpenDocumentFile(Path("r.ora")));
    EXPECT_EQ(CurrentDocument().width, 4);
    // Place 501 is the only layer, and (3, 2) is its last pixel: the drawing must load in full
    // whatever state the reference is in.
    EXPECT_EQ(Pixels(501).At(3, 2), RGBA(1, 2, 3, 255));
    EXPECT_EQ(fake->referenceShown, c.shown);
    EXPECT_EQ(CurrentDocument().reference.Empty(), !c.shown);  // what cannot be shown is not kept either
    if (c.shown) {
      EXPECT_EQ(CurrentDocument().reference.place, c.place);
    }
    CloseDocumentAt(CurrentDocumentIndex());  // the next case opens the file afresh
    // A broken reference is passed over without a message box. The recorded requests are not
    // cleared between cases, so this covers the earlier ones too.
    EXPECT_TRUE(fake->MessageTexts().empty());
  }
}

TEST(ReferencePlace, TheLineReadsBackAndAnythingElseIsNoPlace) {
  struct Case {
    const char* text;
    bool ok;
    Rect place;
  };
  // The accepted form is four whole numbers with single spaces between them and at most one line
  // feed at the end. Left and top may be negative, as for a window on a screen left of the main
  // one, but a width of -3 or a height of 0 is refused, and so is 99999999999, which does not fit
  // a 32-bit int.
  const Case cases[] = {
      {"1 2 3 4\n", true, {1, 2, 3, 4}},
      {"-1600 -20 800 600", true, {-1600, -20, 800, 600}},
      {"1 2 3 0\n", false, {}},
      {"1 2 3", false, {}},
      {"1 2 3 4 5", false, {}},
      {"1  2 3 4", false, {}},
      {"", false, {}},
      {"1 2 3 4\n\n", false, {}},
      {"99999999999 2 3 4", false, {}},
      {"1 2 -3 4", false, {}},
  };
  for (const Case& c : cases) {
    // Starting from nines shows that a refused line resets the rectangle to empty rather than
    // leaving the caller's old values or a half-read place.
    Rect place{9, 9, 9, 9};
    EXPECT_EQ(ParseReferencePlace(c.text, place), c.ok) << c.text;
    EXPECT_EQ(place, c.place) << c.text;
  }
  Rect back;
  // Checks the writer against the parser, with a negative left edge, so the text a save produces
  // is one an open accepts.
  ASSERT_TRUE(ParseReferencePlace(ReferencePlaceText({-5, 7, 640, 480}), back));
  EXPECT_EQ(back, (Rect{-5, 7, 640, 480}));
}

}  // namespace
}  // namespace colvaro::testing
