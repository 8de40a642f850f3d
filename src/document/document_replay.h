// The replay of a document's recording as a frame source: a private copy of
// the painting made again from its recording, step by step, without touching
// the open document.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "document/document.h"
#include "document/frame_source.h"

namespace colvaro {

struct ReplayOptions {
  bool leaveOutUndone = true;  // work later undone (and not redone) is not shown
};

// A replay of `doc`'s recording, to be run on any one thread; it keeps what it
// needs of `doc`, which may change or go meanwhile. Strokes are painted again
// dab by dab through its own engine, with its own random generator; every
// other operation is put back by its effect.
class DocumentReplay : public FrameSource {
 public:
  // The operations (strokes and other changes) in order, and how many are done.
  virtual std::size_t Operations() const = 0;
  virtual std::size_t OperationsDone() const = 0;
  virtual bool AdvanceToOperation(std::size_t n) = 0;
  // The painting as the replay has made it so far.
  virtual const Document& Replayed() const = 0;
  // The first operation (1-based) whose result differed from what was
  // recorded of it (0: none so far).
  virtual std::size_t FirstDivergence() const = 0;
};

std::unique_ptr<DocumentReplay> MakeReplay(const Document& doc, const ReplayOptions& options);
std::unique_ptr<FrameSource> MakeDocumentReplay(const Document& doc, const ReplayOptions& options);

// The exactness check: the whole recording replayed (nothing left out) and
// its layers compared with the document's, byte for byte.
struct ReplayCheck {
  bool recorded = false;  // the document has a recording to replay
  bool equal = false;
  std::size_t operations = 0;
  std::size_t firstDivergence = 0;  // 1-based; 0: none found (or not where one is told)
  std::string detail;               // what differed (English, for the log and the tests)
};
ReplayCheck CheckReplay(const Document& doc);

}  // namespace colvaro
