// Writes the seeds of the brush preset fuzzer into the folder given: the
// presets as the program writes them, and one of every value at its edge.
#include <fstream>
#include <string>

#include "paint/brush_preset.h"

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string folder = argv[1];
  colvaro::BrushPreset soft;
  soft.name = "Soft";
  colvaro::BrushPreset edge;
  edge.name = std::string(colvaro::kMaxPresetName, 'x');
  edge.brush = 9999;
  edge.tool = 2;
  edge.size = 1000;
  edge.spacing = 1000;
  edge.randomColor = true;
  edge.brushFolder = "brush\\mine";
  std::ofstream(folder + "/two.ini", std::ios::binary) << colvaro::PresetsText({soft, edge});
  std::ofstream(folder + "/none.ini", std::ios::binary) << colvaro::PresetsText({});
  return 0;
}
