// colvaro_make_icon PACKAGING_FOLDER: draws the program's icon, a painted
// stroke across a canvas under a round brush, at every size the desktop asks
// for, into icons/hicolor/NxN/apps/colvaro.png. The shapes are drawn anew at
// each size (no scaling), so small icons stay crisp.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "picture_writers.h"
#include "raster.h"

namespace colvaro::tools {
namespace {

Raster Icon(int size) {
  const float s = static_cast<float>(size) / 64.0f;  // drawn on a 64-unit grid
  Raster icon(size, size, Rgb(0, 0, 0, 0.0f));
  // The canvas: a warm sheet with rounded corners and a darker rim.
  const Shape sheet = RoundRect(4 * s, 4 * s, 60 * s, 60 * s, 9 * s);
  icon.Fill(sheet, Rgb(92, 70, 56));
  icon.Fill(RoundRect(6 * s, 6 * s, 58 * s, 58 * s, 7.5f * s),
            [&](float, float y) { return Mix(Rgb(252, 246, 232), Rgb(236, 224, 204), y / (64 * s)); });
  // The stroke: a sweep from lower left to upper right, blue fading to teal.
  const Shape stroke =
      Union(Segment(14 * s, 46 * s, 30 * s, 34 * s, 6 * s), Segment(30 * s, 34 * s, 46 * s, 24 * s, 5 * s));
  icon.Fill(stroke, [&](float x, float) { return Mix(Rgb(38, 92, 200), Rgb(24, 170, 160), x / (64 * s)); });
  // The brush: a wooden handle and a dark round tip resting at the stroke's end.
  icon.Fill(Segment(47 * s, 22 * s, 58 * s, 10 * s, 2.6f * s), Rgb(180, 116, 60));
  icon.Fill(Circle(46 * s, 24 * s, 5 * s), Rgb(30, 40, 60));
  icon.Fill(Circle(44.8f * s, 22.8f * s, 1.6f * s), Rgb(120, 140, 180, 0.8f));
  return icon;
}

}  // namespace
}  // namespace colvaro::tools

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PACKAGING_FOLDER\n", argv[0]);
    return 2;
  }
  try {
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
      const std::string n = std::to_string(size);
      const std::filesystem::path folder =
          std::filesystem::path(argv[1]) / "icons" / "hicolor" / (n + "x" + n) / "apps";
      std::filesystem::create_directories(folder);
      colvaro::tools::WritePng(folder / "colvaro.png", colvaro::tools::ToRgba(colvaro::tools::Icon(size)));
      std::printf("%s\n", (folder / "colvaro.png").c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "colvaro_make_icon: %s\n", e.what());
    return 1;
  }
  return 0;
}
