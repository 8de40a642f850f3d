// The numbers of the brush and colour panels' own images, controls and
// commands (apart from the program's older ones in app/numbers.h).
#pragma once

#include "platform/image.h"
#include "platform/toolkit.h"

namespace colvaro {

namespace img {
constexpr ImageNumber kColourHistory = 6000;
constexpr ImageNumber kSwatchImport = 6001;
constexpr ImageNumber kColourPicker = 6002;
constexpr ImageNumber kPressureCurve = 6003;
constexpr ImageNumber kFirstBrushThumbnail = 6100;  // brush n is 6100 + n
}  // namespace img

namespace ctl {
constexpr ControlNumber kColourHistory = 2000;
constexpr ControlNumber kPresetList = 2001;
constexpr ControlNumber kPresetSave = 2002;
constexpr ControlNumber kPresetRename = 2003;
constexpr ControlNumber kPresetDelete = 2004;
constexpr ControlNumber kPresetUp = 2005;
constexpr ControlNumber kPresetDown = 2006;
// The Dyn tab.
constexpr ControlNumber kMinSizeSlider = 2010;
constexpr ControlNumber kMinSizeLabel = 2011;
constexpr ControlNumber kSpacingSlider = 2012;
constexpr ControlNumber kSpacingLabel = 2013;
constexpr ControlNumber kSmoothingSlider = 2014;
constexpr ControlNumber kSmoothingLabel = 2015;
constexpr ControlNumber kPressureSizeBox = 2016;
constexpr ControlNumber kPressureOpacityBox = 2017;
// The Coul tab.
constexpr ControlNumber kHueSlider = 2030;
constexpr ControlNumber kHueLabel = 2031;
constexpr ControlNumber kSaturationSlider = 2032;
constexpr ControlNumber kSaturationLabel = 2033;
constexpr ControlNumber kValueSlider = 2034;
constexpr ControlNumber kValueLabel = 2035;
constexpr ControlNumber kColourPicker = 2036;
constexpr ControlNumber kViscositySlider = 2037;
constexpr ControlNumber kViscosityLabel = 2038;
constexpr ControlNumber kRandomHueSlider = 2039;
constexpr ControlNumber kRandomHueLabel = 2040;
constexpr ControlNumber kRandomValueSlider = 2041;
constexpr ControlNumber kRandomValueLabel = 2042;
constexpr ControlNumber kColourMixBox = 2043;     // the mix on or off, as the Gen tab's box
constexpr ControlNumber kColourMixSlider = 2044;  // its rate, as the Gen tab's Mix slider
constexpr ControlNumber kColourMixLabel = 2045;
// The Options tab.
constexpr ControlNumber kUndoMemoryLabel = 2050;
constexpr ControlNumber kUndoMemorySpin = 2051;
constexpr ControlNumber kRecoveryLabel = 2052;
constexpr ControlNumber kRecoverySpin = 2053;
constexpr ControlNumber kLanguageLabel = 2054;
constexpr ControlNumber kLanguageCombo = 2055;
constexpr ControlNumber kLanguageNote = 2056;
constexpr ControlNumber kOptionsArea = 2057;
constexpr ControlNumber kPressureCurveSlider = 2058;
constexpr ControlNumber kPressureCurveLabel = 2059;
constexpr ControlNumber kPressureCurve = 2060;
constexpr ControlNumber kFirstBrushThumbnail = 2100;  // brush n is 2100 + n
}  // namespace ctl

constexpr int kMaxBrushThumbnails = 400;

constexpr MenuItemNumber kCommandImportBrushPreset = 28;  // Ctrl+Shift+P
constexpr MenuItemNumber kCommandImportSwatch = 29;       // Ctrl+Shift+N
constexpr MenuItemNumber kCommandExportSwatch = 230;
constexpr MenuItemNumber kCommandUndoRoughboard = 231;
constexpr MenuItemNumber kCommandClearRoughboard = 232;

}  // namespace colvaro
