/*
 * Changes the stroke settings from menu commands and from the panel's random boxes.
 * RunStrokeCommand flips a switch or asks for a number through PromptLimited; OnRandomBox takes
 * the state the box already has. Random scatter can come from either side, so both go through
 * SetRandomScatter, which keeps the setting, the box and the menu's mark alike.
 */
#include "ui/stroke_commands.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "platform/text.h"

namespace colvaro {

namespace {

constexpr MenuItemNumber kCommandRandomScatter = 102;
constexpr MenuItemNumber kCommandScatter = 103;
constexpr MenuItemNumber kCommandSpace = 104;

// A numeric prompt limited to low..high; false when cancelled (the value stays).
bool PromptLimited(const char* title, const char* prompt, int low, int high, int& value) {
  const ModalAnswer a = Tk().InputRequester(LookUpText(title), LookUpText(prompt), std::to_string(value));
  if (!a.accepted) return false;
  // Limits the number in 64 bits before it becomes an int. A number out of range is not refused
  // but moved to the nearest limit: 5000 in a 0 to 1000 prompt gives 1000.
  value = static_cast<int>(std::clamp<std::int64_t>(ParseNumber(a.text), low, high));
  return true;
}

void ShowScatter() {
  const GlobalState& g = G();
  Tk().SetGadgetState(ctl::kScatterSlider, g.brushScatter);
  Tk().SetGadgetText(ctl::kScatterLabel, "Diff(" + std::to_string(g.brushScatter) + ")");
}

void SetRandomScatter(bool on) {
  G().randomScatter = on ? 1 : 0;
  Tk().SetGadgetState(ctl::kRandomScatterBox, on ? 1 : 0);
  Tk().SetMenuItemChecked(kCommandRandomScatter, on);
}

}  // namespace

bool RunStrokeCommand(MenuItemNumber command) {
  GlobalState& g = G();
  AppSettings& s = AppSet();
  switch (command) {
    case kCommandRandomScatter:
      SetRandomScatter(g.randomScatter == 0);
      return true;
    case kCommandScatter: {
      // An int copy, because PromptLimited writes through an int reference and the setting is
      // stored as a uint16_t; the limits of 0 to 100 make the cast back exact.
      int v = g.brushScatter;
      if (PromptLimited("pr_scatterTitle", "pr_scatter", 0, 100, v)) {
        g.brushScatter = static_cast<std::uint16_t>(v);
        ShowScatter();
      }
      return true;
    }
    case kCommandSpace: {
      int v = g.brushSpace;
      if (PromptLimited("pr_spaceTitle", "pr_space", 0, 1000, v)) g.brushSpace = static_cast<std::int16_t>(v);
      return true;
    }
    case kCommandPressureSize:
      s.pressureSize = !s.pressureSize;
      Tk().SetMenuItemChecked(kCommandPressureSize, s.pressureSize);
      return true;
    case kCommandPressureOpacity:
      s.pressureOpacity = !s.pressureOpacity;
      Tk().SetMenuItemChecked(kCommandPressureOpacity, s.pressureOpacity);
      return true;
    case kCommandSmoothing:
      // The setting is handed over directly, without a copy; a cancel leaves it as it was.
      PromptLimited("pr_smoothTitle", "pr_smooth", 0, 100, s.smoothing);
      return true;
    default:
      return false;
  }
}

bool OnRandomBox(ControlNumber box) {
  GlobalState& g = G();
  const bool on = Tk().GetGadgetState(box) != 0;
  switch (box) {
    case ctl::kRandomScatterBox:
      SetRandomScatter(on);
      return true;
    case ctl::kRandomOpacityBox:
      g.randomOpacity = on ? 1 : 0;
      return true;
    case ctl::kRandomColorBox:
      g.randomColor = on ? 1 : 0;
      return true;
    default:
      return false;
  }
}

}  // namespace colvaro
