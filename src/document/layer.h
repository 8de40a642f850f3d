// One paint layer of a document: its name, how it is composed and what its
// file said that the program keeps without using.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/image.h"

namespace colvaro {

struct Layer {
  std::string name;              // "Layer" + n
  std::int32_t imageNumber = 0;  // ImageNumber of its pixels in the image store
  std::int8_t blendMode = 0;     // document/blend_modes.h: its place in the blend-mode menu, Normal 0
  std::uint8_t opacity = 255;    // constant alpha when composited
  std::int8_t locked = 0;
  std::int8_t visible = 1;
  // What its OpenRaster file said that the program has no use for, written
  // back as it came: a composite-op of a mode it does not have (the layer
  // draws as Normal meanwhile; choosing a mode drops it) and the <layer>'s
  // other attributes, (name, value) in their order.
  std::string otherCompositeOp;
  std::vector<std::pair<std::string, std::string>> otherAttributes;
};

}  // namespace colvaro
