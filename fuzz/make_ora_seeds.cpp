// Writes the OpenRaster fuzzer's seeds: small archives as the program writes them.
#include <filesystem>
#include <fstream>

#include "io/ora_write.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  colvaro::Image pixels, merged;
  colvaro::MakeImage(pixels, 5, 3, 32);
  colvaro::MakeImage(merged, 5, 3, 24);
  for (std::size_t i = 0; i < pixels.pixels.size(); ++i) pixels.pixels[i] = static_cast<colvaro::Color>(i * 0x1234567u);
  for (int layers = 1; layers <= 3; ++layers) {
    colvaro::OraWriteInput input{5, 3, {}, layers - 1, &merged, {}, {}};
    for (int i = 0; i < layers; ++i) {
      colvaro::OraWriteLayer layer;
      layer.info.name = "layer";
      layer.info.opacity = static_cast<std::uint8_t>(80 * i);
      layer.info.visible = i != 1;
      layer.info.locked = i == 2;
      layer.pixels = &pixels;
      input.layers.push_back(layer);
    }
    std::string bytes, error;
    if (!colvaro::EncodeOra(input, bytes, error)) return 1;
    std::ofstream(folder / ("seed" + std::to_string(layers) + ".ora"), std::ios::binary) << bytes;
  }
  return 0;
}
