// Writes the OpenRaster fuzzer's seeds: small archives as the program writes them.
#include <filesystem>
#include <fstream>

#include "io/ora_write.h"

// Encodes four archives into the folder given: seed1.ora to seed3.ora with flat stacks of one to
// three layers, then seed_tree.ora with nested entries. The layers hold pointers to one shared 5 x
// 3 picture, and each input points to the same merged picture, so both must stay alive until the
// last EncodeOra call. A failed encoding ends the run with 1, and the seeds written before it
// stay.
int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  colvaro::Image pixels, merged;
  colvaro::MakeImage(pixels, 5, 3, 32);
  colvaro::MakeImage(merged, 5, 3, 24);
  // Gives the fifteen pixels different values, 0 for the first and 0x1234567 for the second.
  for (std::size_t i = 0; i < pixels.pixels.size(); ++i) pixels.pixels[i] = static_cast<colvaro::Color>(i * 0x1234567u);
  for (int layers = 1; layers <= 3; ++layers) {
    colvaro::OraWriteInput input{5, 3, {}, layers - 1, &merged, {}, {}};
    for (int i = 0; i < layers; ++i) {
      colvaro::OraWriteLayer layer;
      layer.info.name = "layer";
      // i is at most 2, so the opacities are 0, 80 and 160 and fit the byte.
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
  // A tree: a group passing through, in it a masked layer clipped to the one
  // under it, and an adjustment layer over the group.
  colvaro::OraWriteInput tree{5, 3, {}, 1, &merged, {}, {}};
  // The pointer returned leads into tree.layers, and the next push_back may move that storage, so
  // use it before the next call.
  const auto entry = [&tree, &pixels](colvaro::LayerKind kind, int parent) {
    colvaro::OraWriteLayer layer;
    layer.info.name = "entry";
    layer.info.kind = kind;
    layer.info.parent = parent;
    const bool hasPixels = kind == colvaro::LayerKind::kPaint || kind == colvaro::LayerKind::kMask;
    layer.pixels = hasPixels ? &pixels : nullptr;
    tree.layers.push_back(layer);
    return &tree.layers.back().info;
  };
  // A parent is given by its index, here 4 for the group added further down, so the order of these
  // calls must not change.
  entry(colvaro::LayerKind::kPaint, 4);                                            // 0: in the group
  entry(colvaro::LayerKind::kMask, 2);                                             // 1: the mask of 2
  entry(colvaro::LayerKind::kPaint, 4)->clip = true;                               // 2
  entry(colvaro::LayerKind::kMask, 4);                                             // 3: the group's mask
  entry(colvaro::LayerKind::kGroup, -1)->passThrough = true;                       // 4
  // This pointer may be kept for the lines below because no entry is added after it.
  colvaro::OraLayerInfo* adjustment = entry(colvaro::LayerKind::kAdjustment, -1);  // 5
  adjustment->adjustment.kind = colvaro::AdjustmentKind::kLevel;
  adjustment->adjustment.gamma = 150;
  std::string bytes, error;
  if (!colvaro::EncodeOra(tree, bytes, error)) return 1;
  std::ofstream(folder / "seed_tree.ora", std::ios::binary) << bytes;
  return 0;
}
