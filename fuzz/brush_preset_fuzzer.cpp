// The brush preset reader on arbitrary file contents: what it reads is written
// out and must read back the same.
#include <cstdint>
#include <string_view>

#include "paint/brush_preset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto presets = colvaro::ParsePresets(bytes);
  if (presets.size() > colvaro::kMaxPresets) __builtin_trap();
  if (colvaro::ParsePresets(colvaro::PresetsText(presets)) != presets) __builtin_trap();
  return 0;
}
