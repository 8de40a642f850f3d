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
#include "paint/brush_engine.h"
#include "paint/stroke_settings.h"
#include "platform/image.h"

namespace colvaro {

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
  std::int16_t canvasLeft = 0;
  std::int16_t canvasTop = 0;
  std::int16_t viscosity = 0;
  std::uint16_t brushSize = 0;
  std::uint16_t brushScatter = 0;
  std::int16_t brushIndex = 0;
  std::uint16_t eraserSize = 0;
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
