/*
 * Writes the reference picture as two entries, its bytes and its window's place, and reads them
 * back. The picture entry decides whether there is a reference at all; the place is optional.
 */
#include "io/ora_reference.h"

#include <charconv>
#include <cstdint>

#include "io/zip_archive.h"

namespace colvaro {

std::vector<OraExtraEntry> OraReferenceEntries(const ReferencePicture& reference) {
  if (reference.Empty()) return {};
  return {{kOraReferencePicture, reference.bytes},
          {kOraReferencePlace, std::make_shared<const std::string>(ReferencePlaceText(reference.place))}};
}

ReferencePicture ReadOraReference(const ZipReader& zip) {
  ReferencePicture reference;
  auto bytes = std::make_shared<std::string>();
  // Bytes go into `reference` only after a full read, so a failed one returns it empty.
  if (zip.Read(kOraReferencePicture, kMaxReferenceBytes, *bytes) != ZipReader::Status::kOk || bytes->empty()) {
    return reference;
  }
  reference.bytes = std::move(bytes);
  std::string text;
  // The result can be ignored: a failed parse empties the place and the picture stays.
  if (zip.Read(kOraReferencePlace, 256, text) == ZipReader::Status::kOk) ParseReferencePlace(text, reference.place);
  return reference;
}

std::string ReferencePlaceText(const Rect& place) {
  return std::to_string(place.x) + " " + std::to_string(place.y) + " " + std::to_string(place.w) + " " +
         std::to_string(place.h) + "\n";
}

bool ParseReferencePlace(const std::string& text, Rect& place) {
  // Held aside until all four have passed, so `place` ends up whole or empty. "-5 20 300 200" is
  // taken, "10 20 0 200" is not.
  int values[4] = {};
  const char* p = text.data();
  const char* end = p + text.size();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (p == end || *p != ' ') return place = {}, false;
      ++p;
    }
    const auto [next, ec] = std::from_chars(p, end, values[i]);
    if (ec != std::errc{}) return place = {}, false;
    p = next;
  }
  if (p != end && *p == '\n') ++p;
  if (p != end || values[2] < 1 || values[3] < 1) return place = {}, false;
  place = {values[0], values[1], values[2], values[3]};
  return true;
}

}  // namespace colvaro
