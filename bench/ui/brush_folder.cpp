/*
 * Makes a randomly named folder under the system's temporary directory, fills it with numbered PNG
 * brushes and deletes it with its contents when its owner goes.
 */
#include "brush_folder.h"

#include <cstdint>
#include <random>
#include <string>

#include "platform/codecs/picture.h"
#include "platform/image.h"

namespace colvaro::bench {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::random_device seed;
  path = fs::temp_directory_path() / ("colvaro-panels-bench-" + std::to_string(seed()));
  fs::create_directories(path);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path, ignored);
}

void WriteBrushes(const fs::path& folder, int count) {
  for (int n = 1; n <= count; ++n) {
    Image brush;
    MakeImage(brush, 64, 64, 32);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const int d = (x - 32) * (x - 32) + (y - 32) * (y - 32);
        // Alpha falls with the squared distance from (32, 32): 255 there, 255 - 63 = 192 at 16
        // pixels, 0 from 32 on.
        const int a = d >= 32 * 32 ? 0 : 255 - d * 255 / (32 * 32);
        brush.Row(y)[x] = RGBA(0, 0, static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(a));
      }
    }
    SavePng(brush, (folder / ("brush" + std::to_string(n) + ".png")).string());
  }
}

}  // namespace colvaro::bench
