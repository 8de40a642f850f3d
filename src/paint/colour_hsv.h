// Hue, saturation and value of a colour in whole numbers, as the Coul tab's
// sliders and its picker show them.
#pragma once

#include "platform/image.h"

namespace colvaro {

struct Hsv {
  int h = 0;  // 0..359 degrees
  int s = 0;  // 0..255
  int v = 0;  // 0..255
  friend bool operator==(const Hsv&, const Hsv&) = default;
};

Hsv ToHsv(Color rgb);
// The colour (alpha 0) of `hsv`, each part first brought into its range.
Color FromHsv(Hsv hsv);

}  // namespace colvaro
