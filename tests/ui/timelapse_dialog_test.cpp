// File > Export > Time-lapse... on the started program: the dialog shows the
// kept settings, refuses what cannot be exported and stays up, keeps what it
// was given in colvaro.ini, and the export runs on its worker to the end or
// until Esc stops it, the status bar saying so.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_settings.h"
#include "app/language.h"
#include "io/timelapse_job.h"
#include "ui/shell_fixture.h"
#include "ui/timelapse_export.h"

namespace colvaro::testing {
namespace {

namespace fs = std::filesystem;

constexpr MenuItemNumber kTimelapse = 355;

class TimelapseDialogTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(StartUpProgram());
    tk->requests.clear();
  }
  void TearDown() override {
    CancelTimelapse();
    WaitForTimelapse();
    ShellTest::TearDown();
  }
  void Type(ControlNumber n, const std::string& text) { tk->SetGadgetText(n, text); }
};

TEST_F(TimelapseDialogTest, RefusesBadValuesThenExportsWhatItKeeps) {
  const fs::path frames = Folder() / "frames";
  RunScript(kTimelapse, {[&] {
                           ASSERT_TRUE(tk->IsWindow(kTimelapse));
                           EXPECT_EQ(tk->WindowTitle(kTimelapse), LookUpText("tl_title"));
                           EXPECT_EQ(tk->GetGadgetText(1142), "20");    // seconds
                           EXPECT_EQ(tk->GetGadgetText(1144), "30");    // frames a second
                           EXPECT_EQ(tk->GetGadgetText(1146), "1920");  // fit within
                           EXPECT_EQ(tk->GetGadgetText(1147), "1080");
                           EXPECT_EQ(tk->GetGadgetState(1152), 1);  // leave out undone work
                           tk->SetGadgetState(1140, 3);             // PNG frames
                           Type(1144, "0");
                           QueueControl(ctl::kDialogOk);
                         },
                         [&] {
                           // Refused with a box; the dialog is still up.
                           ASSERT_EQ(tk->MessageTexts().size(), 1u);
                           EXPECT_EQ(tk->MessageTexts()[0], LookUpText("tl_badFps"));
                           ASSERT_TRUE(tk->IsWindow(kTimelapse));
                           Type(1149, "100000");  // seconds held
                           Type(1144, "3");
                           QueueControl(ctl::kDialogOk);
                         },
                         [&] {
                           EXPECT_EQ(tk->MessageTexts().back(), LookUpText("tl_badHold"));
                           Type(1142, "1");
                           Type(1149, "1");
                           tk->answers.push_back(Accept(frames.string()));
                           QueueControl(ctl::kDialogOk);
                         }});
  EXPECT_FALSE(tk->IsWindow(kTimelapse));
  std::optional<TimelapseOutcome> out = WaitForTimelapse();
  ASSERT_TRUE(out);
  EXPECT_EQ(out->result, TimelapseOutcome::Result::kWritten) << out->failure.reason;
  EXPECT_EQ(out->frames, 6);  // 1 s of replay and 1 s held, at 3 a second
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(frames)) files += e.path().extension() == ".png";
  EXPECT_EQ(files, 6u);

  // Kept for the next time, in colvaro.ini.
  ReadAppSettings();
  EXPECT_EQ(AppSet().timelapseFormat, 3);
  EXPECT_EQ(AppSet().timelapseFps, 3);
  EXPECT_EQ(AppSet().timelapseSeconds, 1);
  EXPECT_EQ(AppSet().timelapseHold, 1);
  RunScript(kTimelapse, {[&] {
              EXPECT_EQ(tk->GetGadgetState(1140), 3);
              EXPECT_EQ(tk->GetGadgetText(1144), "3");
              QueueControl(ctl::kDialogCancel);
            }});
}

TEST_F(TimelapseDialogTest, EscStopsARunningExportAndItsFileGoes) {
  const fs::path video = Folder() / "long.webp";
  RunScript(kTimelapse, {[&] {
              tk->SetGadgetState(1140, 2);  // animated WebP
              Type(1142, "3600");           // an hour at 60 a second: far from done when Esc comes
              Type(1144, "60");
              tk->answers.push_back(Accept(video.string()));
              QueueControl(ctl::kDialogOk);
            }});
  ASSERT_TRUE(TimelapseExportRunning());
  Command(23);  // Quit, whose key is Esc
  EXPECT_EQ(G().quitRequested, 0);
  std::optional<TimelapseOutcome> out = WaitForTimelapse();
  ASSERT_TRUE(out);
  EXPECT_EQ(out->result, TimelapseOutcome::Result::kCancelled);
  EXPECT_FALSE(fs::exists(video));
  for (const auto& e : fs::directory_iterator(Folder())) {
    EXPECT_NE(e.path().filename().string().rfind(".long.webp", 0), 0u) << "a temporary left: " << e.path();
  }
}

TEST_F(TimelapseDialogTest, TheStatusBarFollowsTheExportToItsEnd) {
  const fs::path file = Folder() / "short.webp";
  RunScript(kTimelapse, {[&] {
              tk->SetGadgetState(1140, 2);
              Type(1142, "1");
              Type(1144, "2");
              Type(1149, "0");
              tk->answers.push_back(Accept(file.string()));
              QueueControl(ctl::kDialogOk);
            }});
  EXPECT_EQ(tk->statusTexts[3].rfind(LookUpText("tl_exporting") + ": short.webp", 0), 0u) << tk->statusTexts[3];
  EXPECT_TRUE(TimelapsePending());
  while (TimelapseExportRunning()) PollTimelapse();
  EXPECT_EQ(tk->statusTexts[3], LookUpText("msg_exported") + ": short.webp");
  EXPECT_TRUE(fs::exists(file));
}

}  // namespace
}  // namespace colvaro::testing
