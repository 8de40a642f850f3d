// The export's encoding and writing on a worker: the picture is the one of the
// moment the export began, the status bar follows it, quitting waits for it.
#include "io/export_job.h"

#include <atomic>
#include <filesystem>
#include <thread>

#include "app/language.h"
#include "document/history.h"
#include "document/workspace.h"
#include "io/picture_export.h"
#include "io_fixture.h"
#include "platform/clock.h"
#include "ui/commands.h"
#include "ui/file_jobs.h"
#include "ui/picture_commands.h"

namespace colvaro::testing {
namespace {

class ExportJobTest : public IoTest {
 protected:
  // A document large enough that the worker is still deflating while the
  // painter goes on: two layers of fine noise.
  void SetUp() override {
    IoTest::SetUp();
    G().languageCode = "";  // no language file: the English texts
    LoadLanguageTable();
    CurrentDocument().width = 1200;
    CurrentDocument().height = 900;
    ResetCanvasSurface(1200, 900);
    FreeAllImages();
    CurrentDocument().layers.clear();
    AddLayer();
    AddLayer();
    std::uint32_t seed = 7;
    for (ImageNumber n : {501, 502}) {
      for (Color& p : Pixels(n).pixels) {
        seed = seed * 1664525u + 1013904223u;
        p = (seed >> 3) | (n == 501 ? 0xFF000000u : 0u);
      }
    }
  }

  // The flattened picture the export should write now.
  static Image Flattened() {
    FlattenForExport();
    Image flat = *GetImage(img::kExport);
    FreeImage(img::kExport);
    return flat;
  }

  // What a painter does meanwhile: strokes over both layers, marked as dabs
  // mark them, the step told before the pixels change.
  static void PaintOverEverything() {
    for (int pass = 0; pass < 3; ++pass) {
      const HistoryStep step;
      for (ImageNumber n : {501, 502}) {
        BeforeLayerChange(LayerIdAt(n), Pixels(n).Bounds());
        for (Color& p : Pixels(n).pixels) p = RGBA(pass * 40, 200, 10, 255);
        MarkCanvasAll();
      }
      CurrentDocument().modified = true;
    }
  }
};

TEST_F(ExportJobTest, PaintingDuringAnExportLeavesThePictureAsItWasWhenItBegan) {
  const Image expected = Flattened();
  Answer(Path("moment"));
  ExportPng();
  EXPECT_TRUE(ExportPending());
  EXPECT_FALSE(IsImage(img::kExport));  // the worker has its own copy
  PaintOverEverything();
  WaitForExport();
  const Image written = Load(Path("moment.png"));
  EXPECT_EQ(written.width, 1200);
  EXPECT_EQ(written.pixels, expected.pixels);
  EXPECT_TRUE(CurrentDocument().modified);  // what was painted meanwhile is not in the file
  EXPECT_TRUE(Messages().empty());

  // The same for the JPEG export: the file equals one written at once from
  // the picture of the start.
  Image ground = expected;
  LayOverWhite(ground);
  ASSERT_TRUE(SaveJpeg(ground, 80, Path("direct.jpg")).ok);
  for (ImageNumber n : {501, 502}) Pixels(n).pixels.assign(Pixels(n).pixels.size(), 0);
  // Back to the start's layers: the expected picture as layer one.
  Pixels(501).pixels = expected.pixels;
  Answer("8");
  Answer(Path("moment.jpg"));
  ExportJpeg();
  PaintOverEverything();
  WaitForExport();
  EXPECT_EQ(Contents(Path("moment.jpg")), Contents(Path("direct.jpg")));
}

TEST_F(ExportJobTest, TheStatusBarFollowsTheExport) {
  Answer(Path("shown.png"));
  ExportPng();
  EXPECT_EQ(fake->statusTexts[3].rfind("Exporting: shown.png ", 0), 0u) << fake->statusTexts[3];
  for (int i = 0; i < 20000 && fake->statusTexts[3].rfind("Exported", 0) != 0; ++i) {
    PollExport();  // the main loop's polling
    Delay(1);
  }
  EXPECT_EQ(fake->statusTexts[3], "Exported: shown.png");
  EXPECT_TRUE(ExportPending());  // the text stays a while, the loop keeps polling
  EXPECT_EQ(Load(Path("shown.png")).width, 1200);
}

TEST_F(ExportJobTest, ASecondExportStartsWithoutWaitingForTheFirstAndIsWrittenAfterIt) {
  const Image expected = Flattened();
  std::atomic<bool> release{false};
  std::atomic<bool> firstMade{false};
  // The first export's worker is held until the second has been asked for; a
  // watchdog lets it go anyway, so that a start that waits shows as a failure.
  std::thread watchdog([&] {
    for (int i = 0; i < 300 && !release; ++i) Delay(10);
    release = true;
  });
  StartExport(
      [&](Image& out) {
        while (!release) Delay(1);
        out = expected;
        firstMade = true;
        return true;
      },
      1200, 900, ExportRequest{ExportRequest::Format::kPng, 100, false, Path("first.png")});
  Answer(Path("second.png"));
  ExportPng();
  EXPECT_FALSE(release);  // the main thread went on at once
  EXPECT_FALSE(firstMade);
  release = true;
  watchdog.join();
  for (int i = 0; i < 20000 && fake->statusTexts[3] != "Exported: second.png"; ++i) {
    PollExport();
    Delay(1);
  }
  EXPECT_EQ(fake->statusTexts[3], "Exported: second.png");
  EXPECT_FALSE(ExportRunning());
  EXPECT_EQ(Load(Path("first.png")).pixels, expected.pixels);
  EXPECT_EQ(Load(Path("second.png")).pixels, expected.pixels);
  // The second was written after the first.
  EXPECT_LE(std::filesystem::last_write_time(Path("first.png")), std::filesystem::last_write_time(Path("second.png")));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ExportJobTest, QuittingWaitsForTheExportAndAsksAboutWhatWasPaintedSince) {
  CurrentDocument().modified = true;
  Answer(Path("last.png"));
  ExportPng();
  EXPECT_FALSE(CurrentDocument().modified);  // exported as far as the quit question is concerned
  EXPECT_TRUE(ConfirmQuit());                // nothing asked: the export has been written
  EXPECT_EQ(Load(Path("last.png")).height, 900);
  EXPECT_TRUE(fake->requests.back().kind == ModalRequest::Kind::kSaveFile);

  Answer(Path("again.png"));
  ExportPng();
  PaintOverEverything();
  Answer("Non");
  ConfirmQuit();
  EXPECT_EQ(Load(Path("again.png")).height, 900);
  EXPECT_TRUE(fake->requests.back().kind == ModalRequest::Kind::kYesNo);

  // A failed export gives the document its modified mark back.
  CurrentDocument().modified = true;
  Answer(Path("no/folder/x.png"));
  ExportPng();
  Answer("Oui");
  EXPECT_TRUE(ConfirmQuit());
  EXPECT_TRUE(ShowedError(Path("no/folder/x.png")));
  EXPECT_TRUE(CurrentDocument().modified);
  EXPECT_TRUE(fake->requests.back().kind == ModalRequest::Kind::kYesNo);
}

}  // namespace
}  // namespace colvaro::testing
