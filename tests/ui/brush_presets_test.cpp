// Brush presets kept in the user's folder: saved, the settings changed, chosen
// again: every setting and the stroke it paints are as they were.
#include "ui/brush_presets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "document/workspace.h"
#include "platform/random.h"
#include "ui/brush_library.h"
#include "ui/shell_fixture.h"
#include "ui/undo_commands.h"

namespace colvaro::testing {
namespace {

// Every stroke setting a preset holds, as the program keeps them.
struct Settings {
  // The order of the fields is a contract: kSaved, kOther and Now() fill them by position, so a
  // field added or moved here has to move in all three.
  int brush, tool, size, sizeMin, width, height, opacity, rotation;
  int fixedSize, randomRotation, randomScatter, randomOpacity, randomColor;
  int spacing, scatter, mix, mixRate, viscosity;
  bool pressureSize, pressureOpacity;
  int smoothing;
  int randomHue, randomValue, pressureGamma;
  // Compares field by field, so one EXPECT_EQ covers the whole set, but only for what Now() reads
  // back.
  friend bool operator==(const Settings&, const Settings&) = default;
};

// Read by position: brush 5, tool 1, size 36, smallest size 40 and so on to a pressureGamma of
// 180.
constexpr Settings kSaved = {5, 1,  36, 40, 90, 70, 180,   30,   0,  1,  1,  1,
                             1, 25, 30, 1,  40, 3,  false, true, 20, 70, 25, 180};
// Differs from kSaved in every field, so a setting that a preset failed to bring back would keep
// this value and break the comparison.
constexpr Settings kOther = {2, 0, 11, 77, 60, 100, 255, 0, 1, 0, 0, 0, 0, 0, 0, 0, 15, 1, true, false, 0, 10, 10, 100};

// Writes the globals directly and loads no brush image, hence the SelectBrush after each call. The
// casts narrow: the int8_t fields hold at most 127, the opacity at most 255.
void Put(const Settings& s) {
  GlobalState& g = G();
  AppSettings& a = AppSet();
  g.brushIndex = static_cast<std::int16_t>(s.brush);
  g.tool = static_cast<Tool>(s.tool);
  g.brushSize = static_cast<std::uint16_t>(s.size);
  g.sizeMinPercent = static_cast<std::int8_t>(s.sizeMin);
  g.brushWidthPercent = static_cast<std::int8_t>(s.width);
  g.brushHeightPercent = static_cast<std::int8_t>(s.height);
  g.brushAlpha = static_cast<std::uint8_t>(s.opacity);
  g.brushRotation = static_cast<std::uint16_t>(s.rotation);
  g.fixedSize = static_cast<std::int8_t>(s.fixedSize);
  g.randomRotation = static_cast<std::int8_t>(s.randomRotation);
  g.randomScatter = static_cast<std::int8_t>(s.randomScatter);
  g.randomOpacity = static_cast<std::int8_t>(s.randomOpacity);
  g.randomColor = static_cast<std::int8_t>(s.randomColor);
  g.brushSpace = static_cast<std::int16_t>(s.spacing);
  g.brushScatter = static_cast<std::uint16_t>(s.scatter);
  g.mixEnabled = static_cast<std::int8_t>(s.mix);
  g.mixRate = s.mixRate;
  // Derived from the rate, 40 giving 0.4. Settings has no field for it, so Now() can't show a
  // stale factor; only the stroke comparison could.
  g.mixFactor = static_cast<float>(s.mixRate) / 100.0f;
  g.viscosity = static_cast<std::int16_t>(s.viscosity);
  a.pressureSize = s.pressureSize;
  a.pressureOpacity = s.pressureOpacity;
  a.smoothing = s.smoothing;
  a.randomHue = s.randomHue;
  a.randomValue = s.randomValue;
  a.pressureGamma = s.pressureGamma;
}

Settings Now() {
  const GlobalState& g = G();
  const AppSettings& a = AppSet();
  return {g.brushIndex,        static_cast<int>(g.tool),
          g.brushSize,         g.sizeMinPercent,
          g.brushWidthPercent, g.brushHeightPercent,
          g.brushAlpha,        g.brushRotation,
          g.fixedSize,         g.randomRotation,
          g.randomScatter,     g.randomOpacity,
          g.randomColor,       g.brushSpace,
          g.brushScatter,      g.mixEnabled,
          g.mixRate,           g.viscosity,
          a.pressureSize,      a.pressureOpacity,
          a.smoothing,         a.randomHue,
          a.randomValue,       a.pressureGamma};
}

class BrushPresetsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(StartUpProgram());
    tk->requests.clear();
  }
  // A seeded stroke across the document; the active layer's pixels after it.
  std::vector<Color> SeededStroke() {
    // The colours are no part of Settings, so they are set here to give both strokes the same
    // start.
    G().colorFG = RGB(30, 90, 160);
    G().brush.mixedColor = G().colorFG;
    // Reseeding before each stroke repeats the same random draws; without it the random rotation,
    // scatter and colour would differ between equal settings.
    RandomSeed(99);
    Drag(WindowXOf(100), WindowYOf(120), WindowXOf(400), WindowYOf(260), 12);
    return CurrentDocument().ActiveLayer()->pixels.pixels;
  }
};

TEST_F(BrushPresetsTest, ChoosingASavedPresetBringsBackEverySettingAndTheSameStroke) {
  Put(kSaved);
  SelectBrush(kSaved.brush);  // as C / X would have loaded it
  ASSERT_NE(kSaved, kOther);
  const std::vector<Color> before = SeededStroke();
  // Takes the first stroke off, so that the second is painted over the same pixels.
  Command(kCommandUndo);
  Presets().clear();
  ASSERT_TRUE(AddPreset(Presets(), CurrentSettingsPreset("Mine")));
  ASSERT_TRUE(SaveBrushPresets());
  EXPECT_TRUE(std::filesystem::exists(UserPresetsPath()));

  Put(kOther);
  SelectBrush(kOther.brush);
  // Emptied again so that the preset found below can only come from the file.
  Presets().clear();
  LoadBrushPresets();  // from the file just written
  ASSERT_EQ(Presets().size(), 1u);
  EXPECT_EQ(Presets()[0].name, "Mine");
  // No SelectBrush follows: choosing the preset has to ready the brush for the stroke by itself.
  ApplyPreset(Presets()[0]);
  EXPECT_EQ(Now(), kSaved);
  const std::vector<Color> after = SeededStroke();
  ASSERT_EQ(after.size(), before.size());
  // Compared as a bool, so a failure doesn't print two whole layers of pixels.
  EXPECT_TRUE(after == before) << "the stroke differs";
  std::size_t painted = 0;
  for (Color c : after) painted += Alpha(c) != 0;
  // Two blank layers would be equal too; this rules that out.
  EXPECT_GT(painted, 1000u);  // the stroke did paint
}

TEST_F(BrushPresetsTest, TheShippedSetUntilThePainterKeepsOne) {
  // Does nothing if the file is absent; a file left there would be loaded in place of the shipped
  // set.
  std::filesystem::remove(UserPresetsPath());
  LoadBrushPresets();
  ASSERT_FALSE(Presets().empty());
  for (const BrushPreset& p : Presets()) {
    // Every shipped preset names a shipped brush.
    const std::filesystem::path brush = "brush/quillmor/brush" + std::to_string(p.brush) + ".png";
    EXPECT_TRUE(std::filesystem::exists(brush)) << p.name;
  }
  // The painter's own file wins, even an empty one.
  std::ofstream(UserPresetsPath()) << "[presets]\ncount = 0\n";
  // The temporary stream closed at the end of its statement, so the file is complete here. The
  // list still held the shipped presets, so finding it empty shows that loading replaces them.
  LoadBrushPresets();
  EXPECT_TRUE(Presets().empty());
}

}  // namespace
}  // namespace colvaro::testing
