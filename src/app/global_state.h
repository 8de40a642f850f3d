// GlobalState: the one process-wide record of settings and state. Every
// subsystem reads and writes its fields directly. Widths are as stored: a value
// written into a field keeps the field's low bits.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/state_values.h"
#include "document/reference_picture.h"
#include "paint/brush_engine.h"
#include "paint/stroke_settings.h"
#include "platform/image.h"

namespace colvaro {

// One paint layer (members in their declared order).
struct Layer {
  std::int32_t rowControl = 0;   // ControlNumber of its row in the layer panel: 500 + n
  std::string name;              // "Layer" + n
  std::int32_t imageNumber = 0;  // ImageNumber of its pixels: 500 + n
  std::uint16_t position = 0;    // 1-based place of its row; the highest is the top row
  std::int8_t blendMode = 0;     // document/blend_modes.h: its place in the blend-mode menu, Normal 0
  std::uint8_t opacity = 255;    // constant alpha when composited
  std::int8_t locked = 0;
  std::int8_t visible = 1;
  // What its OpenRaster file said that the program has no use for, written
  // back as it came: a composite-op of a mode it does not have (the layer
  // draws as Normal meanwhile; choosing a mode drops it) and the <layer>'s
  // other attributes, (name, value) in their order.
  std::string otherCompositeOp;
  std::vector<std::pair<std::string, std::string>> otherAttributes;
};

struct LayerImageEntry {
  std::int32_t imageNumber = 0;
};

// The interface texts: table key (compared with regard to case) -> caption.
using LanguageTable = std::unordered_map<std::string, std::string>;

struct GlobalState {
  // --- Shell (start-up values are given by ResetGlobalState) -------------------
  std::string languageCode;
  std::int32_t lastStatusTick = 0;
  Color colorFG = 0;
  Color colorBG = 0;
  float mixFactor = 0.0f;
  std::int32_t mixRate = 0;
  std::string brushDirectory;
  std::string brushListDirectory;
  std::uint16_t zoomPercent = 0;
  std::int16_t docWidth = 0;
  std::int16_t docHeight = 0;
  std::int16_t canvasLeft = 0;
  std::int16_t canvasTop = 0;
  std::int16_t viscosity = 0;
  std::uint16_t brushSize = 0;
  std::uint16_t brushScatter = 0;
  std::int16_t brushIndex = 0;
  std::uint16_t eraserSize = 0;
  std::uint16_t activeLayerImage = 0;
  std::int8_t previewSize = 0;
  PickState pickState = PickState::kOff;
  std::int8_t quitRequested = 0;
  std::uint8_t leftPanelWidth = 0;
  std::uint8_t rightPanelWidth = 0;
  std::int8_t mixEnabled = 0;
  Tool tool = Tool::kCircleEraser;
  std::int8_t brushWidthPercent = 0;
  std::int8_t brushHeightPercent = 0;
  std::uint8_t brushAlpha = 0;
  std::uint8_t eraserStrength = 0;
  std::uint8_t animFrameCount = 0;
  std::uint8_t animSpeed = 0;
  std::int8_t sizeMinPercent = 0;
  std::int8_t fixedSize = 0;
  std::int8_t randomRotation = 0;
  // The distance between dab centres in percent of the dab size (options.ini
  // "space"); 0 or below: one dab per pointer event.
  std::int16_t brushSpace = 0;
  // The tool panel's random switches (boxes 44, 45, 46; 44 also command 102).
  std::int8_t randomScatter = 0;
  std::int8_t randomOpacity = 0;
  std::int8_t randomColor = 0;
  std::string versionText;  // 5 characters
  std::string docName;      // at most 40 characters
  std::string docPath;      // the file the document was opened from or last saved to ("": none)

  // --- Layers -----------------------------------------------------------------
  std::vector<Layer> layers;  // bottom first
  std::vector<LayerImageEntry> layerImageList;
  std::uint8_t activeLayerVisible = 0;
  std::uint8_t activeLayerLocked = 0;
  std::uint8_t layerCount = 0;
  std::uint8_t newLayerNumber = 0;
  // The attributes of the opened OpenRaster file's <image> and outer <stack>
  // that the program has no use for, written back as they came.
  std::vector<std::pair<std::string, std::string>> otherImageAttributes;
  ReferencePicture reference;  // the document's reference picture, saved in its .ora
  std::vector<std::pair<std::string, std::string>> otherStackAttributes;

  LanguageTable languageTable;

  // --- Layout -----------------------------------------------------------------
  std::uint16_t canvasMargin = 0;
  std::int8_t zoomStep = 0;  // the view's zoom: an entry of kZoomSteps (ui/view_zoom.h)
  bool gridShown = false;    // the pixel grid (shown from 800 %)

  // --- Dispatcher -----------------------------------------------------------------
  std::int32_t event = 0;
  std::int32_t eventWindow = 0;
  std::int32_t eventSource = 0;
  std::int32_t eventType = 0;
  std::int16_t mouseX = 0;
  std::int16_t mouseY = 0;
  std::int16_t canvasMouseX = 0;
  std::int16_t canvasMouseY = 0;
  std::uint8_t mouseInDocument = 0;
  bool painting = false;  // a stroke of the left button is going on
  CanvasGuard canvasGuard = CanvasGuard::kOpen;
  std::uint8_t dialogOpen = 0;
  Color pickedColor = 0;
  std::uint8_t pickedRed = 0;
  std::uint8_t pickedGreen = 0;
  std::uint8_t pickedBlue = 0;
  // Set by every change of a layer's pixels (dab, erase, clear, import) and
  // cleared by a successful export: the quit commands ask before throwing it away.
  bool documentModified = false;

  // --- Painting engine ------------------------------------------------------------
  std::uint16_t brushCount = 0;
  std::uint16_t brushRotation = 0;
  // The engine's own state (the mix colour, the viscosity countdown, the
  // sampled colour, its caches); the settings it paints with are the fields
  // above, taken into StrokeSettings when a stroke begins.
  BrushEngine brush;
};

GlobalState& G();
// Every field to zero, then the start values of start-up (step 2).
void ResetGlobalState();

}  // namespace colvaro
