// One paint layer of a document: its pixels, its name, how it is composed
// and what its file said that the program keeps without using.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "document/adjustments.h"
#include "platform/image.h"

namespace colvaro {

// A layer's name within its document: a serial given when the layer is made
// and never given again in that document (0: no layer). It travels where the
// painting code names the layer it paints on.
using LayerId = std::int32_t;

// What an entry of the stack is. The stack is a tree kept flat
// (document/layer_tree.h): Document::layers holds every entry bottom first, a
// group's contents lie directly under the group's own entry, and a mask lies
// directly under the layer or group it masks.
enum class LayerKind : std::int8_t {
  kPaint,       // pixels of its own
  kGroup,       // no pixels: its contents are composed as its picture
  kAdjustment,  // no pixels: `adjustment` applied to what lies under it in its stack
  kMask,        // the grey mask of the entry above it (its `parent`): see MaskValue
};

// Everything of a layer but its pixels (what an undo step keeps of the stack).
struct LayerInfo {
  LayerId id = 0;
  std::string name;            // "Layer" + n
  std::int8_t blendMode = 0;   // document/blend_modes.h: its place in the blend-mode menu, Normal 0
  std::uint8_t opacity = 255;  // constant alpha when composited
  std::int8_t locked = 0;
  std::int8_t visible = 1;
  std::int8_t keepAlpha = 0;  // 1: painting keeps the layer's transparency (OpenRaster alpha-preserve)
  LayerKind kind = LayerKind::kPaint;
  // The group it lies in (0: the document's own stack); for a mask, the entry it masks.
  LayerId parent = 0;
  // A group: 1 composes its contents straight onto what lies under the group
  // (pass-through), 0 composes them as a picture of their own first (isolated).
  std::int8_t passThrough = 0;
  std::int8_t folded = 0;  // a group: its contents' rows are hidden in the panel
  // 1: it shows only where the nearest entry under it in its stack that does
  // not clip has paint (that entry's alpha, its mask applied, scales this one's).
  std::int8_t clip = 0;
  std::int8_t maskEnabled = 1;  // 0: its mask, if it has one, is kept but not applied
  Adjustment adjustment;        // an adjustment layer: what it does
  // What its OpenRaster file said that the program has no use for, written
  // back as it came: a composite-op of a mode it does not have (the layer
  // draws as Normal meanwhile; choosing a mode drops it) and the <layer>'s
  // other attributes, (name, value) in their order.
  std::string otherCompositeOp;
  std::vector<std::pair<std::string, std::string>> otherAttributes;
};

struct Layer : LayerInfo {
  // A paint layer or a mask: 32-bit, the document's size. A group or an
  // adjustment layer: empty.
  Image pixels;
};

// A mask pixel's value: 255 shows what it masks, 0 hides it. A mask is
// painted in greys (new: opaque white); where it was erased it hides.
constexpr std::uint32_t MaskValue(Color p) { return (Red(p) * Alpha(p) + 127) / 255; }

}  // namespace colvaro
