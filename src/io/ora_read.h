// Reading an OpenRaster archive.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "io/ora_format.h"

namespace colvaro {

// A layer PNG of `pixelBytes` at its largest, as the program writes it:
// what deflate cannot pack is stored with 5 bytes a block of up to 64 KiB,
// and each row adds a filter byte, each chunk 12 bytes; the zip entry adds
// as little again. All of that stays within 1/256 more and 1 MiB.
constexpr std::uint64_t MaxPngBytes(std::uint64_t pixelBytes) {
  return pixelBytes + pixelBytes / 256 + (std::uint64_t{1} << 20);
}
// The layer PNGs of the largest document the program can make, together.
constexpr std::uint64_t kMaxLayerPngBytesInAll =
    kMaxDocumentBytes + kMaxDocumentBytes / 256 + kMaxLayers * (std::uint64_t{1} << 20);
// Largest archive read from disk: those layers, the merged image and the
// thumbnail (a layer's size each at most), stack.xml and the directory.
constexpr std::uint64_t kMaxOraFileBytes = kMaxLayerPngBytesInAll +
                                           2 * MaxPngBytes(DocumentPixelBytes(kMaxOraSide, kMaxOraSide, 1)) +
                                           (std::uint64_t{32} << 20);

// Reads the archive: every layer of stack.xml (nested stacks in order) as a
// document-sized layer, its PNG placed at its x, y and cut to the document.
// Refused, with a short English reason and `out` untouched: what is not a zip
// archive or not OpenRaster, entry names leaving the archive, broken XML, a
// size outside 1..kMaxOraSide, more than kMaxOraLayers layers, more pixels than
// the program lets a document have (DocumentBytesLimit) or than the free memory
// holds (said in the interface's language, before the layers are made), an
// entry larger than it may be, a missing or broken
// layer PNG. The layer PNGs are decoded as they are inflated, none held whole:
// one that is not the PNG it begins as is refused after its first bytes.
bool DecodeOra(std::span<const std::uint8_t> bytes, OraDocument& out, std::string& error);
// The same, the archive's bytes kept for what is read of it later (its recording).
bool DecodeOra(std::shared_ptr<const std::string> bytes, OraDocument& out, std::string& error);

}  // namespace colvaro
