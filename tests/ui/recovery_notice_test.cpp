// Telling the painter that recovery copies cannot be written: the first
// failure of a run shows in the status bar and a box, the ones after it are
// quiet while the copy is tried again, and a copy written ends the run.
#include "ui/recovery_notice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/app_settings.h"
#include "app/language.h"
#include "document/workspace.h"
#include "io/ora_file.h"
#include "io/recovery.h"
#include "ui/shell_fixture.h"
#include "ui/stroke_input.h"
#include "ui/tools/tool_controller.h"

namespace colvaro::testing {
namespace {

constexpr int kMessageField = 3;

class RecoveryNoticeTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(StartUpProgram());
    const char* old = std::getenv("XDG_STATE_HOME");
    saved_ = old ? old : "";
    ::setenv("XDG_STATE_HOME", (Folder() / "state").c_str(), 1);
    ResetAppSettings();
    AppSet().recoverySeconds = 300;
    EndRecovery();
    ShowRecoveryResult({true, "", ""});  // no run of failures from an earlier test
    tk->requests.clear();
  }
  void TearDown() override {
    EndRecovery();
    if (saved_.empty()) {
      ::unsetenv("XDG_STATE_HOME");
    } else {
      ::setenv("XDG_STATE_HOME", saved_.c_str(), 1);
    }
    ShellTest::TearDown();
  }
  // The main loop's ticks over one interval from `start`, the worker waited for.
  static void Interval(std::uint32_t start) {
    TickRecoveryCopy(start);
    TickRecoveryCopy(start + 300000);
    WaitForRecovery();
    TickRecoveryCopy(start + 300001);
  }
  void Paint() { Drag(WindowXOf(5), WindowYOf(5), WindowXOf(60), WindowYOf(40), 6); }
  static void Block() { std::filesystem::create_directories(RecoveryPath()); }  // a folder where the file goes
  static void Unblock() { std::filesystem::remove(RecoveryPath()); }
  std::vector<ModalRequest> Boxes() const {
    std::vector<ModalRequest> boxes;
    for (const ModalRequest& r : tk->requests) {
      if (r.kind == ModalRequest::Kind::kMessage) boxes.push_back(r);
    }
    return boxes;
  }
  std::string saved_;
};

TEST_F(RecoveryNoticeTest, TheFirstFailureOfARunShowsOnceAndAgainAfterACopyIsWritten) {
  Block();
  Paint();
  ASSERT_TRUE(CurrentDocument().modified);
  Interval(0);
  std::vector<ModalRequest> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Recovery copy");
  EXPECT_EQ(boxes[0].icon, MessageIcon::kWarning);
  EXPECT_EQ(boxes[0].text.rfind("The recovery copy of the painting cannot be written:\n" + RecoveryPath() + "\n(", 0),
            0u)
      << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("Colvaro keeps trying."), std::string::npos) << boxes[0].text;
  EXPECT_EQ(tk->StatusBarFieldText(kMessageField), "Recovery copy not written");

  // Tried again each interval, quietly.
  Interval(400000);
  Interval(800000);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(tk->StatusBarFieldText(kMessageField), "Recovery copy not written");

  // Written at last: the status text goes.
  Unblock();
  Interval(1200000);
  ASSERT_TRUE(std::filesystem::is_regular_file(RecoveryPath()));
  EXPECT_EQ(tk->StatusBarFieldText(kMessageField), "");
  EXPECT_EQ(Boxes().size(), 1u);

  // A later failure is a new run: shown again, in the interface's language.
  G().languageCode = "fr";
  LoadLanguageTable();
  Unblock();
  Block();
  Paint();
  Interval(1600000);
  boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].title, "Copie de secours");
  EXPECT_EQ(boxes[1].text.rfind("La copie de secours de la peinture ne peut pas être écrite :\n", 0), 0u)
      << boxes[1].text;
  EXPECT_EQ(tk->StatusBarFieldText(kMessageField), "Copie de secours non écrite");
}

// A failure during a stroke is in the status bar at once; its box waits for
// the release, which it would otherwise take.
TEST_F(RecoveryNoticeTest, TheBoxWaitsForTheStrokeToEnd) {
  MoveTo(WindowXOf(5), WindowYOf(5));
  Press(WindowXOf(5), WindowYOf(5));
  MoveTo(WindowXOf(20), WindowYOf(15));
  ASSERT_TRUE(StrokeRunning());
  ShowRecoveryResult({false, RecoveryPath(), "Read-only file system"});
  TickRecoveryCopy(0);
  EXPECT_EQ(tk->StatusBarFieldText(kMessageField), "Recovery copy not written");
  EXPECT_TRUE(Boxes().empty());
  Release();
  ASSERT_FALSE(StrokeRunning());
  TickRecoveryCopy(10);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].text.find("(Read-only file system)"), std::string::npos) << Boxes()[0].text;
  TickRecoveryCopy(20);
  EXPECT_EQ(Boxes().size(), 1u);
}

// A copy taken while a paste floats holds the layer as laid, without the
// paste's preview; the preview stays on the screen and lays as it would.
TEST_F(RecoveryNoticeTest, ACopyTakenWhileAPasteFloatsLeavesThePasteOut) {
  Paint();
  const Image laid = *LayerImage(501);
  Image picture;
  ASSERT_TRUE(MakeImage(picture, 30, 20, 32));
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = RGBA(200, i % 251, 7, 255);
  tk->clipboard = picture;
  Command(43);  // Paste: it floats
  ASSERT_TRUE(tools::FloatingPasteOpen());
  const Image shown = *LayerImage(501);
  ASSERT_NE(shown.pixels, laid.pixels);
  Interval(0);
  ASSERT_TRUE(std::filesystem::is_regular_file(RecoveryPath()));
  OraDocument copy;
  std::string error;
  ASSERT_TRUE(LoadOra(RecoveryPath(), copy, error)) << error;
  ASSERT_EQ(copy.layers.size(), 1u);
  EXPECT_EQ(copy.layers[0].pixels.pixels, laid.pixels);
  EXPECT_EQ(LayerImage(501)->pixels, shown.pixels);
  ASSERT_TRUE(tools::FloatingPasteOpen());
  Key(EventKind::kKeyDown, kVkReturn);
  EXPECT_EQ(LayerImage(501)->pixels, shown.pixels);
}

// A status text put there since (another message) is not the copy's to clear.
TEST_F(RecoveryNoticeTest, AWrittenCopyLeavesAnotherStatusTextAlone) {
  ShowRecoveryResult({false, RecoveryPath(), "No space left on device"});
  tk->statusTexts[kMessageField] = "Exported: flat.png";
  ShowRecoveryResult({true, RecoveryPath(), ""});
  EXPECT_EQ(tk->StatusBarFieldText(kMessageField), "Exported: flat.png");
}

}  // namespace
}  // namespace colvaro::testing
