/*
 * Reads brush presets from settings text, writes them back, and edits the list in memory. Two
 * tables tie text keys to BrushPreset fields through member pointers, and both the parser and the
 * writer walk them, so the two directions share one set of keys. Names pass through PresetName on
 * reading, writing, adding and renaming, which keeps the same rules on every route. The list
 * functions check their arguments before they change anything.
 */
#include "paint/brush_preset.h"

#include <algorithm>
#include <utility>

#include "platform/settings_file.h"

namespace colvaro {

namespace {

// One whole-number key of a preset: its place in the record, its range.
struct NumberKey {
  const char* key;
  std::int32_t BrushPreset::*field;
  // Both ends are allowed values. They are applied when a preset is read; the writer puts out the
  // field as it stands.
  std::int32_t low, high;
};

// A new row is enough to have a number both read and written. Its default is not given here but
// comes from the initializer in BrushPreset.
constexpr NumberKey kNumbers[] = {
    {"brush", &BrushPreset::brush, 1, 9999},
    {"tool", &BrushPreset::tool, 0, 2},
    {"size", &BrushPreset::size, 1, 1000},
    {"size_min", &BrushPreset::sizeMin, 1, 100},
    {"width", &BrushPreset::width, 1, 100},
    {"height", &BrushPreset::height, 1, 100},
    {"opacity", &BrushPreset::opacity, 1, 255},
    {"rotation", &BrushPreset::rotation, 0, 359},
    {"spacing", &BrushPreset::spacing, 0, 1000},
    {"scatter", &BrushPreset::scatter, 0, 100},
    {"mix_rate", &BrushPreset::mixRate, 0, 100},
    {"viscosity", &BrushPreset::viscosity, 0, 1000},
    {"smoothing", &BrushPreset::smoothing, 0, 100},
    {"random_hue", &BrushPreset::randomHue, 0, kMaxRandomHue},
    {"random_value", &BrushPreset::randomValue, 0, kMaxRandomValue},
    {"pressure_gamma", &BrushPreset::pressureGamma, kMinPressureGamma, kMaxPressureGamma},
};

struct SwitchKey {
  const char* key;
  bool BrushPreset::*field;
};

constexpr SwitchKey kSwitches[] = {
    {"random_size", &BrushPreset::randomSize},       {"random_rotation", &BrushPreset::randomRotation},
    {"random_scatter", &BrushPreset::randomScatter}, {"random_opacity", &BrushPreset::randomOpacity},
    {"random_color", &BrushPreset::randomColor},     {"mix", &BrushPreset::mix},
    {"pressure_size", &BrushPreset::pressureSize},   {"pressure_opacity", &BrushPreset::pressureOpacity},
};

// Groups count from 1 while the vector counts from 0, so presets[0] is written as "preset1".
std::string GroupName(std::size_t n) { return "preset" + std::to_string(n); }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string PresetName(std::string_view name) {
  std::string out;
  for (const char c : name) {
    // Control characters would break the line the name is written on.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  }
  const auto blank = [&out] { return !out.empty() && IsBlank(out.back()); };
  while (blank()) out.pop_back();
  const std::size_t lead = out.find_first_not_of(" \t");
  out.erase(0, lead == std::string::npos ? out.size() : lead);
  if (out.size() > kMaxPresetName) {
    std::size_t end = kMaxPresetName;
    // Back to the start of the UTF-8 sequence that would be cut.
    while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80) --end;
    out.resize(end);
  }
  while (blank()) out.pop_back();
  return out;
}

std::vector<BrushPreset> ParsePresets(std::string_view text) {
  std::vector<BrushPreset> presets;
  SettingsFile file;
  // As every settings file: Windows-1252, or UTF-8 after the mark (a
  // character the code page lacks comes back as "?").
  if (!file.OpenText(text, SettingsFile::MarkedText::kCodePage)) return presets;
  file.SelectGroup("presets");
  // A negative count reads as 0 and a huge one as kMaxPresets, so the text cannot make the loop
  // run longer than that.
  const std::int64_t count = std::clamp<std::int64_t>(file.ReadInteger("count", 0), 0, kMaxPresets);
  for (std::int64_t n = 1; n <= count; ++n) {
    file.SelectGroup(GroupName(static_cast<std::size_t>(n)));
    // A fresh record for each group: its initial values serve as the defaults for missing keys,
    // and nothing carries over from the group before.
    BrushPreset p;
    p.name = PresetName(file.ReadString("name", ""));
    // Later presets move up when one is skipped, so a position in the result need not match the
    // group's number.
    if (p.name.empty()) continue;
    p.brushFolder = file.ReadString("brush_folder", "");
    for (const NumberKey& k : kNumbers) {
      // Clamped while still 64 bits wide, before the narrowing: a size of 5000000000 becomes 1000
      // rather than some wrapped value.
      p.*k.field =
          static_cast<std::int32_t>(std::clamp<std::int64_t>(file.ReadInteger(k.key, p.*k.field), k.low, k.high));
    }
    // A number other than 0 counts as on, not just 1.
    for (const SwitchKey& k : kSwitches) p.*k.field = file.ReadInteger(k.key, p.*k.field ? 1 : 0) != 0;
    presets.push_back(std::move(p));
  }
  return presets;
}

std::string PresetsText(const std::vector<BrushPreset>& presets) {
  SettingsFile file;
  file.OpenText("");
  // The count written is the limited one, so it agrees with the groups that follow.
  const std::size_t count = std::min(presets.size(), kMaxPresets);
  file.SelectGroup("presets");
  file.WriteInteger("count", static_cast<std::int64_t>(count));
  for (std::size_t n = 1; n <= count; ++n) {
    const BrushPreset& p = presets[n - 1];
    file.SelectGroup(GroupName(n));
    file.WriteString("name", PresetName(p.name));
    if (!p.brushFolder.empty()) file.WriteString("brush_folder", p.brushFolder);
    for (const NumberKey& k : kNumbers) file.WriteInteger(k.key, p.*k.field);
    for (const SwitchKey& k : kSwitches) file.WriteInteger(k.key, p.*k.field ? 1 : 0);
  }
  return file.Text();
}

bool AddPreset(std::vector<BrushPreset>& presets, BrushPreset preset) {
  // The cleaned name is the one tested, so a name of blanks alone is refused. Names are not
  // compared with those in the list, so duplicates are accepted.
  preset.name = PresetName(preset.name);
  if (preset.name.empty() || presets.size() >= kMaxPresets) return false;
  presets.push_back(std::move(preset));
  return true;
}

bool RenamePreset(std::vector<BrushPreset>& presets, std::size_t index, std::string_view name) {
  std::string kept = PresetName(name);
  if (index >= presets.size() || kept.empty()) return false;
  presets[index].name = std::move(kept);
  return true;
}

bool DeletePreset(std::vector<BrushPreset>& presets, std::size_t index) {
  if (index >= presets.size()) return false;
  presets.erase(presets.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

bool MovePreset(std::vector<BrushPreset>& presets, std::size_t index, int step) {
  if (index >= presets.size() || (step != -1 && step != 1)) return false;
  // The ends are tested before the swap because index is unsigned: index - 1 would wrap at 0. With
  // three presets, index 2 and step 1 give 3 >= 3, so the last one stays.
  if (step < 0 && index == 0) return false;
  if (step > 0 && index + 1 >= presets.size()) return false;
  std::swap(presets[index], presets[step < 0 ? index - 1 : index + 1]);
  return true;
}

}  // namespace colvaro
