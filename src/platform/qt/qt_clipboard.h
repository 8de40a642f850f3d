// The system clipboard's picture.
#pragma once

#include "platform/image.h"
#include "platform/toolkit.h"

namespace colvaro::qt {

// False when there is no clipboard or the image cannot be converted.
bool CopyImageToClipboard(const Image& image);
// kNone when the clipboard holds no picture it can decode, kTooLarge when
// the picture is past the program's limits (nothing is decoded then).
ClipboardPicture ImageFromClipboard(Image& out);

}  // namespace colvaro::qt
