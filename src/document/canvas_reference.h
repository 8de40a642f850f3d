// The straightforward full recomposition, kept as the reference of the
// incremental canvas composite (canvas.h).
#pragma once

#include "platform/image.h"

namespace colvaro {

// `canvas` becomes a docWidth x docHeight 24-bit image holding white with
// every visible layer of opacity above 0 blended over it, bottom first.
void ComposeReference(Image& canvas);

}  // namespace colvaro
