// Antialiased bands: the pieces the line tools draw with. A band is the
// four-sided figure along the segment from a to b, `halfA` either side of the
// segment at a and `halfB` at b, cut square at both ends. A pixel's coverage
// is its centre's signed distance inside the figure (the least of its
// distances inside each of the four sides) plus one half, within 0..1; where
// bands overlap the larger coverage counts.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/image.h"

namespace colvaro {

struct Band {
  double ax = 0, ay = 0, bx = 0, by = 0;
  double halfA = 0, halfB = 0;
};

// The coverage (0..255) of the pixel whose centre is (x, y) by `band`: 0 for a band of no length.
std::uint32_t BandCoverage(const Band& band, double x, double y);

// The bands over the document rectangle `area` as a picture of its size: the
// colour `rgb`, each pixel's alpha its coverage. Only the pixels near each
// band are looked at, the rows shared out over the cores; the same bits as
// RenderBandsReference.
bool RenderBands(const std::vector<Band>& bands, Rect area, Color rgb, Image& out);

// The same, every pixel of `area` against every band.
bool RenderBandsReference(const std::vector<Band>& bands, Rect area, Color rgb, Image& out);

// The box of the pixels a band may cover (empty for none).
Rect BandBounds(const Band& band);

}  // namespace colvaro
