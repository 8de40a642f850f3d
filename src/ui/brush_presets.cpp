/*
 * Carries brush settings between the program's two settings stores and a shared list of presets,
 * and that list between memory and disk. CurrentSettingsPreset and ApplyPreset mirror each other
 * field by field: a setting added to one needs its line in the other, or it is lost between
 * keeping a preset and applying it.
 */
#include "ui/brush_presets.h"

#include <string>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "paint/brush.h"
#include "platform/atomic_file.h"
#include "ui/brush_library.h"

namespace colvaro {

namespace {

// No preset file is anywhere near this; a larger one is not read.
constexpr std::size_t kMaxPresetsFile = std::size_t{1} << 20;

bool ReadPresetsFile(const std::string& path, std::vector<BrushPreset>& out) {
  std::string bytes;
  // A failed read returns before `out` is touched, so the caller's list stays as it was.
  if (!ReadWholeFile(path, bytes, kMaxPresetsFile)) return false;
  out = ParsePresets(bytes);
  return true;
}

}  // namespace

std::vector<BrushPreset>& Presets() {
  static std::vector<BrushPreset> presets;
  return presets;
}

std::string UserPresetsPath() {
  const std::string& settings = AppSettingsPath();
  const std::size_t cut = settings.find_last_of("\\/");
  // The cut keeps the separator, so the file name can follow directly. A settings path without a
  // folder gives plain "presets.ini", relative to the working directory.
  return (cut == std::string::npos ? std::string() : settings.substr(0, cut + 1)) + "presets.ini";
}

void LoadBrushPresets() {
  Presets().clear();
  // Success means the file could be read, not that it held presets: a readable file is enough to
  // keep the shipped set out.
  if (ReadPresetsFile(UserPresetsPath(), Presets())) return;
  // If this read fails too, the list stays empty from the clear above.
  ReadPresetsFile(kShippedPresetsPath, Presets());
}

bool SaveBrushPresets(int* errorNumber) {
  return WriteFileAtomically(UserPresetsPath(), PresetsText(Presets()), nullptr, errorNumber);
}

BrushPreset CurrentSettingsPreset(const std::string& name) {
  const GlobalState& g = G();
  const AppSettings& app = AppSet();
  BrushPreset p;
  p.name = PresetName(name);
  p.brush = g.brushIndex;
  p.brushFolder = g.brushDirectory;
  p.tool = static_cast<int>(g.tool);
  p.size = g.brushSize;
  p.sizeMin = g.sizeMinPercent;
  p.width = g.brushWidthPercent;
  p.height = g.brushHeightPercent;
  p.opacity = g.brushAlpha;
  p.rotation = g.brushRotation;
  // The stored flag has the opposite sense: fixedSize 0 means a random size. ApplyPreset turns it
  // back.
  p.randomSize = g.fixedSize == 0;
  p.randomRotation = g.randomRotation != 0;
  p.randomScatter = g.randomScatter != 0;
  p.randomOpacity = g.randomOpacity != 0;
  p.randomColor = g.randomColor != 0;
  p.randomHue = app.randomHue;
  p.randomValue = app.randomValue;
  p.spacing = g.brushSpace;
  p.scatter = g.brushScatter;
  p.mix = g.mixEnabled != 0;
  p.mixRate = g.mixRate;
  p.viscosity = g.viscosity;
  p.pressureSize = app.pressureSize;
  p.pressureOpacity = app.pressureOpacity;
  p.pressureGamma = app.pressureGamma;
  p.smoothing = app.smoothing;
  return p;
}

void ApplyPreset(const BrushPreset& p) {
  GlobalState& g = G();
  AppSettings& app = AppSet();
  // A preset without a folder keeps the present one. This must precede SelectBrush, which builds
  // the file's path from brushDirectory.
  if (!p.brushFolder.empty()) g.brushDirectory = p.brushFolder;
  g.tool = static_cast<Tool>(p.tool);
  g.brushSize = static_cast<std::uint16_t>(p.size);
  g.sizeMinPercent = static_cast<std::int8_t>(p.sizeMin);
  g.brushWidthPercent = static_cast<std::int8_t>(p.width);
  g.brushHeightPercent = static_cast<std::int8_t>(p.height);
  g.brushAlpha = static_cast<std::uint8_t>(p.opacity);
  g.brushRotation = static_cast<std::uint16_t>(p.rotation);
  g.fixedSize = p.randomSize ? 0 : 1;
  g.randomRotation = p.randomRotation ? 1 : 0;
  g.randomScatter = p.randomScatter ? 1 : 0;
  g.randomOpacity = p.randomOpacity ? 1 : 0;
  g.randomColor = p.randomColor ? 1 : 0;
  app.randomHue = p.randomHue;
  app.randomValue = p.randomValue;
  g.brushSpace = static_cast<std::int16_t>(p.spacing);
  g.brushScatter = static_cast<std::uint16_t>(p.scatter);
  g.mixEnabled = p.mix ? 1 : 0;
  g.mixRate = p.mixRate;
  // mixFactor is derived from the rate and must change with it: a rate of 50 gives 0.5.
  g.mixFactor = static_cast<float>(g.mixRate) / 100.0f;
  g.viscosity = static_cast<std::int16_t>(p.viscosity);
  app.pressureSize = p.pressureSize;
  app.pressureOpacity = p.pressureOpacity;
  app.pressureGamma = p.pressureGamma;
  app.smoothing = p.smoothing;
  // Comes last because it works from the values set above. It raises a number below 1 to 1 and
  // switches the computed round tip off.
  SelectBrush(p.brush);  // loads and prepares it at the new size and opacity
}

}  // namespace colvaro
