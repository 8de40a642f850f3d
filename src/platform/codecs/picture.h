// Pictures as files: the decoder chosen by the content, and the load and save
// of a file by its program path.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/codecs/codec_result.h"
#include "platform/codecs/png_codec.h"
#include "platform/image.h"

namespace colvaro {

// Chooses the decoder by the file's content (TGA, which has no signature, last).
DecodeResult DecodePicture(std::span<const std::uint8_t> bytes, Image& out);
// Reads a file (a program path) and decodes it; files past the size limit are refused unread.
DecodeResult LoadPicture(const std::string& path, Image& out);

// Write the encoded picture to `path` (a program path) through WriteFileAtomically.
EncodeResult SavePng(const Image& image, const std::string& path, const PngWriteOptions& options = {});
EncodeResult SaveJpeg(const Image& image, int quality, const std::string& path);

}  // namespace colvaro
