// The document's layer stack: adding, removing, moving and choosing layers.
// Each change tells the document's observer (the layer panel) after it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/document.h"
#include "document/document_limits.h"

namespace colvaro {

// A layer's name has at most this many characters (UTF-8).
constexpr std::size_t kMaxLayerNameLength = 40;

// "Layer" + one more than the highest n of the document's "Layer<n>" names:
// a number no layer of the document has, also after deletes.
std::string NextLayerName(const Document& doc);
// `name` as a layer may be named: without control characters, cut to
// kMaxLayerNameLength characters, spaces around it taken off.
std::string CutLayerName(const std::string& name);
// The layer at `index` gets the name (CutLayerName), one undo step; false,
// and nothing changes, for no such layer, an empty name or the same name.
bool RenameLayer(std::size_t index, const std::string& name);

// A new transparent layer directly above the active one (on top without an
// active layer), named NextLayerName, made active; false, and
// nothing changes, when CheckNewLayer refuses it (kMaxLayers layers, the
// document's pixel limit, the free memory) or its pixels cannot be made.
bool AddLayer();
// The active layer goes (the top one when none is active) and the one below
// it becomes active; false, and nothing changes, with fewer than two layers.
bool DeleteLayer();
void MoveLayer(std::int32_t delta);  // +1 one place down the stack, -1 one place up
void ClearLayer();
void SetActiveLayerOpacity(std::int32_t percent);
// Keep the Transparency for the active layer, one undo step; nothing without one.
void SetActiveLayerKeepAlpha(bool on);
// A click on the row of the layer at `index` makes it active; on its eye
// column (`onEye`) it also shows or hides it. Nothing without such a layer.
void ClickLayer(std::size_t index, bool onEye);
// A right click: the layer becomes active and is locked or unlocked.
void ToggleLayerLock(std::size_t index);

// The current document's active layer, or nullptr when none is active.
Layer* ActiveLayer();
// The active layer's pixels, or nullptr without an active layer or pixels.
Image* ActiveLayerImage();

// floor(percent * 2.55 + 0.5) = floor((255 * percent + 50) / 100), exactly; percent is taken within 0..100.
constexpr std::uint8_t OpacityFromPercent(std::int32_t percent) {
  const std::int32_t p = std::clamp(percent, 0, 100);
  return static_cast<std::uint8_t>((255 * p + 50) / 100);
}
// floor(opacity / 2.55 + 0.5) = floor((200 * opacity + 255) / 510), exactly.
constexpr std::int32_t PercentFromOpacity(std::uint8_t opacity) { return (200 * opacity + 255) / 510; }

}  // namespace colvaro
