// A time-lapse export's settings and what follows from them: the frame size
// (the painting fitted within the asked size, never enlarged), the frames of
// each part (shown first, the replay, held at the end), and which unit of
// the replay's work each replay frame shows.
#pragma once

#include <cstdint>
#include <string>

#include "platform/codecs/frame_encoder.h"

namespace colvaro {

struct TimelapseOptions {
  FrameFormat format = FrameFormat::kMp4;
  int seconds = 20;  // the replay's length (what is shown first and held comes on top)
  int fps = 30;
  int maxWidth = 1920, maxHeight = 1080;  // the frames fit within this, the painting's ratio kept
  int holdSeconds = 3;                    // the finished picture at the end
  bool showFirst = false;                 // the finished picture before the replay
  int firstSeconds = 2;
  bool leaveOutUndone = true;
  std::string path;  // the file, or for PNG frames the folder
};

// The bounds the dialog and the settings file keep to.
constexpr int kMinTimelapseSeconds = 1, kMaxTimelapseSeconds = 3600;
constexpr int kMinTimelapseFps = 1, kMaxTimelapseFps = 60;
constexpr int kMinTimelapseSide = 16, kMaxTimelapseSide = 8192;
constexpr int kMaxTimelapseHoldSeconds = 600;

// "" when the options can be exported, otherwise the language key of what is
// out of bounds.
std::string TimelapseOptionsProblem(const TimelapseOptions& options);

struct FrameSize {
  int width = 0, height = 0;
};
// The painting's size scaled down to fit within maxWidth x maxHeight, its
// ratio kept (a painting that fits keeps its size); for a video each side
// rounded down to even, at least 2.
FrameSize TimelapseFrameSize(int paintingWidth, int paintingHeight, const TimelapseOptions& options);

struct FramePlan {
  std::int64_t first = 0;   // frames of the finished picture before the replay
  std::int64_t replay = 0;  // frames of the replay, the last one the finished picture
  std::int64_t hold = 0;    // frames of the finished picture after it
  std::int64_t Total() const { return first + replay + hold; }
};
FramePlan PlanFrames(const TimelapseOptions& options);

// The work replay frame `index` (0 .. frames - 1) shows: the replay's work
// spread evenly over the frames, the last one showing all of it.
std::uint64_t FrameWork(std::int64_t index, std::int64_t frames, std::uint64_t totalWork);

}  // namespace colvaro
