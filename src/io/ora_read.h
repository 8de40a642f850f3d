// Reading an OpenRaster archive.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "io/ora_format.h"

namespace colvaro {

// Largest archive read from disk.
constexpr std::uint64_t kMaxOraFileBytes = std::uint64_t{2} << 30;

// Reads the archive: every layer of stack.xml (nested stacks in order) as a
// document-sized layer, its PNG placed at its x, y and cut to the document.
// Refused, with a short English reason and `out` untouched: what is not a zip
// archive or not OpenRaster, entry names leaving the archive, broken XML, a
// size outside 1..kMaxOraSide, more than kMaxOraLayers layers, a document too
// large to hold in memory, an entry larger than it may be, a missing or broken
// layer PNG. The layer PNGs are decoded as they are inflated, none held whole:
// one that is not the PNG it begins as is refused after its first bytes.
bool DecodeOra(std::span<const std::uint8_t> bytes, OraDocument& out, std::string& error);

}  // namespace colvaro
