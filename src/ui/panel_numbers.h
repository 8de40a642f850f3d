// The numbers of the brush and colour panels' own images, controls and
// commands (apart from the program's older ones in app/numbers.h).
#pragma once

#include "platform/image.h"
#include "platform/toolkit.h"

namespace colvaro {

namespace img {
constexpr ImageNumber kColourHistory = 6000;
constexpr ImageNumber kSwatchImport = 6001;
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
constexpr ControlNumber kFirstBrushThumbnail = 2100;  // brush n is 2100 + n
}  // namespace ctl

constexpr int kMaxBrushThumbnails = 400;

constexpr MenuItemNumber kCommandImportBrushPreset = 28;  // Ctrl+Shift+P
constexpr MenuItemNumber kCommandImportSwatch = 29;       // Ctrl+Shift+N
constexpr MenuItemNumber kCommandExportSwatch = 230;

}  // namespace colvaro
