// The brush and colour panels on the recording toolkit: brush thumbnails,
// presets, the palette grid and its files, the recent colours, and the tool
// panel's controls telling the truth after every command.
#include "ui/panels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "app/numbers.h"
#include "paint/brush.h"
#include "platform/codecs/picture.h"
#include "ui/brush_presets.h"
#include "ui/brush_tab.h"
#include "ui/colour_swatches.h"
#include "ui/panel_numbers.h"
#include "ui/preset_tab.h"
#include "ui/shell_fixture.h"
#include "ui/stroke_commands.h"
#include "ui/swatch_panel.h"

namespace colvaro::testing {
namespace {

namespace fs = std::filesystem;

// Compared with a thumbnail's top-left pixel once the alpha byte is masked off, so it holds only
// the three colour bytes.
constexpr Color kFrameColour = RGB(0, 120, 215);

class PanelsTest : public ShellTest {
 protected:
  // The language is set before start-up because the tests compare English texts such as
  // "Size(77)". Clearing the requests afterwards lets each test count its own boxes from zero.
  void SetUp() override {
    ShellTest::SetUp();
    UseLanguage("eng");
    ASSERT_TRUE(StartUpProgram());
    tk->requests.clear();
  }
  // The pointer over the middle of swatch cell `cell`.
  void PointAtCell(int cell) {
    // The remainder gives the column and the quotient the row. The 5 pixels added put the point
    // inside the cell instead of on its edge, so cell 0 is hit at the grid's inner origin plus (5,
    // 5).
    tk->mouseX = tk->GadgetInnerWindowX(ctl::kSwatchGrid) + (cell % kPaletteColumns) * kSwatchCell + 5;
    tk->mouseY = tk->GadgetInnerWindowY(ctl::kSwatchGrid) + (cell / kPaletteColumns) * kSwatchCell + 5;
  }
  Color CellShown(int cell) {
    // Reads the picture the grid displays, not the palette behind it, at the same 5-pixel offset
    // PointAtCell uses. The grid must already exist and have its image; a palette changed directly
    // shows here only after ShowSwatchGrid.
    const FakeGadget* grid = tk->Find(ctl::kSwatchGrid);
    return grid->image->At((cell % kPaletteColumns) * kSwatchCell + 5, (cell / kPaletteColumns) * kSwatchCell + 5) &
           0xFFFFFFu;
  }
  // Looks at one corner pixel of the thumbnail's picture. A thumbnail that is missing or has no
  // picture counts as unframed.
  bool Framed(int brush) {
    const FakeGadget* g = tk->Find(ctl::kFirstBrushThumbnail + brush);
    return g && g->image && (g->image->At(0, 0) & 0xFFFFFFu) == kFrameColour;
  }
  // Only builds the event; the test passes it to Send.
  Event KeyDown(int key) {
    Event e;
    e.kind = EventKind::kKeyDown;
    e.window = win::kMain;
    e.key = key;
    return e;
  }
  // Colour i is (i * 10, 255 - i, i * 3), so i = 3 is written as "30 252 9" and named "Colour 3".
  // Ask for at most 26 colours: i = 26 would write a red of 260, beyond a byte.
  void WriteGpl(const fs::path& path, int colours) {
    std::ofstream out(path, std::ios::binary);
    out << "GIMP Palette\nName: Test\nColumns: 6\n#\n";
    for (int i = 0; i < colours; ++i) out << (i * 10) << " " << (255 - i) << " " << (i * 3) << "\tColour " << i << "\n";
  }
};

TEST_F(PanelsTest, BrushThumbnailsSelectAndMarkTheirBrush) {
  // Brush numbers start at 1, so the gadget at kFirstBrushThumbnail itself belongs to no brush
  // checked here, and number 13 must not exist.
  for (int n = 1; n <= 12; ++n) {
    const FakeGadget* g = tk->Find(ctl::kFirstBrushThumbnail + n);
    ASSERT_NE(g, nullptr) << n;
    EXPECT_EQ(g->parent, ctl::kBrushArea);
    EXPECT_EQ(g->tooltip, "Brush " + std::to_string(n) + ": brush" + std::to_string(n));
  }
  EXPECT_EQ(tk->Find(ctl::kFirstBrushThumbnail + 13), nullptr);
  EXPECT_TRUE(Framed(G().brushIndex));
  Control(ctl::kFirstBrushThumbnail + 7);
  EXPECT_EQ(G().brushIndex, 7);
  EXPECT_TRUE(Framed(7));
  EXPECT_FALSE(Framed(1));
  // The brush loaded is brush 7's picture, as C would have loaded it.
  Image seven;
  // The expected picture is read straight from its file, and the two are compared by width alone.
  ASSERT_TRUE(LoadPicture("brush\\quillmor\\brush7.png", seven).ok);
  EXPECT_EQ(ImageWidth(img::kBrushSource), seven.width);
  Command(108);  // C: the frame follows
  EXPECT_EQ(G().brushIndex, 8);
  EXPECT_TRUE(Framed(8));
  EXPECT_FALSE(Framed(7));
  // Made once and kept: the tab built again makes none anew.
  const int made = BrushThumbnailsMade();
  // The second build must leave the counter where it was, which shows that the pictures are reused
  // and not made again.
  BuildBrushThumbnails();
  EXPECT_EQ(BrushThumbnailsMade(), made);
}

TEST_F(PanelsTest, ImportedGplShowsItsColoursExactlyAndKeepsThem) {
  const fs::path gpl = Folder() / "test.gpl";
  WriteGpl(gpl, 24);
  // The answer is queued before the command, because the file prompt opens and is answered while
  // Command runs.
  tk->answers.push_back(Accept(gpl.string()));
  Command(kCommandImportSwatch);
  // One request means that only the file prompt came up; a failed import would have added an
  // "Error" box.
  EXPECT_TRUE(tk->requests.size() == 1u && tk->requests[0].title != "Error");
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(CellShown(i), RGB(i * 10, 255 - i, i * 3)) << i;
  }
  EXPECT_EQ(CellShown(24), CellShown(99));  // empty cells look alike
  // (240, 231, 72) is what WriteGpl's formula would give for i = 24, so the first cell past the 24
  // imported ones must not show it.
  EXPECT_NE(CellShown(24), RGB(240, 231, 72));
  PointAtCell(3);
  OnPanelPointerMove();
  EXPECT_EQ(tk->Find(ctl::kSwatchGrid)->tooltip, "Colour 3 (30 252 9)");
  // Kept with the user's settings, read again at the next start.
  ASSERT_TRUE(fs::exists(UserPalettePath()));
  // Emptied in memory first, so that whatever the load brings back can only have come from the
  // saved file.
  SwatchPalette() = Palette{};
  LoadSwatchPalette();
  ASSERT_TRUE(SwatchPalette()[23].has_value());
  // Index 23 is the last imported colour: 23 * 10 = 230, 255 - 23 = 232, 23 * 3 = 69. The empty
  // index 24 after it shows that nothing extra was saved.
  EXPECT_EQ(SwatchPalette()[23]->colour, RGB(230, 232, 69));
  EXPECT_FALSE(SwatchPalette()[24].has_value());
}

TEST_F(PanelsTest, ClickPicksCtrlClickStoresDeleteClears) {
  SwatchPalette() = Palette{};
  SwatchPalette()[4] = Swatch{RGB(1, 2, 3), ""};
  // The palette was assigned directly, which does not redraw the grid, so it is shown anew before
  // the click.
  ShowSwatchGrid();
  PointAtCell(4);
  // The click event carries no cell. The cell comes from the pointer's place, so PointAtCell has
  // to run before it.
  Control(ctl::kSwatchGrid);
  EXPECT_EQ(G().colorFG & 0xFFFFFFu, RGB(1, 2, 3));
  EXPECT_EQ(RecentColours().Colours().front(), RGB(1, 2, 3));
  // Ctrl held: the front colour goes into the cell under the pointer.
  G().colorFG = RGB(90, 80, 70);
  PointAtCell(15);
  // Ctrl is held by sending its key-down through the dispatcher, and it stays held until the
  // key-up below. Without that key-up the later steps would run with Ctrl still down.
  Send(KeyDown(kVkControl));
  Control(ctl::kSwatchGrid);
  Send([] {
    Event e;
    e.kind = EventKind::kKeyUp;
    e.key = kVkControl;
    return e;
  }());
  EXPECT_EQ(CellShown(15), RGB(90, 80, 70));
  // Storing goes one way only: the front colour is copied into the cell and stays as it was.
  EXPECT_EQ(G().colorFG & 0xFFFFFFu, RGB(90, 80, 70));
  // Delete over a cell clears it; over nothing it does nothing.
  PointAtCell(4);
  Send(KeyDown(kVkDelete));
  EXPECT_FALSE(SwatchPalette()[4].has_value());
  // A pointer left of the grid is over no cell, so this second Delete must leave the colour stored
  // in cell 15 alone.
  tk->mouseX = -1;
  Send(KeyDown(kVkDelete));
  EXPECT_TRUE(SwatchPalette()[15].has_value());
  // What the grid holds is kept.
  LoadSwatchPalette();
  ASSERT_TRUE(SwatchPalette()[0].has_value());  // the file closes the gaps up
  // Cell 4 was cleared, so the colour from cell 15 is the only one left in the file and comes back
  // at index 0.
  EXPECT_EQ(SwatchPalette()[0]->colour, RGB(90, 80, 70));
}

TEST_F(PanelsTest, PictureSwatchMostFrequentFirstBadFileSaysSo) {
  Image picture;
  ASSERT_TRUE(MakeImage(picture, 10, 1, 24));
  // Seven pixels of the first colour and three of the second, so the order by frequency puts (5,
  // 6, 7) in cell 0 and (200, 0, 0) in cell 1.
  for (int x = 0; x < 10; ++x) picture.pixels[static_cast<std::size_t>(x)] = x < 7 ? RGB(5, 6, 7) : RGB(200, 0, 0);
  ASSERT_TRUE(SavePng(picture, (Folder() / "two.png").string()).ok);
  // Called directly, without the menu, so no file prompt is recorded. An empty string means
  // success.
  EXPECT_EQ(ImportSwatchFile((Folder() / "two.png").string()), "");
  EXPECT_EQ(CellShown(0), RGB(5, 6, 7));
  EXPECT_EQ(CellShown(1), RGB(200, 0, 0));
  EXPECT_FALSE(SwatchPalette()[2].has_value());
  // Neither a palette nor a picture: a clear message, the palette as it was.
  std::ofstream(Folder() / "notes.gpl") << "hello";
  tk->answers.push_back(Accept((Folder() / "notes.gpl").string()));
  Command(kCommandImportSwatch);
  // The first request is the file prompt and the second the error box; the direct import above
  // added none.
  ASSERT_EQ(tk->requests.size(), 2u);
  EXPECT_EQ(tk->requests[1].title, "Error");
  EXPECT_NE(tk->requests[1].text.find("notes.gpl"), std::string::npos);
  EXPECT_EQ(CellShown(1), RGB(200, 0, 0));
}

TEST_F(PanelsTest, ExportedPaletteIsAGimpPalette) {
  SwatchPalette() = Palette{};
  SwatchPalette()[0] = Swatch{RGB(10, 20, 30), "Slate"};
  // The name is given without an extension, and the file is looked for as "mine.gpl": the export
  // has to add the ending.
  const fs::path out = Folder() / "mine";
  tk->answers.push_back(Accept(out.string()));
  Command(kCommandExportSwatch);
  std::ifstream in(Folder() / "mine.gpl", std::ios::binary);
  // The extra parentheses around the first iterator are needed. Without them C++ reads the line as
  // the declaration of a function named text.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto back = ParseGpl(text);
  ASSERT_TRUE(back.has_value());
  // Reading the file back must give exactly one swatch, with its name: the empty cells of the
  // palette are not written.
  EXPECT_EQ(*back, (std::vector<Swatch>{{RGB(10, 20, 30), "Slate"}}));
}

TEST_F(PanelsTest, RecentColoursNewestFirstUnderTheSwatches) {
  // Start-up may have left colours in the list, so it is emptied to make the three below the whole
  // of it.
  RecentColours().Clear();
  for (Color c : {RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3)}) SetPaintColor(c);
  const FakeGadget* row = tk->Find(ctl::kColourHistory);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->image.has_value());
  EXPECT_EQ(row->image->At(2, 2) & 0xFFFFFFu, RGB(3, 3, 3));
  // Each recent colour is 8 pixels wide, so x = 8 + 2 falls in the second. The click below at 16 +
  // 3 falls in the third, which holds the oldest colour, (1, 1, 1).
  EXPECT_EQ(row->image->At(8 + 2, 2) & 0xFFFFFFu, RGB(2, 2, 2));
  // A click on the third picks it again, and it comes to the front.
  tk->mouseX = tk->GadgetInnerWindowX(ctl::kColourHistory) + 16 + 3;
  tk->mouseY = tk->GadgetInnerWindowY(ctl::kColourHistory) + 3;
  Control(ctl::kColourHistory);
  EXPECT_EQ(G().colorFG & 0xFFFFFFu, RGB(1, 1, 1));
  EXPECT_EQ(tk->Find(ctl::kColourHistory)->image->At(2, 2) & 0xFFFFFFu, RGB(1, 1, 1));
}

TEST_F(PanelsTest, PresetSavedFromThePromptAndChosenFromTheList) {
  Presets().clear();
  // The presets were cleared directly, so the list is filled again to match, with -1 for no chosen
  // entry.
  ShowPresetList(-1);
  G().brushSize = 77;
  tk->answers.push_back(Cancel());  // the name prompt cancelled: nothing kept
  Control(ctl::kPresetSave);
  EXPECT_TRUE(Presets().empty());
  tk->answers.push_back(Accept("  Big one "));
  Control(ctl::kPresetSave);
  ASSERT_EQ(Presets().size(), 1u);
  // The name was typed with blanks at both ends; they are trimmed, while the one between the words
  // stays.
  EXPECT_EQ(Presets()[0].name, "Big one");
  EXPECT_EQ(tk->Find(ctl::kPresetList)->items, (std::vector<std::string>{"Big one"}));
  EXPECT_TRUE(fs::exists(UserPresetsPath()));
  // Moved away from 77, so that the checks below pass only if choosing the preset brings the size
  // back.
  G().brushSize = 5;
  // The list's state is set before the change event, as a real list has already moved its
  // selection when it reports one.
  tk->SetGadgetState(ctl::kPresetList, 0);
  Control(ctl::kPresetList, kEventChange);
  EXPECT_EQ(G().brushSize, 77);
  EXPECT_EQ(tk->Find(ctl::kSizeSlider)->state, 77);
  EXPECT_EQ(tk->Find(ctl::kSizeLabel)->text, "Size(77)");
}

TEST_F(PanelsTest, ImportBrushPresetFromAPictureOrAPresetFile) {
  Presets().clear();
  Image shape;
  // A width of 9 serves as the mark by which the loaded brush is recognised further down.
  ASSERT_TRUE(MakeImage(shape, 9, 5, 32));
  for (Color& c : shape.pixels) c = RGBA(0, 0, 0, 255);
  ASSERT_TRUE(SavePng(shape, (Folder() / "leaf.png").string()).ok);
  tk->answers.push_back(Accept((Folder() / "leaf.png").string()));
  Command(kCommandImportBrushPreset);
  EXPECT_TRUE(tk->requests.size() == 1u && tk->requests[0].title != "Error");
  ASSERT_EQ(Presets().size(), 1u);
  // The preset is named after the file without its extension, while the picture itself is stored
  // in the user's brush folder as brush1.png.
  EXPECT_EQ(Presets()[0].name, "leaf");
  EXPECT_EQ(Presets()[0].brushFolder, UserBrushFolder());
  EXPECT_TRUE(fs::exists(fs::path(UserBrushFolder()) / "brush1.png"));
  EXPECT_EQ(G().brushDirectory, UserBrushFolder());  // chosen at once
  EXPECT_EQ(ImageWidth(img::kBrushSource), 9);
  // A preset file adds its presets.
  std::ofstream(Folder() / "more.ini") << "[presets]\ncount=2\n[preset1]\nname=A\n[preset2]\nname=B\n";
  EXPECT_EQ(ImportBrushPresetFile((Folder() / "more.ini").string()), "");
  // The one preset from the picture plus the two from the file: a preset file adds to the list and
  // does not replace it.
  EXPECT_EQ(Presets().size(), 3u);
  // Anything else: a clear message, nothing added.
  std::ofstream(Folder() / "junk.bin") << "\x01\x02junk";
  tk->answers.push_back(Accept((Folder() / "junk.bin").string()));
  Command(kCommandImportBrushPreset);
  // The earlier import left its own request in the list, so the box is looked up as the last one
  // and not by a fixed index.
  EXPECT_EQ(tk->requests.back().title, "Error");
  EXPECT_NE(tk->requests.back().text.find("junk.bin"), std::string::npos);
  EXPECT_EQ(Presets().size(), 3u);
}

// A command and what every control showing its setting must say afterwards.
struct AgreeCase {
  const char* what;
  MenuItemNumber command;
  const char* typed;  // the prompt's answer ("" when it asks nothing)
  ControlNumber slider;
  int position;
  ControlNumber label;
  const char* labelText;
};

// The rows run in order on one running program and build on each other. The step up expects 173
// because the first row typed 123, and the step down returns to 123, so a row that changes the
// size must not be put between them.
TEST_F(PanelsTest, TypedValuesMoveTheirSliderAndLabel) {
  const AgreeCase cases[] = {
      {"S: size", 107, "123", ctl::kSizeSlider, 123, ctl::kSizeLabel, "Size(123)"},
      {"T: opacity", 105, "90", ctl::kOpacitySlider, 90, ctl::kOpacityLabel, "Opac(90)"},
      {"Y: mix", 111, "33", ctl::kMixSlider, 33, ctl::kMixLabel, "Mix(33)"},
      {"scatter", 103, "40", ctl::kScatterSlider, 40, ctl::kScatterLabel, "Diff(40)"},
      {"Z: a size step up", 114, "", ctl::kSizeSlider, 173, ctl::kSizeLabel, "Size(173)"},
      {"A: a size step down", 115, "", ctl::kSizeSlider, 123, ctl::kSizeLabel, "Size(123)"},
      {"spacing", 104, "250", ctl::kSpacingSlider, 250, ctl::kSpacingLabel, "Space(250)"},
      {"minimum size", 112, "45", ctl::kMinSizeSlider, 45, ctl::kMinSizeLabel, "Min(45)"},
      {"viscosity", 113, "12", ctl::kViscositySlider, 12, ctl::kViscosityLabel, "Visc(12)"},
      {"smoothing", kCommandSmoothing, "60", ctl::kSmoothingSlider, 60, ctl::kSmoothingLabel, "Smooth(60)"},
  };
  for (const AgreeCase& c : cases) {
    // An answer is queued only for commands that ask. One queued for a size step would be left
    // over for a later row's prompt.
    if (*c.typed) tk->answers.push_back(Accept(c.typed));
    Command(c.command);
    EXPECT_EQ(tk->Find(c.slider)->state, c.position) << c.what;
    EXPECT_EQ(tk->Find(c.label)->text, c.labelText) << c.what;
  }
}

// Takes the first entry with this command number; a command that no entry has counts as unchecked.
bool MenuChecked(FakeToolkit& t, MenuItemNumber n) {
  for (const FakeMenuItem& item : t.menuItems) {
    if (item.command == n) return item.checked;
  }
  return false;
}

TEST_F(PanelsTest, RandomBoxesAndMenuChecksStayInStep) {
  // Each way of switching: the setting, its box and its menu check agree.
  const struct {
    const char* what;
    std::function<void()> toggle;
    ControlNumber box;
    MenuItemNumber menu;
  } cases[] = {
      {"D: random size", [this] { Command(100); }, ctl::kRandomSizeBox, 100},
      {"random size box",
       [this] {
         // Sending the event does not flip the box, so its state is turned over first, 0 to 1 or 1
         // to 0, as a real check box does before it reports the click.
         tk->SetGadgetState(ctl::kRandomSizeBox, 1 - tk->GetGadgetState(ctl::kRandomSizeBox));
         Control(ctl::kRandomSizeBox);
       },
       ctl::kRandomSizeBox, 100},
      {"random rotation menu", [this] { Command(101); }, ctl::kRandomRotationBox, 101},
      {"random rotation box",
       [this] {
         tk->SetGadgetState(ctl::kRandomRotationBox, 1 - tk->GetGadgetState(ctl::kRandomRotationBox));
         Control(ctl::kRandomRotationBox);
       },
       ctl::kRandomRotationBox, 101},
  };
  for (const auto& c : cases) {
    // Two rounds test both directions, on and off, and leave the setting as the next case expects
    // to find it.
    for (int twice = 0; twice < 2; ++twice) {
      c.toggle();
      // The size setting is stored the other way round: random size is on when fixedSize is 0.
      // Every menu number other than 100 is read as random rotation, so a case for a third setting
      // needs a branch of its own.
      const bool on = c.menu == 100 ? G().fixedSize == 0 : G().randomRotation != 0;
      EXPECT_EQ(tk->Find(c.box)->state != 0, on) << c.what;
      EXPECT_EQ(MenuChecked(*tk, c.menu), on) << c.what;
    }
  }
}

}  // namespace
}  // namespace colvaro::testing
