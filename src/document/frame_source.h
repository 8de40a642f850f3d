// A painting's pictures over time, as a time-lapse export takes them: a
// replay of the document's recording, advanced by units of work (a dab laid
// or an operation made), composed whenever a frame is due. Whoever makes one
// runs it on the thread it was made for; nothing in it touches the open
// document.
#pragma once

#include <cstdint>
#include <string>

#include "platform/image.h"

namespace colvaro {

class FrameSource {
 public:
  virtual ~FrameSource() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The units of work of the whole painting, and how many are done so far.
  virtual std::uint64_t TotalWork() const = 0;
  virtual std::uint64_t WorkDone() const = 0;
  // Replays until WorkDone() >= work or the end; false when the replay cannot
  // go on (`Error()` says why).
  virtual bool AdvanceTo(std::uint64_t work) = 0;
  // The picture as it stands: Width() x Height(), 32-bit, real alpha.
  virtual void Compose(Image& picture) const = 0;
  virtual std::string Error() const { return {}; }
};

}  // namespace colvaro
