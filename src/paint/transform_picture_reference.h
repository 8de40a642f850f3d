// The straightforward twin of TransformPicture: one pixel, one channel, one
// tap at a time, every tap of the kernel visited, nothing shared among threads.
#pragma once

#include "paint/transform_picture.h"

namespace colvaro {

PlacedPicture TransformPictureReference(const Image& source, const Affine& t,
                                        const std::optional<Rect>& clip = std::nullopt);

}  // namespace colvaro
