// The system clipboard's picture.
#pragma once

#include "platform/image.h"

namespace colvaro::qt {

// False when there is no clipboard or the image cannot be converted.
bool CopyImageToClipboard(const Image& image);
// False when the clipboard holds no picture.
bool ImageFromClipboard(Image& out);

}  // namespace colvaro::qt
