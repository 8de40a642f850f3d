// PNG row filters chosen row by row as libpng chooses them by default, so that
// a row filters to the same bytes whoever writes it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace colvaro {

// Filters one row of `bytes` RGBA bytes (4 bytes a pixel): writes the filter
// type and the filtered bytes to out[0 .. bytes]. `above` is the row above, or
// null for the first row (taken as zeros). Of None, Sub, Up, Average and
// Paeth, the filter whose output has the smallest sum of absolute values (its
// bytes read as signed) wins, the earlier one on a tie.
void FilterPngRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t bytes, std::uint8_t* out);

}  // namespace colvaro
