/*
 * Turns a failed limit check into the text for the painter, with sizes in whole MiB.
 */
#include "io/limit_messages.h"

#include "app/language.h"

namespace colvaro {

namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// For 3 MiB and one byte this gives 4 and MiBDown gives 3, so a need above the limit never reads
// as equal to it.
std::string MiBUp(std::uint64_t bytes) { return std::to_string((bytes + kMiB - 1) / kMiB); }
std::string MiBDown(std::uint64_t bytes) { return std::to_string(bytes / kMiB); }

}  // namespace

std::string LimitText(const LimitCheck& check) {
  switch (check.verdict) {
    case LimitVerdict::kBadSide:
      return LookUpText("box_sizeRange");
    case LimitVerdict::kTooMany:
      return LookUpText("box_layerMax");
    case LimitVerdict::kTooLarge:
      return LookUpText("lim_tooLarge", {MiBUp(check.bytes), MiBDown(check.limit)});
    case LimitVerdict::kNoMemory:
      return LookUpText("lim_noMemory", {MiBUp(check.bytes), MiBDown(check.limit)});
    case LimitVerdict::kFits:
      break;
  }
  return {};
}

}  // namespace colvaro
