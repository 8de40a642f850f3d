// The reference picture that goes with a document: the picture file's bytes
// as they were opened (any format the import reads) and where its window was.
#pragma once

#include <memory>
#include <string>

#include "platform/image.h"

namespace colvaro {

struct ReferencePicture {
  std::shared_ptr<const std::string> bytes;  // null or empty: the document has none
  Rect place;                                // the window's frame on the screen; empty: not known

  bool Empty() const { return !bytes || bytes->empty(); }
};

}  // namespace colvaro
