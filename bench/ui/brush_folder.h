// A temporary folder of numbered brush pictures for the panels' benches.
#pragma once

#include <filesystem>

namespace colvaro::bench {

// A folder of its own, removed at the end.
struct TempFolder {
  std::filesystem::path path;
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
};

// `count` soft 64 x 64 brushes brush1.png .. in `folder`.
void WriteBrushes(const std::filesystem::path& folder, int count);

}  // namespace colvaro::bench
