#include "ui/commands.h"

#include <filesystem>
#include <optional>
#include <string>

#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "app/preferences.h"
#include "app/state_values.h"
#include "document/layer_blend.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "io/document_file.h"
#include "io/document_open.h"
#include "io/export_job.h"
#include "io/picture_export.h"
#include "io/picture_import.h"
#include "io/save_job.h"
#include "paint/brush.h"
#include "paint/brush_library.h"
#include "paint/dab.h"
#include "paint/stroke.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "ui/adjust_dialogs.h"
#include "ui/brush_preview.h"
#include "ui/clipboard_commands.h"
#include "ui/colour_swatches.h"
#include "ui/dialogs.h"
#include "ui/dispatch.h"
#include "ui/layer_commands.h"
#include "ui/layer_panel_view.h"
#include "ui/recent_menu.h"
#include "ui/size_dialogs.h"
#include "ui/stroke_commands.h"
#include "ui/undo_commands.h"

namespace colvaro {

namespace {

// The numeric input box: the answer as a number, or nothing when cancelled (the
// field then keeps its value). A confirmed empty or non-numeric answer is 0.
std::optional<std::int64_t> AskNumber(const std::string& title, const std::string& prompt, long long current) {
  const ModalAnswer a = Tk().InputRequester(title, prompt, std::to_string(current));
  if (!a.accepted) return std::nullopt;
  return ParseNumber(a.text);
}

template <typename Field>
Field LowBits(std::int64_t v) {
  return static_cast<Field>(static_cast<std::uint64_t>(v));
}

template <typename Field>
Field Clamp(Field v, Field low, Field high) {
  return v < low ? low : (v > high ? high : v);
}

bool PromptBrushAlpha() {
  GlobalState& g = G();
  const auto v = AskNumber(LookUpText("pr_alphaTitle"), LookUpText("pr_alpha"), g.brushAlpha);
  if (!v) return false;
  g.brushAlpha = LowBits<std::uint8_t>(*v);
  if (g.brushAlpha == 0) g.brushAlpha = 1;
  return true;
}

bool PromptBrushSize() {
  GlobalState& g = G();
  const auto v = AskNumber(LookUpText("pr_sizeTitle"), LookUpText("pr_size"), g.brushSize);
  if (!v) return false;
  g.brushSize = Clamp<std::uint16_t>(LowBits<std::uint16_t>(*v), 1, 1000);
  return true;
}

bool PromptMixRate() {
  GlobalState& g = G();
  const auto v = AskNumber(LookUpText("pr_mixTitle"), LookUpText("pr_mix"), g.mixRate);
  if (!v) return false;
  g.mixRate = Clamp<std::int32_t>(LowBits<std::int32_t>(*v), 0, 100);
  g.mixFactor = static_cast<float>(g.mixRate) / 100.0f;
  return true;
}

bool PromptPercent(const char* title, const char* prompt, std::int8_t& field) {
  const auto v = AskNumber(LookUpText(title), LookUpText(prompt), field);
  if (!v) return false;
  field = Clamp<std::int8_t>(LowBits<std::int8_t>(*v), 1, 100);
  return true;
}

bool PromptViscosity() {
  GlobalState& g = G();
  const auto v = AskNumber(LookUpText("pr_viscoTitle"), LookUpText("pr_visco"), g.viscosity);
  if (!v) return false;
  g.viscosity = Clamp<std::int16_t>(LowBits<std::int16_t>(*v), 0, 1000);
  return true;
}

void ChooseForegroundColor() {
  GlobalState& g = G();
  const std::int64_t chosen = Tk().ColorRequester(g.colorFG);
  if (chosen >= 0) {
    SetPaintColor(static_cast<Color>(chosen));
  } else {  // cancelled: the colour stays
    PrepareBrush();
    UpdateColorPreviews();
  }
}

void StepSize(bool up) {
  GlobalState& g = G();
  g.brushSize = up ? SizeStepUp(g.brushSize) : SizeStepDown(g.brushSize);
  PrepareBrush();
  Tk().SetGadgetText(ctl::kSizeLabel, "Size(" + std::to_string(g.brushSize) + ")");
  Tk().SetGadgetState(ctl::kSizeSlider, g.brushSize);
}

void EraseLayer() {
  if (CurrentDocument().ActiveLayerPaintable()) {
    ClearLayer();
  } else {
    Tk().MessageRequester(LookUpText("box_layerError"), LookUpText("box_noErase") + " ", MessageIcon::kNone);
    G().canvasGuard = guard::kAfterControl;
  }
}

// Both help entries show the shipped page in the program's help window; where
// it cannot be shown, a box tells where the page is.
void OpenHelp() {
  std::error_code ec;
  const std::filesystem::path page = std::filesystem::absolute(NativePath("help\\colvaro.html"), ec);
  const std::string path = ec ? NativePath("help\\colvaro.html") : page.string();
  if (!Tk().ShowHelpWindow(path)) {
    Tk().MessageRequester(LookUpText("Help"), LookUpText("HelpNotShown") + "\r" + path, MessageIcon::kInfo);
  }
}

void FileCommand(void (*operation)()) {
  G().canvasGuard = guard::kAfterControl;
  operation();
}

// A command that saves or opens a document: the recent list may have changed.
void DocumentCommand(void (*operation)()) {
  FileCommand(operation);
  RefreshRecentMenu();
}

}  // namespace

std::uint16_t SizeStepUp(std::uint16_t s) {
  if (s == 0) return 0;
  if (s == 1) return 2;
  if (s <= 5) return s + 1;
  if (s <= 50) return s + 5;
  if (s <= 100) return s + 10;
  if (s <= 1000) return s + 50 > 1000 ? 1000 : s + 50;
  return 1000;
}

std::uint16_t SizeStepDown(std::uint16_t s) {
  if (s == 0) return 1;
  if (s == 1) return 1;
  if (s <= 5) return s - 1;
  if (s <= 50) return s - 5;
  if (s <= 100) return s - 10;
  return s - 50;
}

bool ConfirmQuit() {
  WaitForSave();    // a running save ends first: the question is about what it did not save
  WaitForExport();  // a running export ends first, and says whether it wrote its file
  if (!CurrentDocument().modified) return true;
  const bool quit =
      Tk().YesNoRequester("Colvaro", LookUpText("box_quitUnexported"), LookUpText("box_yes"), LookUpText("box_no"));
  G().canvasGuard = guard::kAfterControl;
  return quit;
}

void RunCommand(MenuItemNumber command) {
  GlobalState& g = G();
  if (IsBlendModeCommand(command)) {
    if (SetActiveLayerBlendMode(command - kFirstBlendModeCommand)) ShowActiveLayerBlendMode();
    return;
  }
  switch (command) {
    case 9:
      g.tool = static_cast<std::uint8_t>(Tool::kBrush);
      break;
    case 16:
      g.tool = static_cast<std::uint8_t>(Tool::kCircleEraser);
      break;
    case 17:
      g.tool = static_cast<std::uint8_t>(Tool::kBrushEraser);
      break;
    case 20:
      g.dialogOpen = 1;
      ShowNewDocumentDialog();
      break;
    case 21:
      DocumentCommand(OpenDocument);
      break;
    case 22:
      DocumentCommand(SaveDocument);
      break;
    case 23:
      if (ConfirmQuit()) g.quitRequested = 1;
      break;
    case 30:
      DocumentCommand(SaveDocumentAs);
      break;
    case 24:
      FileCommand(ImportImage);
      break;
    case 25:
      FileCommand(ExportJpeg);
      break;
    case 26:
      FileCommand(ExportPng);
      break;
    case 32:
      FileCommand(ExportLayerPng);
      break;
    case kCommandUndo:
      UndoCommand();
      break;
    case kCommandRedo:
      RedoCommand();
      break;
    case 42:
      CopyLayer();
      break;
    case 43:
      PasteLayer();
      break;
    case 44:
      CopyLayerBeforeCut();
      EraseLayer();
      break;
    case 100:
      g.fixedSize = static_cast<std::int8_t>(1 - g.fixedSize);
      break;
    case 101:
      g.randomRotation = static_cast<std::int8_t>(1 - g.randomRotation);
      break;
    case 105:
      PromptBrushAlpha();
      break;
    case 106:
      ChooseForegroundColor();
      break;
    case 107:
      if (PromptBrushSize()) PrepareBrush();
      break;
    case 108:
      SelectNextBrush();
      UpdateBrushPreview();
      break;  // "Next Brush", key C
    case 109:
      SelectPreviousBrush();
      UpdateBrushPreview();
      break;  // "Previous Brush", key X
    case 111:
      PromptMixRate();
      break;
    case 112:
      PromptPercent("pr_minTitle", "pr_min", g.sizeMinPercent);
      break;
    case 113:
      PromptViscosity();
      break;
    case 114:
      StepSize(true);
      break;
    case 115:
      StepSize(false);
      break;
    case 116:
      if (PromptPercent("pr_widthTitle", "pr_width", g.brushWidthPercent)) PrepareBrush();
      break;
    case 117:
      if (PromptPercent("pr_heightTitle", "pr_height", g.brushHeightPercent)) PrepareBrush();
      break;
    case 118:
      ShowBrushAnimDialog();
      break;
    case 146:
      ShowPreferencesDialog();
      break;
    case 160:
      ShowAboutBox();
      break;
    case 161:
      ShowVersionBox();
      break;
    case 162:
    case 163:
      OpenHelp();
      break;
    case 180:
      AddLayerCommand();
      break;
    case 181:
      DeleteLayerCommand();
      break;
    case 81:
    case 83:
      ShowImageSizeDialog(command);
      break;
    case 82:
      ShowCanvasSizeDialog();
      break;
    case 182:
    case 183:
    case 184:
    case 185:
    case 186:
    case 187:
    case 188:
      ShowAdjustmentDialog(command);
      break;
    case 189:
      MoveLayer(+1);
      break;
    case 190:
      MoveLayer(-1);
      break;
    default:
      if (const int recent = RecentIndex(command); recent >= 0) {
        OpenRecentDocument(recent);
        RefreshRecentMenu();
        break;
      }
      RunStrokeCommand(command);  // the stroke settings; the other entries do nothing yet
      break;
  }
}

}  // namespace colvaro
