// The layer panel: one row picture an entry of the stack (masks and the
// contents of folded groups have none), the top entry's row first, each
// indented by how deep its groups and its clipping lie; the opacity track bar
// and the blend label of the active entry.
#pragma once

#include <cstddef>

#include "app/numbers.h"
#include "platform/toolkit.h"

namespace colvaro {

// The row of the layer at `index` (bottom first): the bottom layer's is 501.
constexpr ControlNumber LayerRowControl(std::size_t index) {
  return ctl::kFirstLayerRow + 1 + static_cast<ControlNumber>(index);
}
// The index of the layer whose row is `row` (for a layer row, row 501 up).
constexpr std::size_t LayerIndexOfRow(ControlNumber row) {
  return static_cast<std::size_t>(row - ctl::kFirstLayerRow - 1);
}

// Row pictures and rows of the layer panel.
constexpr int kLayerRowWidth = 180;
constexpr int kLayerRowHeight = 25;
constexpr int kLayerRowStep = 26;
constexpr int kEyeColumnWidth = 16;

// Where the parts of the row of the entry at `index` begin: the clip
// column, the fold arrow (groups), the thumbnail, the mask's thumbnail (when
// it has a mask) and the name.
struct LayerRowPlaces {
  int clip, fold, thumbnail, mask, name;
};
LayerRowPlaces RowPlaces(std::size_t index);
enum class LayerRowPart { kEye, kClip, kFold, kThumbnail, kMask, kName };
// The part of the row of the entry at `index` at `x` inside the row.
LayerRowPart RowPartAt(std::size_t index, int x);
// True when the entry at `index` has a row: no mask, in no folded group.
bool LayerRowShown(std::size_t index);

// An event of the row of the entry at `index`, the pointer `x` inside it:
// a click on the eye shows or hides it, on the fold arrow folds the group,
// on the clip column clips the entry or no longer, on the mask thumbnail
// targets the mask (Shift disables it), elsewhere makes it active and starts a
// drag of the row; a right click locks it, a double click edits an
// adjustment layer or renames the entry. True when the name field opened.
bool OnLayerRow(const Event& e, std::size_t index, int x, bool shift);
// The left button went up with the pointer at window height `windowY`: a row
// dragged onto another row moves its entry there (above it, below it, or into
// a group). False when no row was dragged elsewhere.
bool EndLayerRowDrag(int windowY);

// The row of the entry at `index` drawn again (its thumbnail changed).
void RedrawLayerRow(std::size_t index);

// Lays the rows out again for the current stack and redraws their pictures;
// the rows of layers that are gone are freed.
void RefreshLayerPanel();

// The text of the blend label for the active layer ("Normal" without one).
void ShowActiveLayerBlendMode();

// Keep the Transparency's box ticked as the active layer has it.
void ShowActiveLayerKeepAlpha();

// The active layer's opacity in percent on the track bar and in the field
// beside the blend button.
void ShowActiveLayerOpacity();
// The percent typed into the field, on Return: a whole number from 0 to 100
// becomes the active layer's opacity (one undo step of its own); anything
// else gives way to the layer's opacity again.
void ApplyTypedLayerOpacity();

}  // namespace colvaro
