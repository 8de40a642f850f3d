/*
 * Builds the gadgets of three settings tabs, shows the stored settings in them and writes changes
 * back. The Build functions leave the slider labels blank; ShowSettingsTabs then fills sliders,
 * labels, boxes and pictures from GlobalState and AppSettings, so it belongs after them.
 * OnSettingsTabControl goes the other way: it limits a gadget's state, stores it and, for many
 * controls, shows the tabs again. The front colour has its own path, from sliders or picker
 * through UseHsv, since a grey or black colour cannot hold the hue that the sliders still show.
 */
#include "ui/settings_tabs.h"

#include <algorithm>
#include <string>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "document/history.h"
#include "paint/brush.h"
#include "paint/colour_hsv.h"
#include "paint/dab_variation.h"
#include "platform/random.h"
#include "ui/colour_swatches.h"
#include "ui/panel_numbers.h"
#include "ui/stroke_commands.h"
#include "ui/stroke_controls_view.h"

namespace colvaro {

namespace {

std::string Number(int v) { return std::to_string(v); }

// The label stays empty until ShowSlider writes it. Mind the order of the limits: the maximum
// comes first, so 100, 1 means a slider from 1 to 100.
void Slider(ControlNumber slider, ControlNumber label, int y, int maximum, int minimum = 0) {
  Tk().TextGadget(label, 2, y, 58, 20, "", 0);
  Tk().TrackBarGadget(slider, 60, y, 90, 20, minimum, maximum);
}

void ShowSlider(ControlNumber slider, ControlNumber label, const char* key, int value) {
  Tk().SetGadgetState(slider, value);
  Tk().SetGadgetText(label, LookUpText(key, {Number(value)}));
}

// The hue the sliders hold: a grey has none of its own, so the slider's stays.
Hsv SliderHsv() {
  return {Tk().GetGadgetState(ctl::kHueSlider), Tk().GetGadgetState(ctl::kSaturationSlider),
          Tk().GetGadgetState(ctl::kValueSlider)};
}

// Paints the whole picture again for the hue in `at`, since the square's colours depend on it,
// then stores it under the picker's image number. It expects h in 0..359 and s and v in 0..255;
// the line across the strip relies on that to land on a row of the picture.
void DrawPicker(const Hsv& at) {
  Image picker;
  if (!MakeImage(picker, kPickerWidth, kPickerSquare, 24)) return;
  for (int y = 0; y < kPickerSquare; ++y) {
    Color* row = picker.Row(y);
    // Value falls from 255 in the top row to 0 in the bottom one: row 50 gives 255 - 12750 / 99 =
    // 127.
    const int v = 255 - y * 255 / (kPickerSquare - 1);
    for (int x = 0; x < kPickerSquare; ++x) row[x] = FromHsv({at.h, x * 255 / (kPickerSquare - 1), v});
    for (int x = kPickerSquare; x < kPickerStripX; ++x) row[x] = RGB(240, 240, 240);
    const Color hue = FromHsv({y * 359 / (kPickerSquare - 1), 255, 255});
    for (int x = kPickerStripX; x < kPickerWidth; ++x) row[x] = hue;
  }
  // The colour's place: a small ring in the square, a line across the strip.
  const int cx = at.s * (kPickerSquare - 1) / 255, cy = (255 - at.v) * (kPickerSquare - 1) / 255;
  const Color mark = at.v > 128 ? RGB(0, 0, 0) : RGB(255, 255, 255);
  for (int d = -3; d <= 3; ++d) {
    for (const auto& [x, y] : {std::pair{cx + d, cy - 3}, {cx + d, cy + 3}, {cx - 3, cy + d}, {cx + 3, cy + d}}) {
      // The ring reaches 3 pixels from its centre, so near an edge part of it falls outside the
      // square and is left out; at cx = 1 its left side would be at -2.
      if (x >= 0 && y >= 0 && x < kPickerSquare && y < kPickerSquare) picker.Row(y)[x] = mark;
    }
  }
  const int hy = at.h * (kPickerSquare - 1) / 359;
  for (int x = kPickerStripX; x < kPickerWidth; ++x) picker.Row(hy)[x] = RGB(0, 0, 0);
  if (!PutImage(img::kColourPicker, picker)) return;
  if (Tk().IsGadget(ctl::kColourPicker)) Tk().SetGadgetImage(ctl::kColourPicker, GetImage(img::kColourPicker));
}

// The curve of the pressure setting in force, drawn on white with the
// straight line in grey beneath it.
void DrawPressureCurve(int gammaPercent) {
  Image curve;
  if (!MakeImage(curve, kCurveSide, kCurveSide, 24)) return;
  for (Color& c : curve.pixels) c = RGB(255, 255, 255);
  const int last = kCurveSide - 1;
  for (int x = 0; x <= last; ++x) curve.Row(last - x)[x] = RGB(190, 190, 190);
  for (int x = 0; x <= last; ++x) {
    const float p = static_cast<float>(x) / static_cast<float>(last);
    // Rows count downwards, so the result is measured from the bottom: a curved pressure of 0.25
    // gives 11.75, rounded to 12, and row 47 - 12 = 35.
    const int y = last - RoundHalfEven(static_cast<double>(CurvedPressure(p, gammaPercent)) * last);
    curve.Row(std::clamp(y, 0, last))[x] = RGB(0, 0, 0);
  }
  if (!PutImage(img::kPressureCurve, curve)) return;
  // BuildOptionsTab draws the curve before it makes the gadget, so there may be nothing to update
  // yet.
  if (Tk().IsGadget(ctl::kPressureCurve)) Tk().SetGadgetImage(ctl::kPressureCurve, GetImage(img::kPressureCurve));
}

void ShowHsv(const Hsv& hsv) {
  ShowSlider(ctl::kHueSlider, ctl::kHueLabel, "pan_hueLabel", hsv.h);
  ShowSlider(ctl::kSaturationSlider, ctl::kSaturationLabel, "pan_satLabel", hsv.s);
  ShowSlider(ctl::kValueSlider, ctl::kValueLabel, "pan_valLabel", hsv.v);
  DrawPicker(hsv);
}

// The front colour from hue, saturation and value (the sliders keep them as
// given, so that a grey keeps the hue it was given).
void UseHsv(const Hsv& hsv) {
  SetPaintColor(FromHsv(hsv));
  // Shown from the given numbers after the colour is set: for a black, hue and saturation could
  // not be read back from the colour.
  ShowHsv(hsv);
}

// Turns the mouse position into picker coordinates and changes just the part that was clicked:
// saturation and value in the square, hue in the strip. The rest comes from the sliders. The
// formulas match DrawPicker's, so a click takes the colour drawn there; a click in the gap at x
// 100 to 103 does nothing.
void PickAt() {
  const int x = Tk().WindowMouseX(win::kMain) - Tk().GadgetInnerWindowX(ctl::kColourPicker);
  const int y = Tk().WindowMouseY(win::kMain) - Tk().GadgetInnerWindowY(ctl::kColourPicker);
  if (x < 0 || y < 0 || x >= kPickerWidth || y >= kPickerSquare) return;
  Hsv hsv = SliderHsv();
  if (x < kPickerSquare) {
    // A click at x 50, y 20 gives saturation 12750 / 99 = 128 and value 255 - 51 = 204.
    hsv.s = x * 255 / (kPickerSquare - 1);
    hsv.v = 255 - y * 255 / (kPickerSquare - 1);
  } else if (x >= kPickerStripX) {
    hsv.h = y * 359 / (kPickerSquare - 1);
  } else {
    return;
  }
  UseHsv(hsv);
}

}  // namespace

void BuildDynamicsTab() {
  Slider(ctl::kMinSizeSlider, ctl::kMinSizeLabel, 20, 100, 1);
  Slider(ctl::kSpacingSlider, ctl::kSpacingLabel, 45, 1000);
  Slider(ctl::kSmoothingSlider, ctl::kSmoothingLabel, 70, 100);
  Tk().CheckBoxGadget(ctl::kPressureSizeBox, 8, 100, 150, 20, LookUpText("pan_pressSize"));
  Tk().CheckBoxGadget(ctl::kPressureOpacityBox, 8, 120, 150, 20, LookUpText("pan_pressOpacity"));
}

void BuildColourTab() {
  Slider(ctl::kHueSlider, ctl::kHueLabel, 20, 359);
  Slider(ctl::kSaturationSlider, ctl::kSaturationLabel, 45, 255);
  Slider(ctl::kValueSlider, ctl::kValueLabel, 70, 255);
  Tk().ImageGadget(ctl::kColourPicker, 8, 100, kPickerWidth, kPickerSquare, nullptr, 0);
  Slider(ctl::kViscositySlider, ctl::kViscosityLabel, 210, 1000);
  Slider(ctl::kRandomHueSlider, ctl::kRandomHueLabel, 235, kMaxRandomHue);
  Slider(ctl::kRandomValueSlider, ctl::kRandomValueLabel, 260, kMaxRandomValue);
  // The colour mix beside the colours: the same settings as the Gen tab's box and slider.
  Tk().CheckBoxGadget(ctl::kColourMixBox, 8, 285, 150, 20, LookUpText("pan_mixBox"));
  Slider(ctl::kColourMixSlider, ctl::kColourMixLabel, 310, 100);
}

void BuildOptionsTab() {
  // More than the panel's height: the tab scrolls.
  Tk().ScrollAreaGadget(ctl::kOptionsArea, 0, 0, 190, 92, 170, 185, 10, kBorderNone);
  Tk().TextGadget(ctl::kUndoMemoryLabel, 2, 5, 108, 20, LookUpText("pan_undoMemory"), 0);
  // The limit is worked out in 64 bits and the gadget takes an int, so it is capped at 1 << 30
  // before the cast.
  Tk().SpinGadget(ctl::kUndoMemorySpin, 110, 2, 58, 20, 0,
                  static_cast<int>(std::min<std::int64_t>(MaxUndoMemoryMiB(), 1 << 30)), kSpinNumeric);
  Tk().TextGadget(ctl::kRecoveryLabel, 2, 30, 108, 20, LookUpText("pan_recovery"), 0);
  Tk().SpinGadget(ctl::kRecoverySpin, 110, 27, 58, 20, 0, kMaxRecoverySeconds, kSpinNumeric);
  Tk().TextGadget(ctl::kLanguageLabel, 2, 55, 58, 20, LookUpText("pan_language"), 0);
  Tk().ComboBoxGadget(ctl::kLanguageCombo, 60, 52, 108, 22);
  Tk().AddComboItem(ctl::kLanguageCombo, "English");
  Tk().AddComboItem(ctl::kLanguageCombo, "Français");
  Tk().TextGadget(ctl::kLanguageNote, 2, 77, 166, 20, LookUpText("pan_languageNote"), 0);
  Slider(ctl::kPressureCurveSlider, ctl::kPressureCurveLabel, 102, kMaxPressureGamma, kMinPressureGamma);
  // Drawn first, because the gadget below is made with the picture already in place. Its bottom is
  // at 127 + 48 = 175, inside the area's inner height of 185.
  DrawPressureCurve(AppSet().pressureGamma);
  Tk().ImageGadget(ctl::kPressureCurve, 60, 127, kCurveSide, kCurveSide, GetImage(img::kPressureCurve), 0);
  Tk().CloseGadgetList();
}

void ShowSettingsTabs() {
  const GlobalState& g = G();
  const AppSettings& a = AppSet();
  ShowSlider(ctl::kMinSizeSlider, ctl::kMinSizeLabel, "pan_minLabel", g.sizeMinPercent);
  ShowSlider(ctl::kSpacingSlider, ctl::kSpacingLabel, "pan_spaceLabel", g.brushSpace);
  ShowSlider(ctl::kSmoothingSlider, ctl::kSmoothingLabel, "pan_smoothLabel", a.smoothing);
  Tk().SetGadgetState(ctl::kPressureSizeBox, a.pressureSize ? 1 : 0);
  Tk().SetGadgetState(ctl::kPressureOpacityBox, a.pressureOpacity ? 1 : 0);
  ShowSlider(ctl::kViscositySlider, ctl::kViscosityLabel, "pan_viscoLabel", g.viscosity);
  Tk().SetGadgetState(ctl::kColourMixBox, g.mixEnabled != 0 ? 1 : 0);
  ShowSlider(ctl::kColourMixSlider, ctl::kColourMixLabel, "pan_mixLabel", g.mixRate);
  ShowSlider(ctl::kRandomHueSlider, ctl::kRandomHueLabel, "pan_randomHueLabel", a.randomHue);
  ShowSlider(ctl::kRandomValueSlider, ctl::kRandomValueLabel, "pan_randomValueLabel", a.randomValue);
  ShowSlider(ctl::kPressureCurveSlider, ctl::kPressureCurveLabel, "pan_pressureCurveLabel", a.pressureGamma);
  DrawPressureCurve(a.pressureGamma);
  Tk().SetGadgetState(ctl::kUndoMemorySpin, a.undoMemoryMiB);
  Tk().SetGadgetState(ctl::kRecoverySpin, a.recoverySeconds);
  // Any code but "fr" shows as English.
  Tk().SetGadgetState(ctl::kLanguageCombo, g.languageCode == "fr" ? 1 : 0);
  ShowColourControls();
}

void ShowColourControls() {
  Hsv hsv = ToHsv(G().colorFG);
  // A grey (or black) keeps the hue the slider shows.
  if (hsv.s == 0 || hsv.v == 0) hsv.h = Tk().GetGadgetState(ctl::kHueSlider);
  ShowHsv(hsv);
}

// Saves the state of one gadget into its setting. Cases that break go on to ShowSettingsTabs at
// the end; those that return leave it out.
bool OnSettingsTabControl(const Event& e) {
  GlobalState& g = G();
  AppSettings& a = AppSet();
  const int state = Tk().GetGadgetState(e.source);
  switch (e.source) {
    case ctl::kMinSizeSlider:
      g.sizeMinPercent = static_cast<std::int8_t>(std::clamp(state, 1, 100));
      break;
    case ctl::kSpacingSlider:
      g.brushSpace = static_cast<std::int16_t>(std::clamp(state, 0, 1000));
      break;
    case ctl::kSmoothingSlider:
      a.smoothing = std::clamp(state, 0, 100);
      break;
    case ctl::kPressureSizeBox:
      a.pressureSize = state != 0;
      // ShowSettingsTabs sets the box but not the menu's mark, so the mark is set here.
      Tk().SetMenuItemChecked(kCommandPressureSize, a.pressureSize);
      break;
    case ctl::kPressureOpacityBox:
      a.pressureOpacity = state != 0;
      Tk().SetMenuItemChecked(kCommandPressureOpacity, a.pressureOpacity);
      break;
    case ctl::kViscositySlider:
      g.viscosity = static_cast<std::int16_t>(std::clamp(state, 0, 1000));
      break;
    case ctl::kColourMixBox:
      g.mixEnabled = state != 0 ? 1 : 0;
      ShowStrokeSettings();  // the Gen tab's box says the same
      break;
    case ctl::kColourMixSlider:
      g.mixRate = std::clamp(state, 0, 100);
      // The two fields hold one setting and must change together: a rate of 35 gives a factor of
      // 0.35.
      g.mixFactor = static_cast<float>(g.mixRate) / 100.0f;
      ShowStrokeSettings();  // and its slider
      break;
    case ctl::kRandomHueSlider:
      a.randomHue = std::clamp(state, 0, kMaxRandomHue);
      break;
    case ctl::kRandomValueSlider:
      a.randomValue = std::clamp(state, 0, kMaxRandomValue);
      break;
    case ctl::kPressureCurveSlider:
      a.pressureGamma = std::clamp(state, kMinPressureGamma, kMaxPressureGamma);
      break;
    case ctl::kHueSlider:
    case ctl::kSaturationSlider:
    case ctl::kValueSlider:
      // No ShowSettingsTabs afterwards: it reads the colour back from RGB, and with the value
      // slider at 0 the saturation chosen before could not be recovered.
      UseHsv(SliderHsv());
      return true;
    case ctl::kColourPicker:
      if (e.type == kEventLeftClick) PickAt();
      return true;
    case ctl::kUndoMemorySpin:
      a.undoMemoryMiB = static_cast<std::int32_t>(std::clamp<std::int64_t>(state, 0, MaxUndoMemoryMiB()));
      // Mebibytes to bytes, widened to 64 bits first because 4096 << 20 is already 2 to the power
      // 32.
      SetHistoryLimit(static_cast<std::uint64_t>(a.undoMemoryMiB) << 20);
      return true;
    case ctl::kRecoverySpin:
      // 0 (no copies) or at least the shortest interval.
      a.recoverySeconds = state <= 0 ? 0 : std::clamp(state, kMinRecoverySeconds, kMaxRecoverySeconds);
      // Writes the stored number back when it differs, so the field shows what is in force after a
      // value below the shortest interval was raised.
      if (a.recoverySeconds != state) Tk().SetGadgetState(ctl::kRecoverySpin, a.recoverySeconds);
      return true;
    case ctl::kLanguageCombo:
      // Stored only: the next start reads it, as Preferences does.
      if (state == 0) g.languageCode = "eng";
      // Any other state, such as a list with nothing chosen, leaves the stored code alone.
      if (state == 1) g.languageCode = "fr";
      return true;
    default:
      return false;
  }
  ShowSettingsTabs();  // the label beside the slider, the menu's marks
  return true;
}

}  // namespace colvaro
