// The dab image at a random size, without scaling the prepared brush anew for
// every stamp.
//
// A prepared brush is one colour C with a shape in its alpha. The smooth
// resize filters each channel on its own with weights that sum to exactly one,
// so a constant channel stays exactly constant: the scaled brush is C again
// with the scaled alpha, and that alpha depends only on the brush's alpha and
// the size. The scaled alphas are kept per size for as long as the brush's
// shape stays the same, and each dab is then C laid on the kept alpha. The
// first scaling to a size is checked to give C everywhere before its alpha is
// kept, and any brush that is not of one colour is scaled the plain way.
#pragma once

#include "platform/image.h"

namespace colvaro {

// `out` <- `prepared` scaled smoothly to w x h, the same pixels as
// ResizeImageData gives. False (out untouched) when the resize fails.
bool ScaleDab(const Image& prepared, int w, int h, Image& out);

// Forgets the kept shapes (for tests and benchmarks).
void ForgetDabShapes();

// Whether the sizes of the coming dabs are made ahead of them (on by
// default; tests and benchmarks compare with it off).
void PrepareDabSizesAhead(bool on);

}  // namespace colvaro
