// The reference picture as entries of the document's OpenRaster archive, under
// a folder of the program's own that other readers pass over: the picture's
// bytes as they came and a line with its window's place.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/reference_picture.h"

namespace colvaro {

class ZipReader;

inline constexpr const char* kOraReferencePicture = "colvaro/reference-picture";
inline constexpr const char* kOraReferencePlace = "colvaro/reference-place.txt";
// The largest reference picture file kept: what the import reads at most.
constexpr std::uint64_t kMaxReferenceBytes = (std::uint64_t{1} << 30) + (std::uint64_t{1} << 20);

using OraExtraEntry = std::pair<std::string, std::shared_ptr<const std::string>>;

// The entries that hold `reference` (none when it is empty).
std::vector<OraExtraEntry> OraReferenceEntries(const ReferencePicture& reference);
// The reference picture an archive holds; empty when it holds none or its
// picture entry cannot be read. A place that cannot be read is left empty.
ReferencePicture ReadOraReference(const ZipReader& zip);

// The place line "x y width height" and back (false, and `place` empty, for
// anything else or a size below 1).
std::string ReferencePlaceText(const Rect& place);
bool ParseReferencePlace(const std::string& text, Rect& place);

}  // namespace colvaro
