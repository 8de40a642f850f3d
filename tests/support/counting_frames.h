// A painting whose pictures over time are known: every pixel of its picture
// tells the work done so far (red, green, blue: its low, middle and high
// bytes; opaque), so that a frame read back says which work it shows.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>

#include "document/frame_source.h"

namespace colvaro::testing {

class CountingFrames : public FrameSource {
 public:
  CountingFrames(int width, int height, std::uint64_t totalWork) : w_(width), h_(height), total_(totalWork) {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  std::uint64_t TotalWork() const override { return total_; }
  std::uint64_t WorkDone() const override { return done_; }
  bool AdvanceTo(std::uint64_t work) override {
    if (onAdvance) onAdvance(work);
    if (failAt != 0 && work >= failAt) return false;
    done_ = std::max(done_, std::min(work, total_));
    ++advances;
    return true;
  }
  void Compose(Image& picture) const override {
    MakeImage(picture, w_, h_, 32);
    for (Color& p : picture.pixels) p = Stamp(done_);
  }
  std::string Error() const override { return "the replay broke"; }

  static Color Stamp(std::uint64_t work) { return RGBA(work & 255, (work >> 8) & 255, (work >> 16) & 255, 255); }
  static std::uint64_t WorkOf(Color c) { return Red(c) | (Green(c) << 8) | (Blue(c) << 16); }

  std::function<void(std::uint64_t)> onAdvance;  // before each step (a test cancels from here)
  std::uint64_t failAt = 0;                      // from this work on AdvanceTo fails (0: never)
  int advances = 0;

 private:
  int w_, h_;
  std::uint64_t total_;
  std::uint64_t done_ = 0;
};

}  // namespace colvaro::testing
