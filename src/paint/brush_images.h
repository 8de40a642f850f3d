// The numbered images of the brush the window shows: the brush picture the
// brush library loaded (the session's; each engine prepares from its own
// copy, brush_engine.h), the preview and the swatches (the rest of the
// program's numbers: app/numbers.h).
#pragma once

#include "platform/image.h"

namespace colvaro::img {

constexpr ImageNumber kBrushSource = 1;   // the brush picture as loaded
constexpr ImageNumber kBrushPreview = 2;  // the brush panel's preview
constexpr ImageNumber kBackSwatch = 22;   // the brush colour of the next stamps
constexpr ImageNumber kPreviewScratch = 23;
constexpr ImageNumber kFrontSwatch = 24;  // the paint colour

}  // namespace colvaro::img
