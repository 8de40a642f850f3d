/*
 * Builds the program's list of commands and holds the small actions behind many of its entries.
 * The Add functions each append one group of entries, and CommandTable runs them once, on first
 * use, then attaches the refresh of the stroke controls to the entries that need it. From then on
 * control comes in through an entry's run pointer, with the chosen number as argument, so one
 * function can serve several entries. The prompts, toggles and size steps share the state behind
 * G(), and the check marks read it back each time they are asked. Quitting goes through
 * ConfirmQuit, which lets running jobs end before it asks about unsaved work.
 */
#include "ui/commands.h"

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "app/state_values.h"
#include "document/blend_modes.h"
#include "document/history.h"
#include "document/layer_blend.h"
#include "document/layer_merge.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "io/document_file.h"
#include "io/document_open.h"
#include "io/export_job.h"
#include "io/picture_export.h"
#include "io/picture_import.h"
#include "io/save_job.h"
#include "paint/brush.h"
#include "paint/dab.h"
#include "paint/mirror_stamp.h"
#include "paint/stroke.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "ui/adjust_dialogs.h"
#include "ui/brush_circle.h"
#include "ui/brush_library.h"
#include "ui/brush_preview.h"
#include "ui/brush_tab.h"
#include "ui/canvas_view.h"
#include "ui/clipboard_commands.h"
#include "ui/close_document.h"
#include "ui/colour_swatches.h"
#include "ui/command_menus.h"
#include "ui/command_table.h"
#include "ui/dialogs.h"
#include "ui/dispatch.h"
#include "ui/document_switch.h"
#include "ui/file_commands.h"
#include "ui/file_jobs.h"
#include "ui/layer_commands.h"
#include "ui/layer_panel_view.h"
#include "ui/layer_rename.h"
#include "ui/mask_commands.h"
#include "ui/panel_numbers.h"
#include "ui/panels.h"
#include "ui/picture_commands.h"
#include "ui/preferences.h"
#include "ui/recent_menu.h"
#include "ui/recording_commands.h"
#include "ui/reference_window.h"
#include "ui/select_commands.h"
#include "ui/size_dialogs.h"
#include "ui/stroke_commands.h"
#include "ui/stroke_controls_view.h"
#include "ui/stroke_input.h"
#include "ui/timelapse_export.h"
#include "ui/tools/measure_tool.h"
#include "ui/tools/move_tool.h"
#include "ui/tools/select_tools.h"
#include "ui/tools/symmetry.h"
#include "ui/tools/tool_controller.h"
#include "ui/tools/transform_tool.h"
#include "ui/undo_commands.h"
#include "ui/view_control.h"

namespace colvaro {

namespace {

// The numeric input box: the answer as a number, or nothing when cancelled (the
// field then keeps its value). A confirmed empty or non-numeric answer is 0.
std::optional<std::int64_t> AskNumber(const std::string& title, const std::string& prompt, long long current) {
  const ModalAnswer a = Tk().InputRequester(title, prompt, std::to_string(current));
  if (!a.accepted) return std::nullopt;
  return ParseNumber(a.text);
}

// Keeps only as many low bits of a typed number as the field holds, so a value too large wraps
// instead of saturating: 300 becomes 44 in an 8-bit unsigned field, and 200 becomes -56 in a
// signed one. The prompts apply their limits after this, to the wrapped value.
template <typename Field>
Field LowBits(std::int64_t v) {
  return static_cast<Field>(static_cast<std::uint64_t>(v));
}

// Needs low <= high. Callers name Field explicitly because the bounds are plain int literals and
// deduction would otherwise see two different types.
template <typename Field>
Field Clamp(Field v, Field low, Field high) {
  return v < low ? low : (v > high ? high : v);
}

// Returns false when the box was cancelled, with the alpha untouched. The number is cut to 8 bits
// first and a resulting 0 is raised to 1, so both 0 and 256 give 1, while 255 stays 255.
bool PromptBrushAlpha() {
  GlobalState& g = G();
  const auto v = AskNumber(LookUpText("pr_alphaTitle"), LookUpText("pr_alpha"), g.brushAlpha);
  if (!v) return false;
  g.brushAlpha = LowBits<std::uint8_t>(*v);
  if (g.brushAlpha == 0) g.brushAlpha = 1;
  return true;
}

// Keeps the size within 1 to 1000, the same top that SizeStepUp stops at. The limits act on the
// 16-bit value: 1500 gives 1000, and -1 becomes 65535 and so also gives 1000. The brush is not
// prepared here; the caller does that when the result is true.
bool PromptBrushSize() {
  GlobalState& g = G();
  const auto v = AskNumber(LookUpText("pr_sizeTitle"), LookUpText("pr_size"), g.brushSize);
  if (!v) return false;
  g.brushSize = Clamp<std::uint16_t>(LowBits<std::uint16_t>(*v), 1, 1000);
  return true;
}

// Stores the rate twice: mixRate as a whole percentage and mixFactor as the same value from 0 to
// 1, so 35 gives 0.35. Code that sets one must set the other, or the two disagree.
bool PromptMixRate() {
  GlobalState& g = G();
  const auto v = AskNumber(LookUpText("pr_mixTitle"), LookUpText("pr_mix"), g.mixRate);
  if (!v) return false;
  g.mixRate = Clamp<std::int32_t>(LowBits<std::int32_t>(*v), 0, 100);
  g.mixFactor = static_cast<float>(g.mixRate) / 100.0f;
  return true;
}

// Serves each percentage held in a signed byte; title and prompt are keys of the language table,
// and field is written only when the answer was confirmed. The result lies in 1 to 100, so an
// empty answer, read as 0, gives 1. A typed 150 becomes -106 in the signed byte and so gives 1 as
// well.
bool PromptPercent(const char* title, const char* prompt, std::int8_t& field) {
  const auto v = AskNumber(LookUpText(title), LookUpText(prompt), field);
  if (!v) return false;
  field = Clamp<std::int8_t>(LowBits<std::int8_t>(*v), 1, 100);
  return true;
}

// Unlike the brush size, 0 is a valid answer here, so a confirmed empty box sets the viscosity to
// 0. The range is 0 to 1000, applied to the 16-bit value.
bool PromptViscosity() {
  GlobalState& g = G();
  const auto v = AskNumber(LookUpText("pr_viscoTitle"), LookUpText("pr_visco"), g.viscosity);
  if (!v) return false;
  g.viscosity = Clamp<std::int16_t>(LowBits<std::int16_t>(*v), 0, 1000);
  return true;
}

void ChooseForegroundColor() {
  GlobalState& g = G();
  // A negative answer means that the box was cancelled, so the answer stays a signed 64-bit number
  // until that has been tested and becomes a Color only afterwards.
  const std::int64_t chosen = Tk().ColorRequester(g.colorFG);
  if (chosen >= 0) {
    SetPaintColor(static_cast<Color>(chosen));
  } else {  // cancelled: the colour stays
    PrepareSessionBrush();
    UpdateColorPreviews();
  }
}

// Stores the new size before the brush is prepared, then writes the same number to the label and
// the slider, so that both agree with g.brushSize even where the step left it unchanged, as at
// 1000 going up.
void StepSize(bool up) {
  GlobalState& g = G();
  g.brushSize = up ? SizeStepUp(g.brushSize) : SizeStepDown(g.brushSize);
  PrepareSessionBrush();
  Tk().SetGadgetText(ctl::kSizeLabel, "Size(" + std::to_string(g.brushSize) + ")");
  Tk().SetGadgetState(ctl::kSizeSlider, g.brushSize);
}

// Clears the active layer if it can be painted on; otherwise it says why not and changes nothing.
// The canvas guard is set after the box has closed, not before it is shown.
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
  // With an error code, absolute reports a failure instead of throwing. The page's path is then
  // used in its relative form, and the same text goes to the help window and to the box.
  std::error_code ec;
  const std::filesystem::path page = std::filesystem::absolute(NativePath("help\\colvaro.html"), ec);
  const std::string path = ec ? NativePath("help\\colvaro.html") : page.string();
  if (!Tk().ShowHelpWindow(path)) {
    Tk().MessageRequester(LookUpText("Help"), LookUpText("HelpNotShown") + "\r" + path, MessageIcon::kInfo);
  }
}

// Sets the canvas guard before the operation starts, so it is already in force while the operation
// shows its boxes. The operation takes no arguments and reports nothing back.
void FileCommand(void (*operation)()) {
  G().canvasGuard = guard::kAfterControl;
  operation();
}

// A command that saves or opens a document: the recent list may have changed.
void DocumentCommand(void (*operation)()) {
  // As the operation does not tell whether it was cancelled, the recent list is refreshed after it
  // in either case.
  FileCommand(operation);
  RefreshRecentMenu();
}

}  // namespace

// The step grows with the size: 1 to 2, 5 to 6, 6 to 11, 50 to 55, 100 to 110, 101 to 151. The
// last range stops at 1000, so 980 gives 1000 and not 1030. A size of 0 stays 0, although
// SizeStepDown turns it into 1.
std::uint16_t SizeStepUp(std::uint16_t s) {
  if (s == 0) return 0;
  if (s == 1) return 2;
  if (s <= 5) return s + 1;
  if (s <= 50) return s + 5;
  if (s <= 100) return s + 10;
  if (s <= 1000) return s + 50 > 1000 ? 1000 : s + 50;
  return 1000;
}

// The step is chosen by the size before the step, with the same range limits as SizeStepUp, so the
// two do not always undo each other: 50 goes up to 55, but 55 goes down to 45. The result never
// falls below 1, since each range starts above its own step: 6 gives 1, 51 gives 41, 101 gives 51.
std::uint16_t SizeStepDown(std::uint16_t s) {
  if (s == 0) return 1;
  if (s == 1) return 1;
  if (s <= 5) return s - 1;
  if (s <= 50) return s - 5;
  if (s <= 100) return s - 10;
  return s - 50;
}

// Tells whether the program may end; it does not end it. The caller sets quitRequested on true.
// Both waits must come before the question is put together, because a save that finishes can
// change which documents still count as unsaved.
bool ConfirmQuit() {
  WaitForSave();    // a running save ends first: the question is about what it did not save
  WaitForExport();  // a running export ends first, and says whether it wrote its file
  // One question for every open document with unsaved changes, naming them.
  const std::string question = UnsavedDocumentsQuestion();
  // An empty question means that no document has unsaved changes, so no box appears and the canvas
  // guard is left as it was.
  if (question.empty()) return true;
  const bool quit = Tk().YesNoRequester("Colvaro", question, LookUpText("box_yes"), LookUpText("box_no"));
  G().canvasGuard = guard::kAfterControl;
  return quit;
}

namespace {

// --- The entries' work ----------------------------------------------------------

// The brush and the erasers (entry n) leave any line or shape tool for the painting one.
void SetTool(MenuItemNumber n, Tool tool) {
  // The tool is stored after the tool command has run, so this value stands whatever that command
  // did to G().tool.
  tools::RunToolCommand(n);
  G().tool = tool;
}

void ChooseTool(MenuItemNumber n) { tools::RunToolCommand(n); }

// The two mirror axes are separate bits, so each entry switches its own and both can be on
// together. The overlay is refreshed afterwards so that it shows the new axes.
void ToggleSymmetryAxis(MenuItemNumber n) {
  tools::ToggleSymmetry(n);
  tools::RefreshToolOverlay();
}

// Works only for a flag that is 0 or 1, which it swaps; a 2 would become -1. The cast is there
// because the subtraction is done in int.
void Toggle(std::int8_t& flag) { flag = static_cast<std::int8_t>(1 - flag); }

// The number chosen is turned back into a place in the recent list, so one function serves all the
// entries of that submenu. The menu is refreshed only after the document has been opened, since
// opening one may change the list.
void OpenRecent(MenuItemNumber n) {
  OpenRecentDocument(RecentIndex(n));
  RefreshRecentMenu();
}

// The shown mode is updated only when the layer really took the new one, as the result tells.
// BlendModeOfCommand undoes the BlendModeCommand numbering used when the entries were made.
void SetBlendMode(MenuItemNumber n) {
  if (SetActiveLayerBlendMode(BlendModeOfCommand(n))) ShowActiveLayerBlendMode();
}

// The modes after the first eleven are named in the language in force; the
// first eleven keep their names in both.
const char* AddedBlendModeKey(int mode) {
  // The order must follow the mode numbers from kBlendDarken on, as a key is found by its distance
  // from that mode.
  static constexpr const char* kKeys[] = {
      "bl_darken",     "bl_lighten", "bl_colorDodge", "bl_hardLight", "bl_softLight", "bl_hue",
      "bl_luminosity", "pd_srcIn",   "pd_srcOut",     "pd_srcAtop",   "pd_dstOver",   "pd_dstIn",
      "pd_dstOut",     "pd_dstAtop", "pd_xor",        "pd_clear",     "pd_src",       "pd_dst"};
  // Stops the build when a mode is added without a key, or the other way round. It compares only
  // the counts, so two keys in the wrong order would still pass.
  static_assert(std::size(kKeys) == kBlendModeCount - kBlendDarken);
  // Returns nullptr for the earlier modes, which tells the caller to use BlendModeName instead.
  // There is no check at the upper end: mode must be below kBlendModeCount.
  return mode >= kBlendDarken ? kKeys[mode - kBlendDarken] : nullptr;
}

// These three give the called functions the exact signature that Command::run needs. The number is
// passed on unchanged, and it is all the called function has to tell the entries apart.
void ViewCommand(MenuItemNumber n) { RunViewCommand(n); }
void PanelCommand(MenuItemNumber n) { RunPanelCommand(n); }
void StrokeCommand(MenuItemNumber n) { RunStrokeCommand(n); }

// The commands that change a setting the tool panel or the Parameters menu shows.
bool ChangesStrokeSettings(MenuItemNumber command) {
  // CommandTable asks this for each entry and sets its after function from the answer. A new
  // command that changes a value shown by the stroke controls must be listed here, or refresh them
  // itself, or they keep showing the old value.
  switch (command) {
    case 100:
    case 101:
    case 102:
    case 103:
    case 104:
    case 105:
    case 107:
    case 111:
    case 112:
    case 113:
    case 114:
    case 115:
    case kCommandPressureSize:
    case kCommandPressureOpacity:
    case kCommandSmoothing:
      return true;
    default:
      return false;
  }
}

using Entries = std::vector<Command>;

// The line and shape tools, the custom shapes and the entries beside them
// that are shown but not made yet.
void AddNotMadeYet(Entries& t) {
  const struct {
    MenuItemNumber n;
    const char* key;
    const char* shortcut;  // shown after a tab and bound
  } entries[] = {
      {12, "CSh_no", nullptr},
      {80, "RGB", nullptr},
  };
  for (const auto& e : entries) {
    Command c{.number = e.n, .captionKey = e.key, .hint = e.shortcut, .run = NotMadeYet};
    // Building a string from a null pointer is undefined, so an entry without a shortcut must skip
    // this and keep an empty key list. Its null hint then also means that no tab is shown.
    if (e.shortcut) c.keys = {e.shortcut};
    t.push_back(std::move(c));
  }
  // Has a key but no caption, so the key is known to the table and does nothing when pressed.
  t.push_back({.number = 50, .keys = {"Ctrl+Shift+H"}, .run = NotMadeYet});
}

void AddFileEntries(Entries& t) {
  t.push_back({.number = 20, .captionKey = "New", .hint = "Ctrl+N", .keys = {"Ctrl+N"}, .run = [](MenuItemNumber) {
                 G().dialogOpen = 1;
                 ShowNewDocumentDialog();
               }});
  t.push_back({.number = 21, .captionKey = "Open", .hint = "Ctrl+O", .keys = {"Ctrl+O"}, .run = [](MenuItemNumber) {
                 DocumentCommand(OpenDocument);
               }});
  t.push_back({.number = 22, .captionKey = "Save", .hint = "Ctrl+S", .keys = {"Ctrl+S"}, .run = [](MenuItemNumber) {
                 DocumentCommand(SaveDocument);
               }});
  t.push_back({.number = 30,
               .captionKey = "SaveAs",
               .hint = "Ctrl+shift+alt+S",
               .keys = {"Ctrl+Shift+Alt+S"},
               .run = [](MenuItemNumber) { DocumentCommand(SaveDocumentAs); }});
  t.push_back(
      {.number = 298, .captionKey = "doc_close", .hint = "Ctrl+W", .keys = {"Ctrl+W"}, .run = [](MenuItemNumber) {
         CloseCurrentDocument();
       }});
  // Esc has two meanings, decided at the moment it is pressed. While an export runs it cancels
  // that and returns, without any question about quitting; a second Esc, once the export has
  // ended, reaches ConfirmQuit.
  t.push_back({.number = 23, .captionKey = "Quit", .hint = "Esc", .keys = {"Esc"}, .run = [](MenuItemNumber) {
                 // Esc while a time-lapse is being exported stops the export instead.
                 if (TimelapseExportRunning()) {
                   CancelTimelapseExport();
                   return;
                 }
                 // Only leaves a request behind; nothing is closed at this point.
                 if (ConfirmQuit()) G().quitRequested = 1;
               }});
  t.push_back(
      {.number = 355, .captionKey = "tl_menu", .run = [](MenuItemNumber) { FileCommand(ShowTimelapseDialog); }});
  // Enabled by the same test that the Quit entry makes, so this entry is available just when Esc
  // would cancel the export.
  t.push_back({.number = 356,
               .captionKey = "tl_cancel",
               .run = [](MenuItemNumber) { CancelTimelapseExport(); },
               .enabled = TimelapseExportRunning});
  t.push_back({.number = 24,
               .captionKey = "Imp_img_layer",
               .hint = "Ctrl+Shift+I",
               .keys = {"Ctrl+Shift+I"},
               .run = [](MenuItemNumber) { FileCommand(ImportImage); }});
  // The hint is only text to be read, while keys is what gets bound, so the two may be written
  // differently, as with the small s here. Changing a shortcut means changing both.
  t.push_back({.number = 25,
               .captionKey = "Exp_img_jpg",
               .hint = "Ctrl+Shift+s",
               .keys = {"Ctrl+Shift+S"},
               .run = [](MenuItemNumber) { FileCommand(ExportJpeg); }});
  t.push_back({.number = 26,
               .captionKey = "Exp_img_png",
               .hint = "Ctrl+Alt+S",
               .keys = {"Ctrl+Alt+S"},
               .run = [](MenuItemNumber) { FileCommand(ExportPng); }});
  t.push_back({.number = 32, .captionKey = "Exp_lay_png", .run = [](MenuItemNumber) { FileCommand(ExportLayerPng); }});
  t.push_back({.number = kCommandImportBrushPreset,
               .captionKey = "Imp_preset",
               .hint = "Ctrl+Shift+P",
               .keys = {"Ctrl+Shift+P"},
               .run = PanelCommand});
  t.push_back({.number = kCommandImportSwatch,
               .captionKey = "Imp_swatch",
               .hint = "Ctrl+Shift+N",
               .keys = {"Ctrl+Shift+N"},
               .run = PanelCommand});
  t.push_back({.number = kCommandExportSwatch, .captionKey = "pan_exportSwatch", .run = PanelCommand});
  // File > Open Recent: the entries' captions are the documents' names.
  for (std::size_t i = 0; RecentCommand(i) >= 0; ++i) t.push_back({.number = RecentCommand(i), .run = OpenRecent});
}

void AddEditEntries(Entries& t) {
  t.push_back({.number = kCommandUndo,
               .captionKey = "Undo",
               .hint = "Ctrl+Z",
               .keys = {"Ctrl+Z"},
               .run = [](MenuItemNumber) { UndoCommand(); },
               .enabled = CanUndo});
  // Two keys run this, but the hint names only the first. The enabled test is the one the
  // toolbar's redo button uses too.
  t.push_back({.number = kCommandRedo,
               .captionKey = "Redo",
               .hint = "Ctrl+Y",
               .keys = {"Ctrl+Y", "Ctrl+Shift+Z"},
               .run = [](MenuItemNumber) { RedoCommand(); },
               .enabled = CanRedo});
  t.push_back({.number = 42, .captionKey = "Copy", .hint = "Ctrl+C", .keys = {"Ctrl+C"}, .run = [](MenuItemNumber) {
                 CopyLayer();
               }});
  t.push_back({.number = kCommandCopyMerged,
               .captionKey = "move_copyMerged",
               .hint = "Ctrl+Shift+C",
               .keys = {"Ctrl+Shift+C"},
               .run = [](MenuItemNumber) { CopyMerged(); }});
  t.push_back({.number = 43, .captionKey = "Past", .hint = "Ctrl+V", .keys = {"Ctrl+V"}, .run = [](MenuItemNumber) {
                 PasteLayer();
               }});
  t.push_back({.number = kCommandPasteAsNewLayer,
               .captionKey = "move_pasteNewLayer",
               .hint = "Ctrl+Shift+V",
               .keys = {"Ctrl+Shift+V"},
               .run = [](MenuItemNumber) { PasteAsNewLayer(); }});
  t.push_back({.number = 44, .captionKey = "Cut", .hint = "Ctrl+X", .keys = {"Ctrl+X"}, .run = [](MenuItemNumber) {
                 // With a selection, its pixels cleared by their coverage; else the whole layer.
                 CopyLayerBeforeCut();
                 if (CurrentDocument().ActiveSelection() != nullptr) {
                   ClearSelected();
                 } else {
                   // This may refuse a layer that cannot be painted on. The copy has been made by
                   // then, so in that case Cut leaves the layer as it was.
                   EraseLayer();
                 }
               }});
  t.push_back({.number = kCommandUndoRoughboard, .captionKey = "pan_undoRoughboard", .run = PanelCommand});
  t.push_back({.number = kCommandClearRoughboard, .captionKey = "pan_clearRoughboard", .run = PanelCommand});
}

void AddViewEntries(Entries& t) {
  t.push_back({.number = 60, .captionKey = "Reset", .hint = "(0)", .keys = {"0"}, .run = ViewCommand});
  t.push_back({.number = 61, .captionKey = "CenterView", .hint = "(9)", .keys = {"9"}, .run = ViewCommand});
  // Several key texts lead to the same command: the plus sign, the equals sign and the plus of the
  // number pad, which is written as the prefix "Num+" followed by the key itself.
  t.push_back({.number = 62, .captionKey = "Zoom+", .hint = "(+)", .keys = {"+", "=", "Num++"}, .run = ViewCommand});
  t.push_back({.number = 63, .captionKey = "Zoom-", .hint = "(-)", .keys = {"-", "Num+-"}, .run = ViewCommand});
  // Each step doubles the one before: i from 0 to 5 gives 50, 100, 200, 400, 800 and 1600 percent
  // for the numbers 64 to 69. A seventh step would take 70, which is the grid's number. The
  // captions are made here because they are the same in each language apart from nothing that
  // needs a key.
  for (int i = 0; i < 6; ++i) {
    t.push_back({.number = 64 + i, .caption = "Zoom " + std::to_string(50 << i) + "%", .run = ViewCommand});
  }
  // The grid's entry keeps its own check mark (it has none until first used).
  t.push_back({.number = 70, .captionKey = "Grid", .hint = "Ctrl+G", .keys = {"Ctrl+G"}, .run = ViewCommand});
  // The view's turn, mirror and fit: they change the view, never the document.
  t.push_back({.number = view_cmd::kViewTurnLeft,
               .captionKey = "view_turnLeft",
               .hint = "Ctrl+[",
               .keys = {"Ctrl+["},
               .run = ViewCommand});
  t.push_back({.number = view_cmd::kViewTurnRight,
               .captionKey = "view_turnRight",
               .hint = "Ctrl+]",
               .keys = {"Ctrl+]"},
               .run = ViewCommand});
  t.push_back({.number = view_cmd::kViewTurnReset, .captionKey = "view_turnReset", .run = ViewCommand});
  // The check mark reads the view's present state whenever it is asked for, so it stays right when
  // the mirror is changed by something other than this entry.
  t.push_back({.number = view_cmd::kViewMirror,
               .captionKey = "view_mirror",
               .hint = "Ctrl+M",
               .keys = {"Ctrl+M"},
               .run = ViewCommand,
               .checked = [] { return ProgramTurn().mirrored; }});
  t.push_back({.number = view_cmd::kViewFitWindow,
               .captionKey = "view_fitWindow",
               .hint = "Ctrl+0",
               .keys = {"Ctrl+0"},
               .run = ViewCommand});
  t.push_back({.number = view_cmd::kViewFitWidth, .captionKey = "view_fitWidth", .run = ViewCommand});
  t.push_back({.number = view_cmd::kViewReference, .captionKey = "view_reference", .run = OpenReferencePicture});
}

void AddPictureAndLayerEntries(Entries& t) {
  // This entry and number 83 share one function and hand it their own numbers. The canvas size
  // dialog takes no number and therefore needs a lambda around it.
  t.push_back({.number = 81, .captionKey = "ImageSize", .run = ShowImageSizeDialog});
  t.push_back({.number = 82, .captionKey = "CanvasSize", .run = [](MenuItemNumber) { ShowCanvasSizeDialog(); }});
  t.push_back({.number = 83, .captionKey = "ResizeImage", .run = ShowImageSizeDialog});
  t.push_back({.number = 180, .captionKey = "Newlayer", .run = [](MenuItemNumber) { AddLayerCommand(); }});
  t.push_back({.number = 181, .captionKey = "Suplayer", .run = [](MenuItemNumber) { DeleteLayerCommand(); }});
  // The sign is the direction: +1 for Layerdown, -1 for Layerup. The hint comes from the language
  // table, while the bound key stays the same in every language.
  t.push_back({.number = 189,
               .captionKey = "Layerdown",
               .hintKey = "hint_down",
               .keys = {"Ctrl+Down"},
               .run = [](MenuItemNumber) { MoveLayer(+1); }});
  t.push_back(
      {.number = 190, .captionKey = "Layerup", .hintKey = "hint_up", .keys = {"Ctrl+Up"}, .run = [](MenuItemNumber) {
         MoveLayer(-1);
       }});
  t.push_back({.number = layer_cmd::kDuplicate, .captionKey = "lay_duplicate", .run = [](MenuItemNumber) {
                 DuplicateLayerCommand();
               }});
  // The document is looked up each time the test runs, not when the table is made, so the entry
  // follows a switch to another document.
  t.push_back({.number = layer_cmd::kMergeDown,
               .captionKey = "lay_mergeDown",
               .run = [](MenuItemNumber) { MergeLayerDown(); },
               .enabled = [] { return CanMergeDown(CurrentDocument()); }});
  t.push_back({.number = layer_cmd::kFlatten,
               .captionKey = "lay_flatten",
               .run = [](MenuItemNumber) { FlattenImage(); },
               .enabled = [] { return CanFlatten(CurrentDocument()); }});
  t.push_back(
      {.number = layer_cmd::kRename, .captionKey = "lay_rename", .run = [](MenuItemNumber) { RenameLayerCommand(); }});
  AddLayerGroupEntries(t);
  const char* adjustments[] = {"AdL_level", "AdL_light", "AdL_satur",  "AdL_balcol",
                               "AdL_blur",  "AdL_neg",   "AdL_pixeliz"};
  // The place in the array decides the number, so the seven captions take 182 to 188 and exactly
  // fill the gap between Suplayer at 181 and Layerdown at 189. Reordering the array would put
  // captions on the wrong adjustments.
  for (int i = 0; i < 7; ++i)
    t.push_back({.number = 182 + i, .captionKey = adjustments[i], .run = ShowAdjustmentDialog});
  // The blend pop-up: 270 + the mode's place among the modes.
  for (int mode = 0; mode < kBlendModeCount; ++mode) {
    const char* key = AddedBlendModeKey(mode);
    // Exactly one source of the caption is used: the language key where the mode has one,
    // otherwise the fixed name.
    t.push_back({.number = BlendModeCommand(mode),
                 .captionKey = key,
                 .caption = key ? "" : BlendModeName(mode),
                 .run = SetBlendMode});
  }
}

void AddToolAndBrushEntries(Entries& t) {
  // The line and shape tools: each takes the drags until another tool is chosen.
  const struct {
    MenuItemNumber n;
    const char* key;
  } shapes[] = {{tools::kCommandSimpleLine, "SimpleLine"},
                {tools::kCommandThickLine, "ThickLine"},
                {tools::kCommandSpeedLines, "SpeedLine"},
                {tools::kCommandRadialLines, "RadialLine"},
                {tools::kCommandCircle, "Sh_circle"},
                {tools::kCommandCircleOutlined, "Sh_circle_outline"},
                {tools::kCommandBox, "Sh_box"},
                {tools::kCommandRoundedBox, "Sh_boxround"},
                {tools::kCommandBoxOutlined, "Sh_boxoutline"}};
  for (const auto& shape : shapes) t.push_back({.number = shape.n, .captionKey = shape.key, .run = ChooseTool});
  // View > Mark and Measure are tools of the canvas too.
  t.push_back(
      {.number = tools::kCommandMark, .captionKey = "Mark", .hint = "Alt+R", .keys = {"Alt+R"}, .run = ChooseTool});
  t.push_back({.number = tools::kCommandMeasure,
               .captionKey = "Measure",
               .hint = "Ctrl+R",
               .keys = {"Ctrl+R"},
               .run = ChooseTool});
  // Choosing the plain brush also ends the use of the brush circle. The brush is prepared again
  // only if the circle was in use, and before the tool is chosen.
  t.push_back({.number = 9, .captionKey = "BrushCustom", .run = [](MenuItemNumber n) {
                 if (BrushCircleInUse()) {
                   UseBrushCircle(false);
                   PrepareSessionBrush();
                 }
                 SetTool(n, Tool::kBrush);
               }});
  t.push_back({.number = tools::kCommandBrushCircle, .captionKey = "BrushCircle", .run = [](MenuItemNumber) {
                 UseBrushCircle(true);
                 PrepareSessionBrush();
                 // The brush's own number is passed on, not the number of this entry: the circle
                 // is the ordinary brush tool with a different setting.
                 SetTool(tools::kCommandBrush, Tool::kBrush);
               }});
  t.push_back({.number = tools::kCommandBrushLine, .captionKey = "BrushLine", .run = [](MenuItemNumber n) {
                 // The tool is set before the command runs, the reverse of SetTool, so the command
                 // already finds the brush in force.
                 G().tool = Tool::kBrush;
                 tools::RunToolCommand(n);
               }});
  t.push_back(
      {.number = 16, .captionKey = "T_eraserCircle", .run = [](MenuItemNumber n) { SetTool(n, Tool::kCircleEraser); }});
  t.push_back(
      {.number = 17, .captionKey = "T_eraserBrush", .run = [](MenuItemNumber n) { SetTool(n, Tool::kBrushEraser); }});
  // Tests one bit of the axes, so the two mirror entries can be checked independently of each
  // other.
  t.push_back({.number = tools::kCommandMirrorVertical,
               .captionKey = "tool_mirrorVertical",
               .run = ToggleSymmetryAxis,
               .checked = [] { return (tools::SymmetryAxes() & mirror::kVertical) != 0; }});
  t.push_back({.number = tools::kCommandMirrorHorizontal,
               .captionKey = "tool_mirrorHorizontal",
               .run = ToggleSymmetryAxis,
               .checked = [] { return (tools::SymmetryAxes() & mirror::kHorizontal) != 0; }});
  // The check mark is the opposite of the flag: fixedSize at 0 shows it, and switching the flag to
  // 1 removes it.
  t.push_back({.number = 100,
               .captionKey = "P_r_size",
               .hint = "D",
               .keys = {"D"},
               .run = [](MenuItemNumber) { Toggle(G().fixedSize); },
               .checked = [] { return G().fixedSize == 0; }});
  t.push_back({.number = 101,
               .captionKey = "P_r_rot",
               .run = [](MenuItemNumber) { Toggle(G().randomRotation); },
               .checked = [] { return G().randomRotation == 1; }});
  t.push_back(
      {.number = 102, .captionKey = "P_r_dif", .run = StrokeCommand, .checked = [] { return G().randomScatter != 0; }});
  t.push_back({.number = 103, .captionKey = "P_b_dif", .run = StrokeCommand});
  t.push_back({.number = 104, .captionKey = "P_b_space", .run = StrokeCommand});
  // The result is not needed, as nothing has to be prepared after a new alpha; the entry's after
  // function shows the value in force.
  t.push_back({.number = 105, .captionKey = "P_b_alpha", .hint = "T", .keys = {"T"}, .run = [](MenuItemNumber) {
                 PromptBrushAlpha();
               }});
  t.push_back({.number = 106, .captionKey = "P_b_color", .hint = "R", .keys = {"R"}, .run = [](MenuItemNumber) {
                 ChooseForegroundColor();
               }});
  t.push_back({.number = 118, .captionKey = "P_b_anim", .run = [](MenuItemNumber) { ShowBrushAnimDialog(); }});
  // A cancelled box leaves the size as it was, so the brush is prepared again only after a
  // confirmed answer. The width and height entries below do the same.
  t.push_back({.number = 107, .captionKey = "P_s_size", .hint = "S", .keys = {"S"}, .run = [](MenuItemNumber) {
                 if (PromptBrushSize()) PrepareSessionBrush();
               }});
  t.push_back({.number = 116, .captionKey = "P_s_w", .run = [](MenuItemNumber) {
                 if (PromptPercent("pr_widthTitle", "pr_width", G().brushWidthPercent)) PrepareSessionBrush();
               }});
  t.push_back({.number = 117, .captionKey = "P_s_h", .run = [](MenuItemNumber) {
                 if (PromptPercent("pr_heightTitle", "pr_height", G().brushHeightPercent)) PrepareSessionBrush();
               }});
  t.push_back({.number = 112, .captionKey = "P_s_min", .hint = "", .run = [](MenuItemNumber) {
                 PromptPercent("pr_minTitle", "pr_min", G().sizeMinPercent);
               }});
  // The selection has to change first, because the preview and the mark both show the brush that
  // is selected at that time.
  t.push_back({.number = 108, .captionKey = "P_Nextb", .hint = "C", .keys = {"C"}, .run = [](MenuItemNumber) {
                 SelectNextBrush();
                 UpdateBrushPreview();
                 MarkSelectedBrush();
               }});
  t.push_back({.number = 109, .captionKey = "P_prevb", .hint = "X", .keys = {"X"}, .run = [](MenuItemNumber) {
                 SelectPreviousBrush();
                 UpdateBrushPreview();
                 MarkSelectedBrush();
               }});
  t.push_back({.number = 111, .captionKey = "P_wc_Mix", .hint = "Y", .keys = {"Y"}, .run = [](MenuItemNumber) {
                 PromptMixRate();
               }});
  t.push_back(
      {.number = 113, .captionKey = "P_wc_visco", .hint = "", .run = [](MenuItemNumber) { PromptViscosity(); }});
  // The two size steps have no caption and are reached by their keys. Their refresh of the
  // controls comes on top of the label and slider that StepSize writes itself.
  t.push_back({.number = 114, .keys = {"Z"}, .run = [](MenuItemNumber) { StepSize(true); }});
  t.push_back({.number = 115, .keys = {"A"}, .run = [](MenuItemNumber) { StepSize(false); }});
  t.push_back({.number = kCommandPressureSize, .captionKey = "P_press_size", .run = StrokeCommand, .checked = [] {
                 return AppSet().pressureSize;
               }});
  t.push_back({.number = kCommandPressureOpacity, .captionKey = "P_press_alpha", .run = StrokeCommand, .checked = [] {
                 return AppSet().pressureOpacity;
               }});
  t.push_back({.number = kCommandSmoothing, .captionKey = "P_smooth", .run = StrokeCommand});
  // Converts to the plain function pointer in Command only because it captures nothing. The same
  // holds for the other lambdas in the table, so anything they need must come from the number or
  // from shared state.
  const auto record = [](MenuItemNumber n) { RunRecordingCommand(n); };
  t.push_back(
      {.number = kCommandRecordPainting, .captionKey = "rec_setting", .run = record, .checked = RecordingChecked});
  t.push_back({.number = kCommandCheckRecording, .captionKey = "rec_checkCommand", .run = record});
  t.push_back({.number = kCommandReplayToOperation, .captionKey = "rec_replayCommand", .run = record});
}

// The toolbar's buttons: numbers of their own (the low ones are the Tools
// entries'), each doing what its menu entry does.
void AddToolBarEntries(Entries& t) {
  // The menu entry is looked up by number when the button is pressed, so a button follows any
  // change to that entry. Calling RunCommand while the entries are still being added would enter
  // the table's initialisation again, which is undefined; inside the lambda it runs later.
  t.push_back({.number = kButtonNew, .run = [](MenuItemNumber) { RunCommand(20); }});
  t.push_back({.number = kButtonOpen, .run = [](MenuItemNumber) { RunCommand(21); }});
  t.push_back({.number = kButtonSave, .run = [](MenuItemNumber) { RunCommand(22); }});
  t.push_back({.number = kButtonDeleteLayer, .run = [](MenuItemNumber) { RunCommand(181); }});
  // A button is an entry of its own and does not inherit the enabled test of the entry it runs.
  // Without it here, the button would count as always enabled.
  t.push_back({.number = kButtonUndo, .run = [](MenuItemNumber) { RunCommand(kCommandUndo); }, .enabled = CanUndo});
  t.push_back({.number = kButtonRedo, .run = [](MenuItemNumber) { RunCommand(kCommandRedo); }, .enabled = CanRedo});
}

void AddSelectEntries(Entries& t) {
  const auto run = [](MenuItemNumber n) { RunSelectCommand(n); };
  t.push_back({.number = kCommandSelectAll, .captionKey = "sel_all", .hint = "Ctrl+A", .keys = {"Ctrl+A"}, .run = run});
  t.push_back({.number = kCommandDeselect,
               .captionKey = "sel_deselect",
               .hint = "Ctrl+Shift+A",
               .keys = {"Ctrl+Shift+A"},
               .run = run});
  t.push_back({.number = kCommandInvertSelection,
               .captionKey = "sel_invert",
               .hint = "Ctrl+I",
               .keys = {"Ctrl+I"},
               .run = run});
  t.push_back({.number = kCommandFeather, .captionKey = "sel_feather", .run = run});
  t.push_back({.number = kCommandGrow, .captionKey = "sel_grow", .run = run});
  t.push_back({.number = kCommandShrink, .captionKey = "sel_shrink", .run = run});
  t.push_back({.number = kCommandFillSelection,
               .captionKey = "sel_fill",
               .hint = "Shift+Backspace",
               .keys = {"Shift+Backspace"},
               .run = run});
  t.push_back({.number = kCommandClearSelection,
               .captionKey = "sel_clear",
               .hint = "Backspace",
               .keys = {"Backspace"},
               .run = run});
  // The selection tools: each takes the drags until another tool is chosen.
  const struct {
    MenuItemNumber n;
    const char* key;
  } selectTools[] = {{tools::kCommandSelectRectangle, "sel_toolRectangle"},
                     {tools::kCommandSelectEllipse, "sel_toolEllipse"},
                     {tools::kCommandSelectLasso, "sel_toolLasso"},
                     {tools::kCommandSelectPolygon, "sel_toolPolygon"},
                     {tools::kCommandSelectSimilar, "sel_toolSimilar"}};
  for (const auto& tool : selectTools) t.push_back({.number = tool.n, .captionKey = tool.key, .run = ChooseTool});
  // M on the canvas chooses it too, as B and E choose the brush and the eraser.
  t.push_back({.number = tools::kCommandMove, .captionKey = "move_tool", .run = ChooseTool});
  t.push_back({.number = tools::kCommandSimilarTolerance, .captionKey = "sel_tolerance", .run = [](MenuItemNumber) {
                 tools::PromptSimilarTolerance();
               }});
}

void AddTransformEntries(Entries& t) {
  t.push_back({.number = tools::kCommandTransform,
               .captionKey = "tr_transform",
               .hint = "Ctrl+T",
               .keys = {"Ctrl+T"},
               .run = [](MenuItemNumber) { tools::BeginTransform(); }});
  // Serves both flips: the horizontal number gives true, and the only other entry that uses it,
  // the vertical one, gives false.
  const auto flip = [](MenuItemNumber n) { tools::FlipCommand(n == tools::kCommandFlipHorizontal); };
  t.push_back({.number = tools::kCommandFlipHorizontal, .captionKey = "tr_flipH", .run = flip});
  t.push_back({.number = tools::kCommandFlipVertical, .captionKey = "tr_flipV", .run = flip});
}

void AddProgramEntries(Entries& t) {
  t.push_back({.number = 146, .captionKey = "Pref", .run = [](MenuItemNumber) { ShowPreferencesDialog(); }});
  // The argument is the direction of travel through the open documents, +1 here and -1 for the
  // previous one.
  t.push_back({.number = kCommandNextDocument,
               .captionKey = "doc_next",
               .hint = "Ctrl+Tab",
               .keys = {"Ctrl+Tab"},
               .run = [](MenuItemNumber) { CycleDocuments(1); }});
  t.push_back({.number = kCommandPreviousDocument,
               .captionKey = "doc_previous",
               .hint = "Ctrl+Shift+Tab",
               .keys = {"Ctrl+Shift+Tab"},
               .run = [](MenuItemNumber) { CycleDocuments(-1); }});
  // Window: one entry per open document, its caption the document's name.
  for (std::size_t i = 0; i < kListedDocuments; ++i) {
    // The entries are made for all kListedDocuments places at once, however many documents are
    // open, because the table is never rebuilt. The number chosen is turned back into a document's
    // index when the entry runs.
    t.push_back({.number = kFirstDocumentEntry + static_cast<MenuItemNumber>(i),
                 .run = [](MenuItemNumber n) { SwitchToDocument(static_cast<std::size_t>(DocumentEntryIndex(n))); }});
  }
  t.push_back({.number = 160, .captionKey = "About", .run = [](MenuItemNumber) { ShowAboutBox(); }});
  t.push_back({.number = 161, .captionKey = "Maj", .run = [](MenuItemNumber) { ShowVersionBox(); }});
  t.push_back({.number = 162, .captionKey = "HelpChm", .run = [](MenuItemNumber) { OpenHelp(); }});
  t.push_back({.number = 163, .captionKey = "HelpTxt", .run = [](MenuItemNumber) { OpenHelp(); }});
}

}  // namespace

// The table is built by the first call, and later calls return the same vector. Since it is const
// and never rebuilt, pointers to its entries stay valid until the program ends. Captions are held
// as keys, so a change of language needs no new table.
const std::vector<Command>& CommandTable() {
  static const Entries table = [] {
    Entries t;
    AddNotMadeYet(t);
    AddFileEntries(t);
    AddEditEntries(t);
    AddViewEntries(t);
    AddPictureAndLayerEntries(t);
    AddMaskEntries(t);
    AddToolAndBrushEntries(t);
    AddToolBarEntries(t);
    AddSelectEntries(t);
    AddTransformEntries(t);
    AddProgramEntries(t);
    // Typed values, toggles and steps: the sliders, their labels, the boxes
    // and the menu's check marks show what is now in force.
    for (Command& c : t) {
      // Done in one pass after all groups have been added, so it reaches an entry whichever
      // function made it, and the groups need not set this themselves.
      if (ChangesStrokeSettings(c.number)) c.after = ShowStrokeSettings;
    }
    return t;
  }();
  return table;
}

}  // namespace colvaro
