// The replay of a document's recording as a frame source: a private copy of
// the painting made again from its recording, step by step, without touching
// the open document.
#pragma once

#include <memory>

#include "document/document.h"
#include "document/frame_source.h"

namespace colvaro {

struct ReplayOptions {
  bool leaveOutUndone = true;  // work later undone (and not redone) is not shown
};

// A replay of `doc`'s recording, to be run on any one thread; it keeps what it
// needs of `doc`, which may change or go meanwhile.
std::unique_ptr<FrameSource> MakeDocumentReplay(const Document& doc, const ReplayOptions& options);

}  // namespace colvaro
