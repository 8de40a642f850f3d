// PNG and JPEG writing for the data generator (libpng, libjpeg).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "raster.h"

namespace colvaro::tools {

// 8-bit samples, row by row from the top.
struct Pixels8 {
  int width = 0;
  int height = 0;
  int channels = 0;  // 3 (RGB) or 4 (RGBA)
  std::vector<uint8_t> samples;
};

uint8_t ToByte(float v);
Pixels8 ToRgb(const Raster& raster);
Pixels8 ToRgba(const Raster& raster);
// A brush: the colour channels all black, the alpha channel the map.
Pixels8 BlackWithAlpha(const AlphaMap& alpha);

// Each throws std::runtime_error when the file cannot be written.
void WritePng(const std::filesystem::path& path, const Pixels8& pixels);
void WriteJpeg(const std::filesystem::path& path, const Pixels8& rgb, int quality);

}  // namespace colvaro::tools
