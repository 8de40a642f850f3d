// colvaro_make_data DATA_FOLDER: writes every picture of the shipped data
// folder (interface bitmaps, background tile, roughboard, brushes). The output
// depends on nothing but this code, so running it again gives the same files.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "generators.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path data = argv[1];
  try {
    for (const auto make :
         {colvaro::tools::MakeInterfaceBitmaps, colvaro::tools::MakeBackgroundTile, colvaro::tools::MakeRoughboard,
          colvaro::tools::MakeBrushes, colvaro::tools::MakeAnimatedBrush}) {
      for (const auto& file : make(data)) std::printf("%s\n", file.c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "colvaro_make_data: %s\n", e.what());
    return 1;
  }
  return 0;
}
