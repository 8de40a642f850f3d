// Brush presets: a named brush picture with every stroke setting, and the text
// form the presets are kept in.
//
// The form is a settings file (platform/settings_file.h, so Windows-1252 text
// or UTF-8 after the mark; keys without regard to case):
//
//   [presets]
//   count = 2            ; the groups that follow, at most kMaxPresets
//   [preset1]
//   name = Soft round    ; at most kMaxPresetName bytes of UTF-8
//   brush = 3            ; brush<n>.png of the brush folder
//   brush_folder = ...   ; that folder (a program path); absent: the current one
//   tool = 1             ; 0 circle eraser, 1 brush, 2 brush-shaped eraser
//   size = 40            ; 1..1000
//   size_min = 50        ; 1..100 (% of the size, the smallest random stamp)
//   width = 100          ; 1..100 (% of the size)
//   height = 100         ; 1..100
//   opacity = 255        ; 1..255
//   rotation = 0         ; 0..359 (degrees, when not random)
//   random_size = 0      ; 0 or 1, and so each switch below
//   random_rotation = 0
//   random_scatter = 0
//   random_opacity = 0
//   random_color = 0
//   random_hue = 10      ; 0..180 (degrees either way, with random_color)
//   random_value = 10    ; 0..100 (% of full scale either way)
//   spacing = 0          ; 0..1000 (% of the dab size; 0: a dab per move)
//   scatter = 0          ; 0..100
//   mix = 1              ; 0 or 1
//   mix_rate = 15        ; 0..100
//   viscosity = 1        ; 0..1000
//   pressure_size = 1    ; 0 or 1
//   pressure_opacity = 1 ; 0 or 1
//   pressure_gamma = 100 ; 25..400 (the pressure curve, p^(gamma / 100))
//   smoothing = 0        ; 0..100
//
// A missing key takes the default below (so a file written before a key
// existed reads as it did); a value out of its range is brought
// into it; a preset group without a name is skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "paint/stroke_settings.h"

namespace colvaro {

struct BrushPreset {
  std::string name;
  std::int32_t brush = 1;
  std::string brushFolder;  // "": the folder in use when it is chosen
  std::int32_t tool = 1;
  std::int32_t size = 40;
  std::int32_t sizeMin = 50;
  std::int32_t width = 100;
  std::int32_t height = 100;
  std::int32_t opacity = 255;
  std::int32_t rotation = 0;
  bool randomSize = false;
  bool randomRotation = false;
  bool randomScatter = false;
  bool randomOpacity = false;
  bool randomColor = false;
  std::int32_t randomHue = kDefaultRandomHue;
  std::int32_t randomValue = kDefaultRandomValue;
  std::int32_t spacing = 0;
  std::int32_t scatter = 0;
  bool mix = true;
  std::int32_t mixRate = 15;
  std::int32_t viscosity = 1;
  bool pressureSize = true;
  bool pressureOpacity = true;
  std::int32_t pressureGamma = kDefaultPressureGamma;
  std::int32_t smoothing = 0;
  friend bool operator==(const BrushPreset&, const BrushPreset&) = default;
};

inline constexpr std::size_t kMaxPresets = 200;
inline constexpr std::size_t kMaxPresetName = 40;

// The presets of a preset text (bytes as read from a file; any bytes at all).
std::vector<BrushPreset> ParsePresets(std::string_view text);
// The text form of `presets` (the first kMaxPresets), as ParsePresets reads it back.
std::string PresetsText(const std::vector<BrushPreset>& presets);

// A name as a preset keeps it: blanks around it dropped, at most
// kMaxPresetName bytes (never cutting a UTF-8 sequence); "" when nothing is left.
std::string PresetName(std::string_view name);

// The list operations of the Preset tab; each leaves the list as it was when
// `index` (or the name) is not usable, and says whether it changed it.
bool AddPreset(std::vector<BrushPreset>& presets, BrushPreset preset);
bool RenamePreset(std::vector<BrushPreset>& presets, std::size_t index, std::string_view name);
bool DeletePreset(std::vector<BrushPreset>& presets, std::size_t index);
// Moves preset `index` one place up (-1) or down (+1).
bool MovePreset(std::vector<BrushPreset>& presets, std::size_t index, int step);

}  // namespace colvaro
