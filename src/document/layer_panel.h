// The rows of the layer panel: one picture a layer, the top layer's row first.
#pragma once

namespace colvaro {

// Row pictures and rows of the layer panel.
constexpr int kLayerRowWidth = 180;
constexpr int kLayerRowHeight = 25;
constexpr int kLayerRowStep = 26;
constexpr int kEyeColumnWidth = 16;

// Lays the rows out again for the current stack and redraws their pictures.
void RefreshLayerPanel();

}  // namespace colvaro
