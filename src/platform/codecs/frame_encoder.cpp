/*
 * Checks the settings of a frame sequence and hands them to the encoder for its format.
 * OpenFrameEncoder tests size, rate and even sides before any encoder is opened, so a refused
 * request creates no file. Past those checks, the chosen opener supplies both the pointer and the
 * result.
 */
#include "platform/codecs/frame_encoder.h"

#include <cstdio>

#include "platform/codecs/frame_encoder_internal.h"

namespace colvaro {

bool FrameFormatAvailable(FrameFormat format) {
  return FrameFormatIsVideo(format) ? VideoEncoderAvailable(format) : true;
}

bool FrameFormatIsVideo(FrameFormat format) { return format == FrameFormat::kMp4 || format == FrameFormat::kWebm; }

std::string PngFrameName(int index) {
  char name[32];
  // Index 0 gives frame_000001.png; the zero padding keeps names in frame order when sorted as
  // text, up to 999999.
  std::snprintf(name, sizeof name, "frame_%06d.png", index + 1);
  return name;
}

std::unique_ptr<FrameEncoder> OpenFrameEncoder(const FrameEncoderSettings& settings, EncodeResult& result) {
  if (settings.width < 1 || settings.height < 1 || settings.width > kMaxImageSide || settings.height > kMaxImageSide ||
      settings.fps < 1 || settings.fps > 1000) {
    result = {false, "frame size or rate out of range", 0};
    return nullptr;
  }
  if (FrameFormatIsVideo(settings.format) && (settings.width % 2 != 0 || settings.height % 2 != 0)) {
    result = {false, "a video takes even sizes", 0};
    return nullptr;
  }
  switch (settings.format) {
    case FrameFormat::kMp4:
    case FrameFormat::kWebm:
      return OpenVideoEncoder(settings, result);
    case FrameFormat::kWebp:
      return OpenWebpEncoder(settings, result);
    case FrameFormat::kPngFrames:
      return OpenPngFramesEncoder(settings, result);
  }
  // Reached only by a value outside the enum, such as a cast integer.
  result = {false, "unknown format", 0};
  return nullptr;
}

}  // namespace colvaro
