// The GIMP palette reader on arbitrary file contents: what it reads is
// written out as a palette and must read back the same.
#include <cstdint>
#include <string_view>

#include "paint/palette.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto colours = colvaro::ParseGpl(bytes);
  if (!colours) return 0;
  if (colours->size() > colvaro::kPaletteCells) __builtin_trap();
  auto named = *colours;
  for (auto& s : named) {
    if (s.name.empty()) s.name = "Untitled";  // as the writer names an unnamed cell
  }
  const auto back = colvaro::ParseGpl(colvaro::GplText(colvaro::PaletteOf(*colours), "fuzz"));
  if (!back || *back != named) __builtin_trap();
  return 0;
}
