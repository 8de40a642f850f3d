// Loading a picture to import.
#include "io/picture_import.h"

#include <utility>

#include "app/file_errors.h"
#include "app/numbers.h"
#include "document/document_limits.h"
#include "platform/image_load.h"

namespace colvaro {

ImportOutcome LoadPictureForImport(const std::string& path, Image& picture) {
  using Result = ImportOutcome::Result;
  ImportOutcome outcome;
  DecodeResult loaded;
  if (!LoadImageFile(img::kImport, path, &loaded)) {
    outcome.result = Result::kLoadFailed;
    outcome.failure = {"box_loadFailed", "", path, FailureReason(loaded.fileError, loaded.error)};
    return outcome;
  }
  Image* taken = GetImage(img::kImport);
  if (taken == nullptr) return outcome;
  // Beside the picture itself: the pixels it covers while it floats and the
  // undo step's copy of them when it is laid.
  const std::uint64_t needed = DocumentPixelBytes(taken->width, taken->height, 2);
  const std::uint64_t free = FreeMemoryBytes();
  if (free != 0 && needed > free) {
    FreeImage(img::kImport);
    outcome.result = Result::kNoMemory;
    outcome.limit = {LimitVerdict::kNoMemory, needed, free};
    return outcome;
  }
  picture = std::move(*taken);
  FreeImage(img::kImport);
  outcome.result = Result::kImported;
  return outcome;
}

}  // namespace colvaro
