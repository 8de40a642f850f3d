// The encoders behind OpenFrameEncoder, one a file.
#pragma once

#include <memory>

#include "platform/codecs/frame_encoder.h"

namespace colvaro {

// OpenFrameEncoder passes on the pointer and `result` unchanged, so a failing opener must fill in
// `result` itself. Size and rate are already checked.
std::unique_ptr<FrameEncoder> OpenVideoEncoder(const FrameEncoderSettings& settings, EncodeResult& result);
// FrameFormatAvailable asks this for the video formats only.
bool VideoEncoderAvailable(FrameFormat format);
std::unique_ptr<FrameEncoder> OpenWebpEncoder(const FrameEncoderSettings& settings, EncodeResult& result);
std::unique_ptr<FrameEncoder> OpenPngFramesEncoder(const FrameEncoderSettings& settings, EncodeResult& result);

}  // namespace colvaro
