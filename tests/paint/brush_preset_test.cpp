// Brush presets: their text form on good and hostile input, and the list's operations.
#include "paint/brush_preset.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace colvaro::testing {
namespace {

// Exercises brush presets in two ways: written to text and parsed back, including damaged or
// oversized text, and edited as a list. The text tests rely on ParsePresets bringing names and
// numbers into range while it reads, so whatever comes out can be used directly. The list tests
// rely on each operation reporting whether it changed anything and leaving the list alone when it
// didn't. Presets are built here with a name and default values, or with unusual values
// throughout.
BrushPreset Named(const std::string& name) {
  BrushPreset p;
  p.name = name;
  return p;
}

// A preset whose every field differs from the defaults.
BrushPreset Unusual(const std::string& name) {
  // A field added to BrushPreset needs a value here that isn't its default. Left at the default,
  // it would compare equal after the round trip even if it were never written or read.
  BrushPreset p;
  p.name = name;
  p.brush = 7;
  p.brushFolder = "brush\\mine";
  p.tool = 2;
  p.size = 333;
  p.sizeMin = 12;
  p.width = 80;
  p.height = 55;
  p.opacity = 99;
  p.rotation = 271;
  p.randomSize = true;
  p.randomRotation = true;
  p.randomScatter = true;
  p.randomOpacity = true;
  p.randomColor = true;
  p.spacing = 640;
  p.scatter = 44;
  p.mix = false;
  p.mixRate = 71;
  p.viscosity = 900;
  p.pressureSize = false;
  p.pressureOpacity = false;
  p.smoothing = 35;
  p.randomHue = 120;
  p.randomValue = 0;
  p.pressureGamma = 260;
  return p;
}

// The names include accented UTF-8 letters and a bare digit, which must stay text. An empty list
// must also survive the round trip as an empty list.
TEST(BrushPresetText, ReadsBackWhatItWrites) {
  const std::vector<BrushPreset> presets = {Unusual("Fusain épais"), Named("Plain"), Unusual("3")};
  EXPECT_EQ(ParsePresets(PresetsText(presets)), presets);
  EXPECT_TRUE(ParsePresets(PresetsText({})).empty());
  // A name whose control character hides a leading blank reads back as it was read.
  const std::vector<BrushPreset> read = ParsePresets("[presets]\ncount=1\n[preset1]\nname=\x01 Ink\n");
  ASSERT_EQ(read.size(), 1u);
  // Dropping the control byte uncovers the blank after it. If blanks were trimmed only before
  // that, the first read would give " Ink" and the second "Ink", and the two lists would differ.
  EXPECT_EQ(read[0].name, "Ink");
  EXPECT_EQ(ParsePresets(PresetsText(read)), read);
}

// Shows what the reader accepts: a comment line after a semicolon, group and key names in either
// case, blanks around the equals sign and around the value, and keys left out.
TEST(BrushPresetText, ReadsTheDocumentedForm) {
  const std::string text =
      "; two presets\n[Presets]\nCount = 2\n[preset1]\nname = Wet\nsize = 90\nmix = 0\nrandom_color = 1\n"
      "[preset2]\nname =  Dry  \nbrush = 4\nsmoothing = 20\n";
  const std::vector<BrushPreset> p = ParsePresets(text);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].name, "Wet");
  EXPECT_EQ(p[0].size, 90);
  EXPECT_FALSE(p[0].mix);
  EXPECT_TRUE(p[0].randomColor);
  EXPECT_EQ(p[0].opacity, 255);  // absent: the default
  // A file from before the random colour's amounts and the pressure curve
  // reads as it did: their defaults, today's colours and pressures.
  EXPECT_EQ(p[0].randomHue, 10);
  EXPECT_EQ(p[0].randomValue, 10);
  EXPECT_EQ(p[0].pressureGamma, 100);
  EXPECT_EQ(p[1].name, "Dry");
  EXPECT_EQ(p[1].brush, 4);
  EXPECT_EQ(p[1].smoothing, 20);
  EXPECT_TRUE(p[1].brushFolder.empty());
}

// presets is how many survive parsing. size tells a kept value from a limited or default one, as
// 40 is what a preset without a size gets.
struct HostileCase {
  const char* name;
  std::string text;
  std::size_t presets;
  int size;  // of the first one, when there is one
};

// Numbers too long for an integer still end at the limit: a size of 99999999999 gives 1000. A size
// that is no number gives 1, the bottom of the range, and not the default 40 of a missing key. A
// count that is too large is harmless because groups that aren't there add nothing. The binary
// text is passed with its length, since its leading zero byte would otherwise end the string at
// once.
TEST(BrushPresetText, HostileInputGivesUsableValuesOrNothing) {
  // Two mebibytes of filler behind a semicolon are just a comment, so the preset before them is
  // well formed and only the length of the text can cause the refusal.
  const std::string big(std::size_t{2} << 20, 'x');
  const HostileCase cases[] = {
      {"empty", "", 0, 0},
      {"binary", std::string("\0\xff\xfe[\x01]=\r\r\n", 9), 0, 0},
      {"no count", "[preset1]\nname = a\n", 0, 0},
      {"count beyond the groups", "[presets]\ncount=5\n[preset1]\nname=a\n", 1, 40},
      {"huge count", "[presets]\ncount=999999999999999999999\n[preset1]\nname=a\nsize=2\n", 1, 2},
      {"negative count", "[presets]\ncount=-3\n[preset1]\nname=a\n", 0, 0},
      {"nameless group skipped", "[presets]\ncount=2\n[preset1]\nsize=9\n[preset2]\nname=b\nsize=8\n", 1, 8},
      {"blank name skipped", "[presets]\ncount=1\n[preset1]\nname=   \n", 0, 0},
      {"size above the range", "[presets]\ncount=1\n[preset1]\nname=a\nsize=99999999999\n", 1, 1000},
      {"size below the range", "[presets]\ncount=1\n[preset1]\nname=a\nsize=-7\n", 1, 1},
      {"size not a number", "[presets]\ncount=1\n[preset1]\nname=a\nsize=big\n", 1, 1},
      {"larger than a settings file", "[presets]\ncount=1\n[preset1]\nname=a\n;" + big, 0, 0},
  };
  for (const HostileCase& c : cases) {
    const std::vector<BrushPreset> p = ParsePresets(c.text);
    ASSERT_EQ(p.size(), c.presets) << c.name;
    if (!p.empty()) {
      EXPECT_EQ(p[0].size, c.size) << c.name;
    }
  }
}

// One million lies above each upper limit, so each number must come back as exactly its maximum. A
// new numeric key belongs both in the list of keys and in the expectations below it.
TEST(BrushPresetText, EveryValueIsBroughtIntoItsRange) {
  std::string text = "[presets]\ncount=1\n[preset1]\nname=a\n";
  for (const char* key :
       {"brush", "tool", "size", "size_min", "width", "height", "opacity", "rotation", "spacing", "scatter", "mix_rate",
        "viscosity", "smoothing", "random_hue", "random_value", "pressure_gamma"}) {
    text += std::string(key) + " = 1000000\n";
  }
  const std::vector<BrushPreset> p = ParsePresets(text);
  ASSERT_EQ(p.size(), 1u);
  const BrushPreset& a = p[0];
  EXPECT_EQ(a.brush, 9999);
  EXPECT_EQ(a.tool, 2);
  EXPECT_EQ(a.size, 1000);
  EXPECT_EQ(a.sizeMin, 100);
  EXPECT_EQ(a.width, 100);
  EXPECT_EQ(a.height, 100);
  EXPECT_EQ(a.opacity, 255);
  EXPECT_EQ(a.rotation, 359);
  EXPECT_EQ(a.spacing, 1000);
  EXPECT_EQ(a.scatter, 100);
  EXPECT_EQ(a.mixRate, 100);
  EXPECT_EQ(a.viscosity, 1000);
  EXPECT_EQ(a.smoothing, 100);
  EXPECT_EQ(a.randomHue, 180);
  EXPECT_EQ(a.randomValue, 100);
  EXPECT_EQ(a.pressureGamma, 400);
  // The lower end is tried for this key alone: 0 is raised to 25, so the gamma stays within
  // 25..400.
  EXPECT_EQ(ParsePresets("[presets]\ncount=1\n[preset1]\nname=a\npressure_gamma=0\n")[0].pressureGamma, 25);
}

// Written as it stands, the first name would start a second [presets] group with a count of 0 and
// hide the presets. With its line breaks removed it stays one harmless line.
TEST(BrushPresetText, ANameCannotBreakTheFormAndIsKeptShort) {
  std::vector<BrushPreset> presets;
  ASSERT_TRUE(AddPreset(presets, Named("a\r\n[presets]\r\ncount = 0")));
  // 39 bytes then a two-byte character: cut before it, never inside it.
  ASSERT_TRUE(AddPreset(presets, Named(std::string(39, 'n') + "é tail")));
  // The accented letter takes bytes 40 and 41 in UTF-8. A plain cut at 40 bytes would keep half of
  // it and leave invalid text, so the name ends after 39.
  const std::vector<BrushPreset> back = ParsePresets(PresetsText(presets));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].name, "a[presets]count = 0");
  EXPECT_EQ(back[1].name, std::string(39, 'n'));
}

// Five presets too many are dropped between writing and reading. A full list refuses another one
// and says so by returning false.
TEST(BrushPresetText, AtMostTheMostPresets) {
  std::vector<BrushPreset> presets(kMaxPresets + 5, Named("p"));
  EXPECT_EQ(ParsePresets(PresetsText(presets)).size(), kMaxPresets);
  presets.resize(kMaxPresets);
  EXPECT_FALSE(AddPreset(presets, Named("one more")));
}

// Joins the names without a separator, so a list of one-letter names reads as its order, such as
// "acb".
std::string Names(const std::vector<BrushPreset>& presets) {
  std::string out;
  for (const BrushPreset& p : presets) out += p.name;
  return out;
}

// op edits the list in place and returns whether it did; changed is that expected answer and after
// the names in their expected order.
struct ListCase {
  const char* name;
  std::function<bool(std::vector<BrushPreset>&)> op;
  bool changed;
  const char* after;
};

// Positions count from 0, so 3 is just past the end of a, b, c. A move goes one place up or down
// and nothing else: a step of 2 is refused, though position 2 exists. Names are trimmed first, so
// " x " is stored as "x" and a lone tab counts as no name.
TEST(BrushPresetList, RenameDeleteAndMove) {
  const ListCase cases[] = {
      {"rename", [](auto& l) { return RenamePreset(l, 1, " x "); }, true, "axc"},
      {"rename to blanks", [](auto& l) { return RenamePreset(l, 1, "  "); }, false, "abc"},
      {"rename past the end", [](auto& l) { return RenamePreset(l, 3, "x"); }, false, "abc"},
      {"delete the middle", [](auto& l) { return DeletePreset(l, 1); }, true, "ac"},
      {"delete past the end", [](auto& l) { return DeletePreset(l, 3); }, false, "abc"},
      {"move up", [](auto& l) { return MovePreset(l, 2, -1); }, true, "acb"},
      {"move down", [](auto& l) { return MovePreset(l, 0, +1); }, true, "bac"},
      {"move the first up", [](auto& l) { return MovePreset(l, 0, -1); }, false, "abc"},
      {"move the last down", [](auto& l) { return MovePreset(l, 2, +1); }, false, "abc"},
      {"move by two", [](auto& l) { return MovePreset(l, 0, 2); }, false, "abc"},
      {"add", [](auto& l) { return AddPreset(l, Named("d")); }, true, "abcd"},
      {"add without a name", [](auto& l) { return AddPreset(l, Named("\t")); }, false, "abc"},
  };
  for (const ListCase& c : cases) {
    // Each case starts from a fresh list, so the expected order doesn't depend on the cases before
    // it.
    std::vector<BrushPreset> list = {Named("a"), Named("b"), Named("c")};
    EXPECT_EQ(c.op(list), c.changed) << c.name;
    EXPECT_EQ(Names(list), c.after) << c.name;
  }
}

}  // namespace
}  // namespace colvaro::testing
