// The document's layer stack and the layer panel.
#pragma once

#include <cstdint>

#include "app/global_state.h"

namespace colvaro {

constexpr int kMaxLayers = 255;

void AddLayer();
void DeleteLayer();
void MoveLayer(std::int32_t delta);  // +1 one place down the stack, -1 one place up
void ClearLayer();
void RefreshLayerPanel();
void SetActiveLayerOpacity(std::int32_t percent);
void OnLayerRowLeftClick(std::int32_t rowControl);
void OnLayerRowRightClick(std::int32_t rowControl);

// The active layer's record, or nullptr when activeLayerImage names no layer.
Layer* ActiveLayer();
// The active layer's pixels, or nullptr when there is no such image.
Image* ActiveLayerImage();

}  // namespace colvaro
