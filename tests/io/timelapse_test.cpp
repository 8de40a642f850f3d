// The time-lapse export: the frame size, the replay spread over the frames by
// its work, the frames shown first and held, cancelling, refused options and
// the worker, on a painting whose every frame says which work it shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

#include "io/timelapse_job.h"
#include "io/timelapse_plan.h"
#include "platform/codecs/png_codec.h"
#include "support/counting_frames.h"

namespace colvaro {
namespace {

namespace fs = std::filesystem;
using testing::CountingFrames;

// Each test writes into a folder of its own and reads the result back from the files.
// CountingFrames paints a colour that WorkOf turns back into an amount of work, so a decoded frame
// tells how far the replay had come.
class TimelapseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test name keep tests that run at the same time apart. The folder
    // is emptied first in case an earlier run left one of the same name.
    folder_ = fs::temp_directory_path() / ("colvaro_timelapse_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // For PNG frames the path is the folder that receives the files; a test that picks a video
  // format must set a file path instead. Options not set here keep their defaults, among them the
  // size limits and showFirst.
  TimelapseOptions Frames(int seconds, int fps, int hold) const {
    TimelapseOptions o;
    o.format = FrameFormat::kPngFrames;
    o.seconds = seconds;
    o.fps = fps;
    o.holdSeconds = hold;
    o.path = folder_.string();
    return o;
  }

  std::vector<fs::path> Entries() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder_)) out.push_back(e.path());
    // A directory is listed in no particular order. Sorting gives the order of the frames as long
    // as their file names sort that way, which the work checks depend on.
    std::sort(out.begin(), out.end());
    return out;
  }

  // The frame files, in order, as decoded pictures.
  std::vector<Image> FramesWritten() const {
    std::vector<Image> frames;
    for (const fs::path& p : Entries()) {
      std::ifstream in(p, std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      Image frame;
      // EXPECT is used because ASSERT cannot stand in a function that returns a value. A frame
      // that fails to decode is still added, so the later ones keep their index.
      EXPECT_TRUE(DecodePng({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, frame).ok) << p;
      frames.push_back(std::move(frame));
    }
    return frames;
  }

  std::vector<std::uint64_t> WorkShown() const {
    std::vector<std::uint64_t> work;
    // One corner pixel is enough because the painting is a single flat colour.
    for (const Image& frame : FramesWritten()) work.push_back(CountingFrames::WorkOf(frame.At(0, 0)));
    return work;
  }

  fs::path folder_;
  // Never set: it is handed to the runs that are meant to finish or to fail by themselves.
  std::atomic<bool> noCancel_{false};
};

TEST_F(TimelapseTest, TheFrameSizeFitsThePaintingWithinTheAskedSizeAndNeverEnlargesIt) {
  struct Case {
    int w, h;
    FrameFormat format;
    int fw, fh;
  };
  // The options keep their default limits. For 3001 x 2001 the height binds: 3001 * 1080 / 2001 is
  // about 1619.7, which gives 1620. For 16384 x 1 the scaled height would be about 0.12 and is
  // kept at 1. A 1 x 1 video becomes 2 x 2, since its sides must be even and cannot be 0.
  const Case cases[] = {
      {4000, 1000, FrameFormat::kWebp, 1920, 480},                                               // the width binds
      {1000, 4000, FrameFormat::kWebp, 270, 1080},                                               // the height binds
      {3840, 2160, FrameFormat::kMp4, 1920, 1080}, {100, 80, FrameFormat::kPngFrames, 100, 80},  // small: kept as it is
      {101, 81, FrameFormat::kPngFrames, 101, 81}, {101, 81, FrameFormat::kMp4, 100, 80},  // a video's sides are even
      {3001, 2001, FrameFormat::kMp4, 1620, 1080}, {1, 1, FrameFormat::kWebm, 2, 2},
      {16384, 1, FrameFormat::kWebp, 1920, 1},
  };
  for (const Case& c : cases) {
    TimelapseOptions o;
    o.format = c.format;
    const FrameSize s = TimelapseFrameSize(c.w, c.h, o);
    EXPECT_EQ(s.width, c.fw) << c.w << " x " << c.h;
    EXPECT_EQ(s.height, c.fh) << c.w << " x " << c.h;
  }
}

TEST_F(TimelapseTest, EachFrameShowsItsShareOfTheWork) {
  struct Case {
    std::uint64_t total;
    int seconds, fps;
  };
  for (const Case c : {Case{1000, 2, 5}, Case{7, 2, 5}, Case{1, 1, 3}, Case{1u << 20, 1, 7}}) {
    SCOPED_TRACE(c.total);
    // WorkShown reads whatever lies in the folder, so the frames of the case before must go.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    CountingFrames painting(20, 10, c.total);
    const TimelapseOutcome out = WriteTimelapse(painting, nullptr, Frames(c.seconds, c.fps, 0), noCancel_);
    ASSERT_EQ(out.result, TimelapseOutcome::Result::kWritten) << out.failure.reason;
    const std::int64_t n = std::int64_t{c.seconds} * c.fps;
    std::vector<std::uint64_t> expected;
    // The division rounds down: a total of 7 over 10 frames gives 0, 1, 2, 2, 3, 4, 4, 5, 6, 7.
    // With less work than frames some frames repeat, and the first may show no work, but the last
    // one reaches the total.
    for (std::int64_t i = 0; i < n; ++i) expected.push_back(c.total * static_cast<std::uint64_t>(i + 1) / n);
    EXPECT_EQ(WorkShown(), expected);
    EXPECT_EQ(out.frames, n);
  }
}

TEST_F(TimelapseTest, TheFinishedPictureIsShownFirstAndHeldForTheirSeconds) {
  struct Case {
    int seconds, fps, hold;
    bool showFirst;
    int first;
  };
  // The third case gives 1 * 2 first frames, 1 * 2 of replay and 3 * 2 held, 10 in all. The first
  // case asks for 5 first seconds with showFirst off, so they must add nothing: 6 + 3 = 9 frames.
  const Case cases[] = {{2, 3, 1, false, 5}, {1, 4, 0, true, 2}, {1, 2, 3, true, 1}, {3, 1, 0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hold);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    constexpr std::uint64_t kTotal = 600;
    // The finished picture comes from a source of its own, apart from the one that is replayed
    // from the start.
    CountingFrames painting(8, 8, kTotal), finished(8, 8, kTotal);
    TimelapseOptions o = Frames(c.seconds, c.fps, c.hold);
    o.showFirst = c.showFirst;
    o.firstSeconds = c.first;
    ASSERT_EQ(WriteTimelapse(painting, &finished, o, noCancel_).result, TimelapseOutcome::Result::kWritten);
    const std::vector<std::uint64_t> shown = WorkShown();
    const std::size_t first = c.showFirst ? static_cast<std::size_t>(c.first * c.fps) : 0;
    const std::size_t replay = static_cast<std::size_t>(c.seconds * c.fps);
    const std::size_t hold = static_cast<std::size_t>(c.hold * c.fps);
    ASSERT_EQ(shown.size(), first + replay + hold);
    for (std::size_t i = 0; i < first; ++i) EXPECT_EQ(shown[i], kTotal) << "frame " << i;
    EXPECT_LT(shown[first], kTotal);  // the replay starts over
    // The check begins at the last replay frame, which already shows the total, so it has
    // something to look at even when nothing is held.
    for (std::size_t i = first + replay - 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], kTotal) << "frame " << i;
  }
}

TEST_F(TimelapseTest, FramesAreScaledToTheFrameSize) {
  CountingFrames painting(64, 32, 10);
  TimelapseOptions o = Frames(1, 2, 0);
  // Fitting 64 x 32 into 32 x 32 halves both sides, because the width binds, and gives 32 x 16.
  o.maxWidth = 32;
  o.maxHeight = 32;
  ASSERT_EQ(WriteTimelapse(painting, nullptr, o, noCancel_).result, TimelapseOutcome::Result::kWritten);
  const std::vector<Image> frames = FramesWritten();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1].width, 32);
  EXPECT_EQ(frames[1].height, 16);
  EXPECT_EQ(CountingFrames::WorkOf(frames[1].At(10, 10)), 10u);  // a flat picture stays flat
}

TEST_F(TimelapseTest, CancellingLeavesNoFileBehind) {
  for (const FrameFormat format : {FrameFormat::kPngFrames, FrameFormat::kMp4, FrameFormat::kWebp}) {
    SCOPED_TRACE(static_cast<int>(format));
    std::atomic<bool> cancel{false};
    CountingFrames painting(32, 16, 100);
    // The flag is raised from inside the replay, so the cancel falls at a known amount of work and
    // not at a moment that depends on timing. Ten replay frames share 100 units, so 50 is the
    // share of the fifth.
    painting.onAdvance = [&](std::uint64_t work) {
      if (work >= 50) cancel = true;  // halfway, as Esc would
    };
    TimelapseOptions o = Frames(2, 5, 1);
    o.format = format;
    // The video goes into the test folder, so Entries also finds a partial or temporary file left
    // beside it.
    if (format != FrameFormat::kPngFrames) o.path = (folder_ / "out.video").string();
    const TimelapseOutcome out = WriteTimelapse(painting, nullptr, o, cancel);
    EXPECT_EQ(out.result, TimelapseOutcome::Result::kCancelled);
    // Frames had been made before the cancel, so the empty folder below means they were cleared
    // away, not that nothing had begun.
    EXPECT_GT(out.frames, 0);
    EXPECT_TRUE(Entries().empty());
  }
}

TEST_F(TimelapseTest, AReplayThatBreaksFailsWithItsReasonAndLeavesNothing) {
  CountingFrames painting(16, 16, 100);
  // The break comes partway: ten frames share 100 units, so earlier frames have had their turn and
  // their files must be gone at the end.
  painting.failAt = 40;
  const TimelapseOutcome out = WriteTimelapse(painting, nullptr, Frames(1, 10, 0), noCancel_);
  EXPECT_EQ(out.result, TimelapseOutcome::Result::kFailed);
  EXPECT_NE(out.failure.reason.find("the replay broke"), std::string::npos) << out.failure.reason;
  EXPECT_TRUE(Entries().empty());
}

TEST_F(TimelapseTest, HostileOptionsAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    std::function<void(TimelapseOptions&)> change;
    const char* key;
  };
  const Case cases[] = {
      {"0 fps", [](TimelapseOptions& o) { o.fps = 0; }, "tl_badFps"},
      {"1000 fps", [](TimelapseOptions& o) { o.fps = 1000; }, "tl_badFps"},
      {"10^6 seconds", [](TimelapseOptions& o) { o.seconds = 1000000; }, "tl_badSeconds"},
      {"0 seconds", [](TimelapseOptions& o) { o.seconds = 0; }, "tl_badSeconds"},
      {"width 0", [](TimelapseOptions& o) { o.maxWidth = 0; }, "tl_badSize"},
      {"height 100000", [](TimelapseOptions& o) { o.maxHeight = 100000; }, "tl_badSize"},
      {"hold -1", [](TimelapseOptions& o) { o.holdSeconds = -1; }, "tl_badHold"},
      {"first 10^6", [](TimelapseOptions& o) { o.showFirst = true, o.firstSeconds = 1000000; }, "tl_badHold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from options that are accepted and spoils one of them, so the key returned
    // can be blamed on that change.
    TimelapseOptions o = Frames(1, 2, 0);
    c.change(o);
    EXPECT_EQ(TimelapseOptionsProblem(o), c.key);
    CountingFrames painting(8, 8, 4);
    EXPECT_EQ(WriteTimelapse(painting, nullptr, o, noCancel_).result, TimelapseOutcome::Result::kFailed);
    // No advance of the replay shows that WriteTimelapse checks the options itself, before it
    // touches the painting.
    EXPECT_EQ(painting.advances, 0);
    EXPECT_TRUE(Entries().empty());
  }
  // Past 10^6 seconds the first frames are off unless shown.
  TimelapseOptions o = Frames(1, 2, 0);
  // The same value is refused in the last case above, where showFirst is set as well.
  o.firstSeconds = 1000000;
  EXPECT_EQ(TimelapseOptionsProblem(o), "");
}

TEST_F(TimelapseTest, TheWorkerWritesOneAtATimeAndCanBeCancelled) {
  ASSERT_TRUE(StartTimelapse(std::make_unique<CountingFrames>(8, 8, 30), nullptr, Frames(1, 3, 0)));
  EXPECT_TRUE(TimelapseRunning());
  // A second start is turned down while the first runs; it neither queues nor replaces it. The
  // three files counted below are the 1 * 3 frames of the first.
  EXPECT_FALSE(StartTimelapse(std::make_unique<CountingFrames>(8, 8, 30), nullptr, Frames(1, 3, 0)));
  std::optional<TimelapseOutcome> out = WaitForTimelapse();
  ASSERT_TRUE(out);
  EXPECT_EQ(out->result, TimelapseOutcome::Result::kWritten);
  EXPECT_FALSE(TimelapseRunning());
  EXPECT_EQ(Entries().size(), 3u);

  // A slow one, cancelled while it runs.
  fs::remove_all(folder_);
  fs::create_directories(folder_);
  auto slow = std::make_unique<CountingFrames>(8, 8, 1000);
  std::atomic<bool> started{false};
  // The callback is set before the source is moved into the job. It holds a reference to started,
  // so the worker must have ended before this test returns, which WaitForTimelapse sees to. The
  // pause stretches a run of 60 * 60 = 3600 frames so that the cancel arrives while it is still
  // going.
  slow->onAdvance = [&](std::uint64_t) {
    started = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  };
  ASSERT_TRUE(StartTimelapse(std::move(slow), nullptr, Frames(60, 60, 0)));
  while (!started) std::this_thread::yield();
  ASSERT_TRUE(RunningTimelapse());
  // This only asks the worker to stop; the outcome comes from the wait that follows, and the
  // folder is looked at after that.
  CancelTimelapse();
  out = WaitForTimelapse();
  ASSERT_TRUE(out);
  EXPECT_EQ(out->result, TimelapseOutcome::Result::kCancelled);
  EXPECT_TRUE(Entries().empty());
}

}  // namespace
}  // namespace colvaro
