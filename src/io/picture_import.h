// Loading a picture to import: the window floats it over the active layer.
#pragma once

#include <string>

#include "document/document_limits.h"
#include "io/file_failure.h"
#include "platform/image.h"

namespace colvaro {

// How loading it ended: loaded, or the picture could not be loaded
// (`failure`), or its undo step would not fit in memory (`limit`).
struct ImportOutcome {
  enum class Result { kImported, kLoadFailed, kNoMemory, kNothing };
  Result result = Result::kNothing;
  FileFailure failure;
  LimitCheck limit;
};

// The picture at `path` into `picture` (kImported), when it loads and what
// floating and laying it keep (its pixels, those it covers, the undo step's
// copy) fits in the free memory.
ImportOutcome LoadPictureForImport(const std::string& path, Image& picture);

}  // namespace colvaro
