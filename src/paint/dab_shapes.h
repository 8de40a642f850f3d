// The dab image at a random size, without scaling the prepared brush anew for
// every stamp, nor on the painter's time when the size can be foreseen.
//
// A prepared brush is one colour C with a shape in its alpha. The smooth
// resize filters each channel on its own with weights that sum to exactly one,
// so a constant channel stays exactly constant: the scaled brush is C again
// with the scaled alpha, and that alpha depends only on the brush's alpha and
// the size. The scaled alphas are kept per size for as long as the brush's
// shape stays the same, and each dab is then C laid on the kept alpha. Only
// the alpha is scaled (ResizeAlphaData, byte for byte the alpha of the whole
// resize), for sizes whose weights are shown to keep C exactly
// (ResizeKeepsConstants); any other size, and any brush that is not of one
// colour, is scaled the plain way. The kept alphas are bounded in bytes, the
// least recently used going first.
//
// The sizes of the coming dabs come from the seeded generator, so they are
// known before the pointer gets there (dab_ahead.h): a worker thread scales
// them ahead while the present dab is stamped.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/image.h"

namespace colvaro {

// `out` <- `prepared` scaled smoothly to w x h, the same pixels as
// ResizeImageData gives. False (out untouched) when the resize fails.
bool ScaleDab(const Image& prepared, int w, int h, Image& out);

// Forgets the kept shapes (for tests and benchmarks).
void ForgetDabShapes();

// The coming dabs' sizes (w x h, the nearest dab first), made ahead of them
// by a worker thread from the shape last scaled; ScaleDab then finds them
// kept (or waits for the one being made). Sizes already kept are marked as
// recently used. Nothing is made while the shape is not one to keep.
void PrepareDabSizes(const std::vector<std::pair<int, int>>& coming);

// The switches (both on by default; tests and benchmarks compare with them
// off): sizes made ahead; and the kept shapes themselves (off: every dab is
// scaled the plain way, nothing made ahead).
void PrepareDabSizesAhead(bool on);
void KeepDabSizes(bool on);
// Returns once the worker has made every size asked of it (for tests).
void WaitForDabSizes();
// The bytes the kept alphas may take together (32 MB unless told).
void SetDabSizesBudget(std::size_t bytes);

// How the dabs' sizes were found since the shapes were last forgotten.
struct DabShapeCounts {
  int made = 0;   // scaled when their dab came
  int kept = 0;   // kept from an earlier dab
  int ahead = 0;  // made ahead by the worker
};
DabShapeCounts CountDabShapes();
// The kept sizes, the most recently used first.
std::vector<std::pair<int, int>> KeptDabSizes();

}  // namespace colvaro
