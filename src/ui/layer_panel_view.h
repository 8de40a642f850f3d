// The layer panel: one row picture a layer, the top layer's row first, the
// opacity track bar and the blend label of the active layer.
#pragma once

#include <cstddef>

#include "app/numbers.h"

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
