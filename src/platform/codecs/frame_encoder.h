// Encoders of a sequence of pictures of one size: a video (H.264 in MP4, VP9
// in WebM, through FFmpeg's libraries), an animated WebP (libwebp), or one
// PNG file a frame in a folder. Frames come in as 32-bit pictures with alpha;
// the videos lay them over white. Whatever an encoder writes stays out of
// sight until Finish: an encoder destroyed before it leaves nothing behind
// (no temporary file, no frame file).
#pragma once

#include <memory>
#include <string>

#include "platform/codecs/codec_result.h"
#include "platform/image.h"

namespace colvaro {

enum class FrameFormat { kMp4 = 0, kWebm = 1, kWebp = 2, kPngFrames = 3 };
constexpr int kFrameFormatCount = 4;

struct FrameEncoderSettings {
  FrameFormat format = FrameFormat::kMp4;
  int width = 0, height = 0;  // even for the videos (YUV 4:2:0)
  int fps = 30;
  std::string path;  // the file written; for kPngFrames the folder the frames go in
  int threads = 0;   // the encoder's threads (0: every core)
};

// Whether the installed libraries can write the format (the videos need
// FFmpeg's libx264 and libvpx-vp9 encoders).
bool FrameFormatAvailable(FrameFormat format);
// The videos keep no alpha and take even sizes only.
bool FrameFormatIsVideo(FrameFormat format);
// The name of frame `index` (from 0) in a folder of PNG frames.
std::string PngFrameName(int index);

class FrameEncoder {
 public:
  virtual ~FrameEncoder() = default;
  // One frame, settings.width x settings.height, 32-bit; false when it could
  // not be encoded or written (Result() says why; the encoder takes no more).
  virtual bool Add(const Image& frame) = 0;
  // Ends the stream and puts the file (or the frames) in place.
  virtual bool Finish() = 0;
  const EncodeResult& Result() const { return result_; }

 protected:
  bool Fail(std::string why, int fileError = 0) {
    result_ = {false, std::move(why), fileError};
    return false;
  }
  EncodeResult result_{true, {}, 0};
};

// An encoder for `settings`, or null with `result` saying why (an encoder the
// libraries lack, a size or rate out of range, a file that cannot be made).
std::unique_ptr<FrameEncoder> OpenFrameEncoder(const FrameEncoderSettings& settings, EncodeResult& result);

}  // namespace colvaro
