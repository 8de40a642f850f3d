// One paint layer of a document: its pixels, its name, how it is composed
// and what its file said that the program keeps without using.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/image.h"

namespace colvaro {

// A layer's name within its document: a serial given when the layer is made
// and never given again in that document (0: no layer). It travels where the
// painting code names the layer it paints on.
using LayerId = std::int32_t;

// Everything of a layer but its pixels (what an undo step keeps of the stack).
struct LayerInfo {
  LayerId id = 0;
  std::string name;            // "Layer" + n
  std::int8_t blendMode = 0;   // document/blend_modes.h: its place in the blend-mode menu, Normal 0
  std::uint8_t opacity = 255;  // constant alpha when composited
  std::int8_t locked = 0;
  std::int8_t visible = 1;
  std::int8_t keepAlpha = 0;  // 1: painting keeps the layer's transparency (OpenRaster alpha-preserve)
  // What its OpenRaster file said that the program has no use for, written
  // back as it came: a composite-op of a mode it does not have (the layer
  // draws as Normal meanwhile; choosing a mode drops it) and the <layer>'s
  // other attributes, (name, value) in their order.
  std::string otherCompositeOp;
  std::vector<std::pair<std::string, std::string>> otherAttributes;
};

struct Layer : LayerInfo {
  Image pixels;  // 32-bit, the document's size
};

}  // namespace colvaro
