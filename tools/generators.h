// The groups of pictures the data generator makes; each writes its files under
// the data folder `data` and returns the paths written, relative to it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace colvaro::tools {

std::vector<std::string> MakeBrushes(const std::filesystem::path& data);
std::vector<std::string> MakeAnimatedBrush(const std::filesystem::path& data);
std::vector<std::string> MakeInterfaceBitmaps(const std::filesystem::path& data);
std::vector<std::string> MakeBackgroundTile(const std::filesystem::path& data);
std::vector<std::string> MakeRoughboard(const std::filesystem::path& data);

}  // namespace colvaro::tools
