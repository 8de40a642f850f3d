// Importing a picture onto the active layer.
#pragma once

#include <string>

#include "document/document_limits.h"
#include "io/file_failure.h"

namespace colvaro {

// How an import ended: laid on the layer, or the picture could not be loaded
// (`failure`), or its undo step would not fit in memory (`limit`).
struct ImportOutcome {
  enum class Result { kImported, kLoadFailed, kNoMemory, kNothing };
  Result result = Result::kNothing;
  FileFailure failure;
  LimitCheck limit;
};

// Lays the picture at `path` on the active layer at (0, 0), as one undo step.
ImportOutcome ImportPictureFile(const std::string& path);

}  // namespace colvaro
