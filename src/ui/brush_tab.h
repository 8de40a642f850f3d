// The Brush tab: the brushes of the brush folder as thumbnails. A click
// selects a brush as Next / Previous Brush do; the selected one is framed;
// each tells its number and name on hover. The thumbnails are made once for a
// folder and kept.
#pragma once

#include <string>

#include "platform/toolkit.h"

namespace colvaro {

// Fills the Brush tab's scroll area with the brush folder's thumbnails (made
// only when the folder or its count changed since the last time).
void BuildBrushThumbnails();
// The frame moved to the selected brush (after C, X, a preset, a click).
void MarkSelectedBrush();
// A click on thumbnail `control`: false when it is none.
bool OnBrushThumbnail(ControlNumber control);
// The brush thumbnails made so far (for the figures: made once, kept).
int BrushThumbnailsMade();

}  // namespace colvaro
