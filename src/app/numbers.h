// The fixed numbers by which the program names its images, windows, controls
// and commands.
#pragma once

#include "paint/brush_images.h"
#include "platform/image.h"
#include "platform/toolkit.h"

namespace colvaro {

// --- Images -------------------------------------------------------------------
namespace img {
// The brush's own images: paint/brush_images.h.
constexpr ImageNumber kBackgroundTile = 3;
constexpr ImageNumber kActiveRow = 6;
constexpr ImageNumber kLockMark = 8;
constexpr ImageNumber kOtherRow = 11;
constexpr ImageNumber kGrid = 12;
constexpr ImageNumber kRowBackground = 14;
constexpr ImageNumber kEye = 15;
constexpr ImageNumber kRoughboard = 17;
constexpr ImageNumber kSelectedRowBackground = 19;
constexpr ImageNumber kButtonNewLayer = 20;
constexpr ImageNumber kButtonDeleteLayer = 25;
constexpr ImageNumber kButtonMask = 26;
constexpr ImageNumber kButtonAdjust = 27;
constexpr ImageNumber kExport = 2001;
constexpr ImageNumber kImport = 2200;
constexpr ImageNumber kAnimPreview = 4999;
// The highest image number here, so counting up from it meets no other image of this list.
constexpr ImageNumber kAnimFrame = 5000;
}  // namespace img

// --- Windows ----------------------------------------------------------------------
namespace win {
// RunDialogLoop makes this window active again when a dialog ends.
constexpr WindowNumber kMain = 0;
constexpr WindowNumber kNewDocument = 20;
constexpr WindowNumber kBrushAnim = 118;
constexpr WindowNumber kPreferences = 146;
}  // namespace win

// --- Controls of the main window ---------------------------------------------------
namespace ctl {
constexpr ControlNumber kCanvas = 0;
constexpr ControlNumber kLeftContainer = 1;
constexpr ControlNumber kRightContainer = 2;
constexpr ControlNumber kToolPanel = 4;
constexpr ControlNumber kLayerPanel = 5;
constexpr ControlNumber kInfoPanel = 6;
constexpr ControlNumber kBrushPanel = 7;
constexpr ControlNumber kBrushPreview = 13;
constexpr ControlNumber kBackSwatch = 14;
constexpr ControlNumber kFrontSwatch = 15;
constexpr ControlNumber kCanvasArea = 16;
constexpr ControlNumber kLeftSplitter = 19;
constexpr ControlNumber kRightSplitter = 20;
constexpr ControlNumber kSizeSlider = 25;
constexpr ControlNumber kOpacitySlider = 26;
constexpr ControlNumber kScatterSlider = 27;
constexpr ControlNumber kMixSlider = 28;
constexpr ControlNumber kRotationSlider = 29;
constexpr ControlNumber kSizeLabel = 35;
constexpr ControlNumber kOpacityLabel = 36;
constexpr ControlNumber kRotationLabel = 37;
constexpr ControlNumber kScatterLabel = 38;
constexpr ControlNumber kMixLabel = 39;
constexpr ControlNumber kRandomLabel = 40;
constexpr ControlNumber kRandomSizeBox = 42;
constexpr ControlNumber kRandomRotationBox = 43;
constexpr ControlNumber kRandomScatterBox = 44;
constexpr ControlNumber kRandomOpacityBox = 45;
constexpr ControlNumber kRandomColorBox = 46;
constexpr ControlNumber kMixBox = 47;
constexpr ControlNumber kSwatchArea = 63;
constexpr ControlNumber kCoordsLabel = 64;
constexpr ControlNumber kSampledLabel = 65;
constexpr ControlNumber kPickedLabel = 66;
constexpr ControlNumber kLayerList = 76;
constexpr ControlNumber kBlendButton = 79;
constexpr ControlNumber kNewLayerButton = 80;
constexpr ControlNumber kDeleteLayerButton = 81;
constexpr ControlNumber kMaskButton = 82;
constexpr ControlNumber kAdjustButton = 83;
constexpr ControlNumber kLayerSmallButton = 84;
constexpr ControlNumber kLayerOpacityLabel = 85;
constexpr ControlNumber kBlendLabel = 86;
constexpr ControlNumber kLayerOpacitySlider = 87;
constexpr ControlNumber kLayerOpacityField = 88;
constexpr ControlNumber kChannelsArea = 91;
constexpr ControlNumber kRoughboard = 94;
constexpr ControlNumber kRoughboardArea = 95;
constexpr ControlNumber kBrushArea = 97;
constexpr ControlNumber kPresetArea = 99;
constexpr ControlNumber kSwatchGrid = 105;
constexpr ControlNumber kPreserveTransparency = 112;
constexpr ControlNumber kLayerNameField = 116;  // a layer's name edited in its row
constexpr ControlNumber kFirstLayerRow = 500;   // the row of the n-th layer from the bottom is 500 + n
// Dialog controls (reused by each dialog).
constexpr ControlNumber kDialogOk = 1108;
// RunDialogLoop recognises Ok and Cancel by number alone, without looking at the window, so no
// other control may use 1108 or 1109.
constexpr ControlNumber kDialogCancel = 1109;
}  // namespace ctl

constexpr int kBlendPopupMenu = 1;

}  // namespace colvaro
