// The recording's own rules: a hostile recording is refused with a reason and
// never crashes a replay; a recording past its limit keeps its newest part
// from a checkpoint and says so once; a replay runs on a worker thread while
// the painter's own generator draws on.
#include "document/recording.h"

#include <gtest/gtest.h>

#include <thread>

#include "document/document.h"
#include "document/document_replay.h"
#include "platform/random.h"

namespace colvaro::testing {
namespace {

Document SmallDocument() {
  Document doc;
  doc.width = 200;
  doc.height = 150;
  Layer layer;
  layer.id = doc.NewLayerId();
  layer.name = "Layer1";
  EXPECT_TRUE(MakeImage(layer.pixels, doc.width, doc.height, 32));
  doc.layers.push_back(std::move(layer));
  doc.activeLayer = doc.layers.back().id;
  return doc;
}

// A step that writes noise over a rectangle of the layer.
void Scribble(Document& doc, const Rect& r, std::uint32_t seed) {
  BeginStep(doc);
  BeforeLayerChange(doc, doc.activeLayer, r);
  Image& image = doc.layers.back().pixels;
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      image.Row(y)[x] = seed;
    }
  }
  CommitStep(doc);
}

class RecordingRulesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetRecordingOn(true);
    SetRecordingLimit(kDefaultRecordingLimit);
  }
};

TEST_F(RecordingRulesTest, HostileRecordingsAreRefusedWithAReason) {
  Document doc = SmallDocument();
  Scribble(doc, {10, 10, 50, 40}, 1);
  const std::string good = RecordingFileBytes(doc);
  ASSERT_FALSE(good.empty());
  std::string error;
  {
    Document other = SmallDocument();
    EXPECT_TRUE(AdoptRecording(other, good, error)) << error;
  }
  std::string wrongVersion = good;
  wrongVersion[4] = 9;
  std::string lying = good;
  lying[kRecordingHeaderBytes + 1] = '\xff';  // the first record's length past the end
  lying[kRecordingHeaderBytes + 4] = '\x7f';
  std::string unknown = good;
  unknown[kRecordingHeaderBytes] = 99;
  struct Case {
    const char* what;
    std::string bytes;
  };
  for (const Case& c : {Case{"empty", ""}, Case{"truncated", good.substr(0, good.size() / 2)},
                        Case{"header only", good.substr(0, kRecordingHeaderBytes + 3)},
                        Case{"wrong version", wrongVersion}, Case{"lying length", lying},
                        Case{"unknown record", unknown}, Case{"not a recording", "PK\x03\x04 something else"}}) {
    SCOPED_TRACE(c.what);
    Document other = SmallDocument();
    error.clear();
    EXPECT_FALSE(AdoptRecording(other, c.bytes, error));
    EXPECT_FALSE(error.empty());
    // The document records afresh from itself: its replay is itself.
    EXPECT_TRUE(CheckReplay(other).equal);
  }
}

// Records whose frames hold but whose insides lie (absurd counts, sizes,
// cut short) stop the replay with a reason.
TEST_F(RecordingRulesTest, RecordsThatLieInsideStopTheReplayWithAReason) {
  Document doc = SmallDocument();
  Scribble(doc, {10, 10, 50, 40}, 1);
  const std::string good = RecordingFileBytes(doc);
  // The snapshot's layer count (after its kind, length, sizes and the active layer).
  const std::size_t layerCount = kRecordingHeaderBytes + kRecordFrameBytes + 2 + 2 + 4;
  for (std::size_t at : {layerCount, layerCount + 1, layerCount + 3, layerCount + 8, good.size() / 2}) {
    SCOPED_TRACE(at);
    std::string bad = good;
    bad[at] = static_cast<char>(0xff);
    bad[at + 1] = static_cast<char>(0xff);
    Document other = SmallDocument();
    std::string error;
    if (!AdoptRecording(other, bad, error)) continue;  // refused at once: as good
    const auto replay = MakeReplay(other, ReplayOptions{false});
    replay->AdvanceTo(replay->TotalWork());
    replay->AdvanceToOperation(replay->Operations());
    Image picture;
    replay->Compose(picture);
    EXPECT_EQ(picture.width, other.width);
  }
}

TEST_F(RecordingRulesTest, PastItsLimitTheNewestPartIsKeptFromACheckpoint) {
  SetRecordingLimit(std::uint64_t{1} << 20);
  Document doc = SmallDocument();
  bool told = false;
  int notices = 0;
  for (std::uint32_t i = 0; i < 60; ++i) {
    Scribble(doc, {static_cast<int>(i % 5) * 20, 0, 100, 150}, i + 1);  // noise: 60 KB a step, packed or not
    if (TakeRecordingCutNotice(doc)) {
      told = true;
      ++notices;
    }
  }
  EXPECT_TRUE(told);
  EXPECT_LE(RecordingBytes(doc), std::uint64_t{1} << 20);
  EXPECT_LT(notices, 60);
  const ReplayCheck check = CheckReplay(doc);
  EXPECT_TRUE(check.equal) << check.detail;
  EXPECT_LT(check.operations, 60u);
}

TEST_F(RecordingRulesTest, TurnedOffNothingIsRecordedAndTurnedOnItStartsAfresh) {
  Document doc = SmallDocument();
  Scribble(doc, {0, 0, 20, 20}, 1);
  SetRecordingOn(false);
  Scribble(doc, {20, 20, 20, 20}, 2);
  EXPECT_TRUE(RecordingFileBytes(doc).empty());
  SetRecordingOn(true);
  Scribble(doc, {40, 40, 20, 20}, 3);
  const ReplayCheck check = CheckReplay(doc);
  EXPECT_TRUE(check.equal) << check.detail;
  EXPECT_EQ(check.operations, 2u);  // the snapshot before the step, and the step
}

// The replay draws from a generator of its own: on a worker it leaves the
// painter's sequence as it was.
TEST_F(RecordingRulesTest, AReplayOnAWorkerLeavesThePaintersDrawsAlone) {
  Document doc = SmallDocument();
  Scribble(doc, {0, 0, 100, 100}, 5);
  RandomSeed(3);
  const int first = Random(1000000);
  RandomSeed(3);
  std::thread worker([&] {
    const auto replay = MakeReplay(doc, {});
    replay->AdvanceTo(replay->TotalWork());
    Random(10);
  });
  worker.join();
  EXPECT_EQ(Random(1000000), first);
}

}  // namespace
}  // namespace colvaro::testing
