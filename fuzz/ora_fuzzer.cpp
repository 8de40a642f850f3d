// The OpenRaster reader: the zip archive, stack.xml and the layer PNGs.
#include <cstdint>
#include <cstdlib>

#include "io/ora_read.h"
#include "io/ora_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  colvaro::OraDocument doc;
  std::string error;
  if (colvaro::DecodeOra({data, size}, doc, error)) {
    // What is accepted is whole: the size within the limits, every layer of it.
    if (doc.width < 1 || doc.height < 1 || doc.width > colvaro::kMaxOraSide || doc.height > colvaro::kMaxOraSide ||
        doc.layers.size() > static_cast<std::size_t>(colvaro::kMaxOraLayers)) {
      std::abort();
    }
    // Paint layers and masks have the picture's size, groups and adjustment
    // layers no pixels, and the tree keeps its rules.
    for (const colvaro::OraLayer& layer : doc.layers) {
      const bool hasPixels =
          layer.info.kind == colvaro::LayerKind::kPaint || layer.info.kind == colvaro::LayerKind::kMask;
      const std::size_t size = hasPixels ? static_cast<std::size_t>(doc.width) * doc.height : 0;
      if (layer.pixels.pixels.size() != size) std::abort();
    }
    if (!colvaro::OraTreeIsSound(doc.layers)) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
