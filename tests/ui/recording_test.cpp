// The painting's recording, made by a real session of the program (tools,
// commands, undo and redo), and its replay: byte for byte the document's
// layers, with undone work left out when asked, kept through a .ora.
#include "document/recording.h"

#include <gtest/gtest.h>

#include "app/app_settings.h"
#include "document/document_replay.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "io/document_open.h"
#include "io/document_ora.h"
#include "io/ora_read.h"
#include "io/ora_recording.h"
#include "io/ora_write.h"
#include "io/zip_archive.h"
#include "paint/brush.h"
#include "paint/brush_images.h"
#include "platform/atomic_file.h"
#include "platform/random.h"
#include "ui/document_switch.h"
#include "ui/recording_commands.h"
#include "ui/select_commands.h"
#include "ui/shell_fixture.h"
#include "ui/stroke_input.h"
#include "ui/tools/move_tool.h"
#include "ui/tools/select_tools.h"
#include "ui/tools/symmetry.h"
#include "ui/tools/tool_controller.h"
#include "ui/undo_commands.h"

namespace colvaro::testing {
namespace {

class RecordingTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    RandomSeed(11);
    UseLanguage("eng");
    ASSERT_TRUE(StartUpProgram());
    // A brush picture that is not symmetric, so that a turn or a mirror shows.
    Image brush;
    ASSERT_TRUE(MakeImage(brush, 30, 30, 32));
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 30; ++x) brush.pixels[y * 30 + x] = RGBA(255, 255, 255, (x * 11 + y * 5) % 256);
    }
    ASSERT_TRUE(PutImage(img::kBrushSource, brush));
    GlobalState& g = G();
    g.brushSize = 30;
    g.brushAlpha = 220;
    g.tool = Tool::kBrush;
    g.canvasGuard = guard::kOpen;
    PrepareSessionBrush();
  }

  void Stroke(int x0, int y0, int x1, int y1) { Drag(WindowXOf(x0), WindowYOf(y0), WindowXOf(x1), WindowYOf(y1), 12); }

  // Strokes with every random switch, the mix and each tool, then the rest of
  // what a painter does, undo and redo among it.
  void PaintASession() {
    GlobalState& g = G();
    g.fixedSize = 0;
    g.sizeMinPercent = 30;
    g.randomRotation = 1;
    g.randomScatter = 1;
    g.brushScatter = 40;
    g.randomOpacity = 1;
    g.randomColor = 1;
    UsePaintColor(RGB(200, 40, 30));
    Stroke(100, 100, 600, 300);
    g.mixEnabled = 1;
    g.mixFactor = 0.4f;
    g.viscosity = 2;
    g.brushSpace = 20;
    UsePaintColor(RGB(20, 90, 200));
    Stroke(500, 120, 150, 340);  // mixes across the first stroke, a dab at a time
    g.brushSpace = 0;
    Stroke(120, 330, 560, 130);  // mixes under the pointer
    g.mixEnabled = 0;
    Command(tools::kCommandMirrorVertical);
    Stroke(200, 500, 400, 700);
    Command(tools::kCommandMirrorVertical);
    g.tool = Tool::kBrushEraser;
    Command(tools::kCommandBrushEraser);
    Stroke(100, 200, 700, 220);
    Command(tools::kCommandCircleEraser);
    Stroke(300, 100, 320, 600);
    Command(tools::kCommandBrush);
    Command(tools::kCommandSimpleLine);
    Stroke(50, 800, 900, 760);
    Command(tools::kCommandBox);
    Stroke(600, 600, 800, 900);
    Command(tools::kCommandBrush);
    Stroke(700, 100, 900, 500);
    Command(kCommandUndo);  // the stroke goes, for good
    Command(tools::kCommandSelectRectangle);
    Stroke(150, 150, 450, 450);
    Command(kCommandFillSelection);
    Command(tools::kCommandMove);
    Stroke(300, 300, 360, 340);
    Command(kCommandDeselect);
    Command(187);  // Negative
    Command(180);  // New Layer
    Command(tools::kCommandBrush);
    Stroke(80, 600, 500, 900);
    Command(kCommandUndo);
    Command(kCommandRedo);
    Command(288);  // New Group
    Command(kCommandUndo);
    Command(kCommandRedo);
  }
};

TEST_F(RecordingTest, TheReplayOfASessionEqualsItsLayersByteForByte) {
  PaintASession();
  const ReplayCheck check = CheckReplay(CurrentDocument());
  EXPECT_TRUE(check.recorded);
  EXPECT_TRUE(check.equal) << check.detail << " at " << check.firstDivergence;
  EXPECT_GT(check.operations, 20u);
  EXPECT_EQ(check.firstDivergence, 0u);
}

// Leaving undone work out gives the picture without the undone stroke, and
// the frames advance by dabs and operations.
TEST_F(RecordingTest, LeavingUndoneWorkOutGivesThePictureWithoutIt) {
  Stroke(100, 100, 600, 300);
  Stroke(100, 500, 600, 500);
  Command(kCommandUndo);
  const auto all = MakeDocumentReplay(CurrentDocument(), ReplayOptions{false});
  const auto kept = MakeDocumentReplay(CurrentDocument(), ReplayOptions{true});
  EXPECT_GT(all->TotalWork(), kept->TotalWork());
  ASSERT_TRUE(kept->AdvanceTo(kept->TotalWork()));
  Image picture;
  kept->Compose(picture);
  const Image* layer = CurrentDocument().PixelsOf(CurrentDocument().activeLayer);
  // One layer over transparency: the composite is the layer.
  EXPECT_EQ(picture.pixels, layer->pixels);
  // Halfway through the whole replay, the undone stroke is being painted.
  ASSERT_TRUE(all->AdvanceTo(all->TotalWork() * 3 / 4));
  EXPECT_LT(all->WorkDone(), all->TotalWork());
  all->Compose(picture);
  EXPECT_NE(picture.pixels, layer->pixels);
  ASSERT_TRUE(all->AdvanceTo(all->TotalWork()));
  all->Compose(picture);
  EXPECT_EQ(picture.pixels, layer->pixels);
}

// Saved and opened, the recording goes on: the replay of the opened file
// equals it, with strokes after the opening too.
TEST_F(RecordingTest, TheOraKeepsTheRecording) {
  PaintASession();
  const std::string path = (Folder() / "recorded.ora").string();
  std::string error;
  ASSERT_TRUE(WriteDocumentOra(path, error)) << error;
  OraDocument opened;
  FileFailure failure;
  std::string oraPath;
  ASSERT_TRUE(ReadDocumentFile(path, opened, oraPath, failure));
  EXPECT_TRUE(opened.notes.empty());
  ASSERT_TRUE(opened.recording);
  AddShownDocument();
  TakeDocument(std::move(opened), oraPath);
  ShowCurrentDocument();
  const std::size_t before = MakeReplay(CurrentDocument(), {})->Operations();
  Command(180);  // a layer to paint on over the group the file had selected
  Command(tools::kCommandBrush);
  Stroke(400, 400, 800, 800);
  const ReplayCheck check = CheckReplay(CurrentDocument());
  EXPECT_TRUE(check.equal) << check.detail;
  EXPECT_GT(check.operations, before);
}

// An opened file's recording is read only when it is first needed (here the
// save): a file opened and saved again gets its entry back byte for byte, and
// what is painted after goes on from it.
TEST_F(RecordingTest, AnOpenedRecordingIsReadWhenFirstNeededAndSavedBackAsItCame) {
  PaintASession();
  const auto entryOf = [](const std::string& path) {
    std::string file, entry;
    EXPECT_TRUE(ReadWholeFile(path, file));
    ZipReader zip;
    ZipReader::Refusal why = ZipReader::Refusal::kNone;
    std::string detail;
    EXPECT_TRUE(zip.Open({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()}, 100, why, detail));
    EXPECT_EQ(zip.Read(kOraRecording, kMaxRecordingBytes, entry), ZipReader::Status::kOk);
    return entry;
  };
  const std::string first = (Folder() / "first.ora").string(), again = (Folder() / "again.ora").string();
  std::string error;
  ASSERT_TRUE(WriteDocumentOra(first, error)) << error;
  const std::string entry = entryOf(first);
  ASSERT_GT(entry.size(), 1000u);
  OraDocument opened;
  FileFailure failure;
  std::string oraPath;
  ASSERT_TRUE(ReadDocumentFile(first, opened, oraPath, failure));
  AddShownDocument();
  TakeDocument(std::move(opened), oraPath);
  ShowCurrentDocument();
  const std::uint64_t inflated = ZipBytesInflated();
  ASSERT_TRUE(WriteDocumentOra(again, error)) << error;
  EXPECT_GE(ZipBytesInflated() - inflated, entry.size());  // read now, not as the file opened
  EXPECT_EQ(entryOf(again), entry);
  Command(tools::kCommandBrush);
  Stroke(400, 400, 800, 800);
  const ReplayCheck check = CheckReplay(CurrentDocument());
  EXPECT_TRUE(check.equal) << check.detail;
}

// A recording entry that is not one is passed over with a note, and the
// opened document records afresh from its picture.
TEST_F(RecordingTest, AHostileEntryIsIgnoredWithANote) {
  Stroke(100, 100, 600, 300);
  const std::string good = RecordingFileBytes(CurrentDocument());
  for (const std::string& bad :
       {good.substr(0, 3), good.substr(0, good.size() - 7), std::string("CVRC\x07\0\0\0", 8)}) {
    OraWriteInput input = CurrentDocumentForOra();
    std::erase_if(input.extraEntries, [](const OraExtraEntry& e) { return e.first == kOraRecording; });
    input.extraEntries.emplace_back(kOraRecording, std::make_shared<const std::string>(bad));
    std::string bytes, error;
    ASSERT_TRUE(EncodeOra(input, bytes, error)) << error;
    OraDocument opened;
    ASSERT_TRUE(DecodeOra({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, opened, error));
    EXPECT_FALSE(opened.recording);
    ASSERT_EQ(opened.notes.size(), 1u);
    EXPECT_NE(opened.notes[0].find("recording could not be read"), std::string::npos) << opened.notes[0];
    AddShownDocument();
    TakeDocument(std::move(opened), "");
    EXPECT_TRUE(CheckReplay(CurrentDocument()).equal);
  }
}

// Parameters > Record the painting turns it off (kept in colvaro.ini) and
// on; the debug entry replays up to an operation into a document of its own.
TEST_F(RecordingTest, TheParametersEntryAndTheReplayToAnOperation) {
  Stroke(100, 100, 600, 300);
  Stroke(100, 400, 600, 400);
  Command(kCommandRecordPainting);
  EXPECT_FALSE(AppSet().recordPainting);
  ReadAppSettings();
  EXPECT_FALSE(AppSet().recordPainting);
  EXPECT_TRUE(RecordingFileBytes(CurrentDocument()).empty());
  Command(kCommandRecordPainting);
  EXPECT_TRUE(AppSet().recordPainting);
  Stroke(100, 600, 600, 600);  // recorded afresh: a snapshot, then this stroke
  const Image painted = *CurrentDocument().PixelsOf(CurrentDocument().activeLayer);
  tk->answers.push_back(Accept("1"));
  Command(kCommandReplayToOperation);
  EXPECT_EQ(CurrentDocument().name, "Replay to 1");
  const Image& replayed = *CurrentDocument().PixelsOf(CurrentDocument().activeLayer);
  EXPECT_NE(replayed.pixels, painted.pixels);  // before the last stroke
  EXPECT_NE(Alpha(replayed.At(300, 400)), 0u);
  EXPECT_EQ(Alpha(replayed.At(300, 600)), 0u);
  Command(kCommandCheckRecording);
  EXPECT_NE(tk->statusTexts[3].find("byte for byte"), std::string::npos) << tk->statusTexts[3];
}

}  // namespace
}  // namespace colvaro::testing
