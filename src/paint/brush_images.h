// The numbered images the brush works in (the rest of the program's numbers:
// app/numbers.h).
#pragma once

#include "platform/image.h"

namespace colvaro::img {

constexpr ImageNumber kBrushSource = 1;    // the brush picture as loaded
constexpr ImageNumber kBrushPreview = 2;   // the brush panel's preview
constexpr ImageNumber kDab = 5;            // one stamp at its size
constexpr ImageNumber kPreparedBrush = 7;  // sized, coloured, faded
constexpr ImageNumber kBackSwatch = 22;    // the brush colour of the next stamps
constexpr ImageNumber kPreviewScratch = 23;
constexpr ImageNumber kFrontSwatch = 24;  // the paint colour

}  // namespace colvaro::img
