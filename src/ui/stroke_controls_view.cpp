/*
 * Copies the stroke settings in force to the panel and the Parameters menu, in one direction: no
 * setting is changed here. It ends by calling ShowSettingsTabs, so one call of ShowStrokeSettings
 * brings both sets of controls up to date.
 */
#include "ui/stroke_controls_view.h"

#include <string>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "app/numbers.h"
#include "platform/toolkit.h"
#include "ui/settings_tabs.h"
#include "ui/stroke_commands.h"

namespace colvaro {

namespace {

// Makes labels such as Size(12), with names that are not looked up in the language texts.
void Show(ControlNumber slider, ControlNumber label, const char* name, int value) {
  Tk().SetGadgetState(slider, value);
  Tk().SetGadgetText(label, std::string(name) + "(" + std::to_string(value) + ")");
}

}  // namespace

void ShowStrokeSettings() {
  const GlobalState& g = G();
  const AppSettings& a = AppSet();
  Show(ctl::kSizeSlider, ctl::kSizeLabel, "Size", g.brushSize);
  Show(ctl::kOpacitySlider, ctl::kOpacityLabel, "Opac", g.brushAlpha);
  Show(ctl::kScatterSlider, ctl::kScatterLabel, "Diff", g.brushScatter);
  Show(ctl::kRotationSlider, ctl::kRotationLabel, "Rot", g.brushRotation);
  Show(ctl::kMixSlider, ctl::kMixLabel, "Mix", g.mixRate);
  // The field is stored the other way round from the box: fixedSize 0 means a random size, so the
  // box is ticked at 0.
  Tk().SetGadgetState(ctl::kRandomSizeBox, g.fixedSize == 0 ? 1 : 0);
  Tk().SetGadgetState(ctl::kRandomRotationBox, g.randomRotation != 0 ? 1 : 0);
  Tk().SetGadgetState(ctl::kRandomScatterBox, g.randomScatter != 0 ? 1 : 0);
  Tk().SetGadgetState(ctl::kRandomOpacityBox, g.randomOpacity != 0 ? 1 : 0);
  Tk().SetGadgetState(ctl::kRandomColorBox, g.randomColor != 0 ? 1 : 0);
  Tk().SetGadgetState(ctl::kMixBox, g.mixEnabled != 0 ? 1 : 0);
  Tk().SetMenuItemChecked(100, g.fixedSize == 0);  // Random Size
  Tk().SetMenuItemChecked(101, g.randomRotation != 0);
  Tk().SetMenuItemChecked(102, g.randomScatter != 0);
  Tk().SetMenuItemChecked(kCommandPressureSize, a.pressureSize);
  Tk().SetMenuItemChecked(kCommandPressureOpacity, a.pressureOpacity);
  ShowSettingsTabs();  // the Dyn, Coul and Options tabs
}

}  // namespace colvaro
