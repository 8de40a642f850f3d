// A stroke, from the press to the release, is one undo step: the step keeps
// the tiles the stroke's dabs tell of before they change them.
#pragma once

namespace colvaro {

// Opens the stroke's step and hands the strokes begun from now on the
// observer that records their tiles; call before BeginStroke.
void BeginStrokeStep();
// Commits it (nothing when none is open).
void EndStrokeStep();

}  // namespace colvaro
