/*
 * Runs the Preset tab: builds its controls, applies the chosen preset, edits the list and imports
 * presets from files. Presets() is the shared state, and a row of the combo box has the same index
 * as its preset there. Each change to that list is therefore followed by KeepPresets, which writes
 * it, and ShowPresetList, which makes the rows anew. Importing a picture also stores it as a
 * numbered brush and applies the new preset at once.
 */
#include "ui/preset_tab.h"

#include <filesystem>
#include <string>

#include "app/app_settings.h"
#include "app/file_errors.h"
#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "paint/brush.h"
#include "platform/atomic_file.h"
#include "platform/codecs/picture.h"
#include "platform/folder.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "ui/brush_presets.h"
#include "ui/brush_preview.h"
#include "ui/brush_tab.h"
#include "ui/panel_numbers.h"
#include "ui/stroke_controls_view.h"

namespace colvaro {

namespace {

constexpr std::size_t kMaxPresetFile = std::size_t{1} << 20;

// Keeps the separator at the end, so a name can be appended directly: "a\b.ini" gives "a\", and a
// bare "b.ini" gives "".
std::string FolderOf(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The file name without its folder and its last extension.
std::string StemOf(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  const std::size_t dot = name.find_last_of('.');
  // Only the last extension goes, so "soft.round.png" becomes "soft.round"; a leading dot is kept,
  // so ".png" stays whole.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

void ShowError(const std::string& text) { Tk().MessageRequester(LookUpText("box_error"), text, MessageIcon::kError); }

// A failed write is reported but not undone: the change stays in the list in memory.
void KeepPresets() {
  int why = 0;
  if (!SaveBrushPresets(&why)) ShowError(LookUpText("pan_presetWrite") + "\n(" + FileErrorText(why) + ")");
}

int SelectedPreset() {
  const int i = Tk().GetGadgetState(ctl::kPresetList);
  // The row is checked against the list itself, so a caller may index Presets() with any result
  // but -1, which means no valid choice. The sign is tested before the cast, which would turn -1
  // into a huge number.
  return i >= 0 && static_cast<std::size_t>(i) < Presets().size() ? i : -1;
}

// An empty result stands for a cancelled box as well as for a name of which PresetName leaves
// nothing.
std::string AskName(const std::string& start) {
  const ModalAnswer a = Tk().InputRequester(LookUpText("pan_presetNameTitle"), LookUpText("pan_presetName"), start);
  return a.accepted ? PresetName(a.text) : std::string();
}

void Button(ControlNumber n, int x, int y, int w, const char* key) {
  Tk().ButtonGadget(n, x, y, w, 22, LookUpText(key));
}

}  // namespace

// Has no separator at its end, so whoever adds a file name must put one in, as
// ImportBrushPresetFile does.
std::string UserBrushFolder() { return FolderOf(AppSettingsPath()) + "brushes"; }

void BuildPresetTab() {
  if (!Tk().IsGadget(ctl::kPresetArea)) return;
  // Controls made until CloseGadgetList go into the preset area; the two calls must stay paired,
  // or later controls would land there too.
  Tk().OpenGadgetList(ctl::kPresetArea);
  Tk().ComboBoxGadget(ctl::kPresetList, 0, 0, 126, 22);
  Button(ctl::kPresetSave, 0, 26, 62, "pan_presetSave");
  Button(ctl::kPresetRename, 64, 26, 62, "pan_presetRename");
  Button(ctl::kPresetDelete, 0, 50, 62, "pan_presetDelete");
  Button(ctl::kPresetUp, 0, 74, 62, "pan_presetUp");
  Button(ctl::kPresetDown, 64, 74, 62, "pan_presetDown");
  Tk().CloseGadgetList();
  ShowPresetList(-1);
}

void ShowPresetList(int selected) {
  if (!Tk().IsGadget(ctl::kPresetArea)) return;
  Tk().OpenGadgetList(ctl::kPresetArea);
  Tk().ComboBoxGadget(ctl::kPresetList, 0, 0, 126, 22);  // made anew: the items replaced
  for (const BrushPreset& p : Presets()) Tk().AddComboItem(ctl::kPresetList, p.name);
  Tk().CloseGadgetList();
  // Comes after the items are added, since a row must exist before it can be selected; -1 selects
  // none.
  Tk().SetGadgetState(ctl::kPresetList, selected);
}

void ChoosePreset(std::size_t index) {
  if (index >= Presets().size()) return;
  // A copy taken before ApplyPreset, which can change the directory. The thumbnails are rebuilt
  // only if it did, and the brush is marked last so that the mark falls on the new ones.
  const std::string folder = G().brushDirectory;
  ApplyPreset(Presets()[index]);
  UpdateBrushPreview();
  ShowStrokeSettings();
  if (G().brushDirectory != folder) BuildBrushThumbnails();
  MarkSelectedBrush();
}

bool OnPresetControl(ControlNumber control) {
  std::vector<BrushPreset>& presets = Presets();
  const int selected = SelectedPreset();
  // Meaningless when `selected` is -1, so each use below stands behind a test of `selected`.
  const auto at = static_cast<std::size_t>(selected);
  switch (control) {
    case ctl::kPresetList:
      if (selected >= 0) ChoosePreset(at);
      return true;
    case ctl::kPresetSave: {
      const std::string name = AskName(selected >= 0 ? presets[at].name : "");
      if (name.empty()) return true;  // cancelled, or nothing but blanks
      if (!AddPreset(presets, CurrentSettingsPreset(name))) return true;
      KeepPresets();
      // The new preset is taken to be at the end of the list, hence the last index.
      ShowPresetList(static_cast<int>(presets.size()) - 1);
      return true;
    }
    case ctl::kPresetRename:
      if (selected >= 0 && RenamePreset(presets, at, AskName(presets[at].name))) {
        KeepPresets();
        ShowPresetList(selected);
      }
      return true;
    case ctl::kPresetDelete:
      if (selected >= 0 && DeletePreset(presets, at)) {
        KeepPresets();
        ShowPresetList(-1);
      }
      return true;
    case ctl::kPresetUp:
    case ctl::kPresetDown: {
      // The selection follows the moved preset: Up on row 3 gives step -1 and selects row 2
      // afterwards. If MovePreset returns false, nothing is written or redrawn.
      const int step = control == ctl::kPresetUp ? -1 : 1;
      if (selected >= 0 && MovePreset(presets, at, step)) {
        KeepPresets();
        ShowPresetList(selected + step);
      }
      return true;
    }
    default:
      return false;
  }
}

// Returns "" on success, else the reason to show. The file is first read as preset text; if that
// fails or yields no preset, the same path is tried as a picture.
std::string ImportBrushPresetFile(const std::string& path) {
  std::string bytes;
  if (ReadWholeFile(path, bytes, kMaxPresetFile)) {
    const std::vector<BrushPreset> read = ParsePresets(bytes);
    if (!read.empty()) {
      for (const BrushPreset& p : read) AddPreset(Presets(), p);
      KeepPresets();
      ShowPresetList(static_cast<int>(Presets().size()) - 1);
      return "";
    }
  }
  bytes.clear();
  Image picture;
  const DecodeResult decoded = LoadPicture(path, picture);
  if (!decoded.ok) {
    const std::string reason = FailureReason(decoded.fileError, decoded.error);
    return reason.empty() ? LookUpText("pan_presetNone") : reason;
  }
  // The next number of the user's brush folder.
  const std::string folder = UserBrushFolder();
  std::error_code ec;
  // The error_code form does not throw, and a folder that already exists is no error. If the
  // folder could not be made, the failure surfaces when the PNG is saved.
  std::filesystem::create_directories(NativePath(folder), ec);
  int n = 1;
  // Finds the lowest free number: with brush1.png and brush3.png present, n stops at 2. A folder
  // that cannot be listed counts as empty. The search ends at 400, the last brush that has a
  // thumbnail control.
  while (n <= kMaxBrushThumbnails &&
         ListFolder(folder, "brush" + std::to_string(n) + ".png").value_or(std::vector<FolderEntry>{}).size() > 0)
    ++n;
  if (n > kMaxBrushThumbnails) return LookUpText("pan_presetFull");
  const std::string file = folder + "\\brush" + std::to_string(n) + ".png";
  const EncodeResult saved = SavePng(picture, file);
  if (!saved.ok) return FailureReason(saved.fileError, saved.error);
  // Takes the current stroke settings under the picture's file name, "leaf" for "leaf.png"; folder
  // and number are then pointed at the copy just saved, not at the file the user chose.
  BrushPreset preset = CurrentSettingsPreset(StemOf(path));
  if (preset.name.empty()) preset.name = "brush" + std::to_string(n);
  preset.brushFolder = folder;
  preset.brush = n;
  AddPreset(Presets(), preset);
  KeepPresets();
  ShowPresetList(static_cast<int>(Presets().size()) - 1);
  // Applied only now, when the preset is in the list, because ChoosePreset ignores an index past
  // its end.
  ChoosePreset(Presets().size() - 1);
  return "";
}

void ImportBrushPresetCommand() {
  const std::string path =
      Tk().OpenFileRequester(LookUpText("pan_presetImportTitle"), "",
                             LookUpText("pan_presetFiles") + "|*.ini;*.png;*.jpg;*.jpeg;*.bmp;*.tga;*.tif;*.tiff", 0);
  if (path.empty()) return;
  const std::string failure = ImportBrushPresetFile(path);
  if (!failure.empty()) ShowError(LookUpText("pan_presetImportFailed", {path}) + "\n(" + failure + ")");
}

}  // namespace colvaro
