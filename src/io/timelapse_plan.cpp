/*
 * Checks a time-lapse's settings and works out its frame size, frame counts and replay steps, in
 * integers throughout and without any shared state.
 */
#include "io/timelapse_plan.h"

#include <algorithm>

namespace colvaro {

std::string TimelapseOptionsProblem(const TimelapseOptions& o) {
  if (o.seconds < kMinTimelapseSeconds || o.seconds > kMaxTimelapseSeconds) return "tl_badSeconds";
  if (o.fps < kMinTimelapseFps || o.fps > kMaxTimelapseFps) return "tl_badFps";
  if (o.maxWidth < kMinTimelapseSide || o.maxWidth > kMaxTimelapseSide || o.maxHeight < kMinTimelapseSide ||
      o.maxHeight > kMaxTimelapseSide) {
    return "tl_badSize";
  }
  // `firstSeconds` counts only when the finished picture is shown first; otherwise any value
  // passes.
  if (o.holdSeconds < 0 || o.holdSeconds > kMaxTimelapseHoldSeconds ||
      (o.showFirst && (o.firstSeconds < 0 || o.firstSeconds > kMaxTimelapseHoldSeconds))) {
    return "tl_badHold";
  }
  return "";
}

FrameSize TimelapseFrameSize(int paintingWidth, int paintingHeight, const TimelapseOptions& o) {
  const std::int64_t w = std::max(1, paintingWidth), h = std::max(1, paintingHeight);
  const std::int64_t mw = std::max(1, o.maxWidth), mh = std::max(1, o.maxHeight);
  std::int64_t fw = w, fh = h;
  if (w > mw || h > mh) {
    // Cross-multiplied to compare the ratios without fractions. 4000 x 3000 within 1920 x 1080
    // gives 4320000 < 5760000, so the height binds and the width is 8643000 / 6000 = 1440, rounded
    // to nearest.
    if (w * mh >= h * mw) {  // the width binds
      fw = mw;
      fh = (h * mw * 2 + w) / (w * 2);
    } else {
      fh = mh;
      fw = (w * mh * 2 + h) / (h * 2);
    }
  }
  FrameSize size{static_cast<int>(std::max<std::int64_t>(1, fw)), static_cast<int>(std::max<std::int64_t>(1, fh))};
  if (FrameFormatIsVideo(o.format)) {
    size.width = std::max(2, size.width & ~1);
    size.height = std::max(2, size.height & ~1);
  }
  return size;
}

FramePlan PlanFrames(const TimelapseOptions& o) {
  FramePlan plan;
  // Widened before multiplying, as PlanFrames may get unchecked options. The defaults give 600
  // replay and 90 hold frames.
  plan.replay = std::int64_t{o.seconds} * o.fps;
  plan.hold = std::int64_t{o.holdSeconds} * o.fps;
  plan.first = o.showFirst ? std::int64_t{o.firstSeconds} * o.fps : 0;
  return plan;
}

std::uint64_t FrameWork(std::int64_t index, std::int64_t frames, std::uint64_t totalWork) {
  if (frames <= 0) return totalWork;
  // 128 bits keep the product from overflowing. Work 10 over 4 frames gives 2, 5, 7 and 10.
  const auto i = static_cast<unsigned __int128>(std::clamp<std::int64_t>(index, 0, frames - 1));
  return static_cast<std::uint64_t>(static_cast<unsigned __int128>(totalWork) * (i + 1) /
                                    static_cast<unsigned __int128>(frames));
}

}  // namespace colvaro
