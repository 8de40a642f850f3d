/*
 * Keeps one palette and one list of recent colours for the whole program, and draws each into a
 * numbered image that its control then shows. A click or key is turned into a cell from the mouse
 * position at that moment; the cell's colour becomes the paint colour, or the cell is changed.
 * Storing, clearing and importing keep one order: change the palette, redraw the grid, save
 * palette.gpl. LoadSwatchPalette only fills the palette, so showing it takes a call of
 * ShowSwatchGrid.
 */
#include "ui/swatch_panel.h"

#include <cstdio>
#include <string>

#include "app/app_settings.h"
#include "app/file_errors.h"
#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "platform/atomic_file.h"
#include "platform/codecs/codec_result.h"
#include "platform/image_load.h"
#include "platform/toolkit.h"
#include "ui/colour_swatches.h"
#include "ui/file_commands.h"
#include "ui/panel_numbers.h"

namespace colvaro {

namespace {

// A .gpl is text of a few kilobytes; a larger file is taken for a picture.
constexpr std::size_t kMaxGplBytes = std::size_t{1} << 20;
constexpr int kRecentCell = 8;  // the recent colours' row: 16 cells of 8 x 8

// The separator stays on the result, so that a file name can be added directly:
// "/home/a/colvaro.ini" gives "/home/a/". A bare name gives "".
std::string FolderOf(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string RgbText(Color c) {
  char text[24];
  std::snprintf(text, sizeof text, "%u %u %u", Red(c), Green(c), Blue(c));
  return text;
}

// The pointer over `control`, in the control's own pixels.
bool PointerIn(ControlNumber control, int& x, int& y) {
  if (!Tk().IsGadget(control)) return false;
  x = Tk().WindowMouseX(win::kMain) - Tk().GadgetInnerWindowX(control);
  y = Tk().WindowMouseY(win::kMain) - Tk().GadgetInnerWindowY(control);
  return x >= 0 && y >= 0 && x < Tk().GadgetWidth(control) && y < Tk().GadgetHeight(control);
}

// The cell whose text the grid's hover shows (-1: none yet).
int& HoverCell() {
  static int cell = -1;
  return cell;
}

// `cell` must be a valid index: the -1 of no cell, cast to size_t, would read far outside the
// palette. An empty cell sets an empty text, so the text of the cell before does not linger.
void ShowHoverText(int cell) {
  HoverCell() = cell;
  const std::optional<Swatch>& swatch = SwatchPalette()[static_cast<std::size_t>(cell)];
  std::string text;
  if (swatch)
    text = swatch->name.empty() ? RgbText(swatch->colour) : swatch->name + " (" + RgbText(swatch->colour) + ")";
  Tk().GadgetToolTip(ctl::kSwatchGrid, text);
}

void ShowError(const std::string& text) { Tk().MessageRequester(LookUpText("box_error"), text, MessageIcon::kError); }

}  // namespace

Palette& SwatchPalette() {
  static Palette palette;
  return palette;
}

ColourHistory& RecentColours() {
  static ColourHistory history;
  return history;
}

std::string UserPalettePath() { return FolderOf(AppSettingsPath()) + "palette.gpl"; }

// The palette is emptied first, so a missing file, one past the size limit and one that does not
// parse all end as an empty grid.
void LoadSwatchPalette() {
  SwatchPalette() = Palette{};
  std::string bytes;
  if (!ReadWholeFile(UserPalettePath(), bytes, kMaxGplBytes)) return;
  if (const auto colours = ParseGpl(bytes)) SwatchPalette() = PaletteOf(*colours);
}

bool SaveSwatchPalette() {
  // The file keeps the cells' places: an empty cell before a filled one is
  // written as nothing, so the filled ones close up (as GIMP keeps them too).
  return WriteFileAtomically(UserPalettePath(), GplText(SwatchPalette(), "Colvaro"));
}

void ShowSwatchGrid() {
  Image grid;
  DrawPaletteGrid(SwatchPalette(), grid);
  HoverCell() = -1;  // the hover text is made anew for the cell under the pointer
  if (!PutImage(img::kGrid, grid)) return;
  if (Tk().IsGadget(ctl::kSwatchGrid)) Tk().SetGadgetImage(ctl::kSwatchGrid, GetImage(img::kGrid));
}

void ShowRecentColours() {
  const auto& colours = RecentColours().Colours();
  Image row;
  // 16 cells of 8 pixels make a row 128 wide. The last column of each cell is its dividing line: x
  // = 7 is dark grey and x = 8 begins cell 1. Cells past the end of the history get the light
  // filler colour.
  if (!MakeImage(row, static_cast<int>(ColourHistory::kSize) * kRecentCell, kRecentCell, 24)) return;
  for (int y = 0; y < row.height; ++y) {
    for (int x = 0; x < row.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(x / kRecentCell);
      const bool edge = x % kRecentCell == kRecentCell - 1;
      row.Row(y)[x] = edge ? RGB(96, 96, 96) : i < colours.size() ? colours[i] : RGB(212, 208, 200);
    }
  }
  if (!PutImage(img::kColourHistory, row)) return;
  if (Tk().IsGadget(ctl::kColourHistory)) Tk().SetGadgetImage(ctl::kColourHistory, GetImage(img::kColourHistory));
}

int SwatchCellUnderPointer() {
  int x = 0, y = 0;
  if (!PointerIn(ctl::kSwatchGrid, x, y)) return -1;
  return SwatchCellAt(x, y);
}

// A plain click on an empty cell picks nothing but still returns true, as the click did land on
// the grid.
bool OnSwatchGridClick(bool ctrl) {
  const int cell = SwatchCellUnderPointer();
  if (cell < 0) return false;
  std::optional<Swatch>& swatch = SwatchPalette()[static_cast<std::size_t>(cell)];
  if (ctrl) {
    // Only the low 24 bits (red, green, blue) are stored, and no name, so the hover text falls
    // back to the three numbers.
    swatch = Swatch{G().colorFG & 0xFFFFFFu, ""};
    ShowSwatchGrid();
    SaveSwatchPalette();
  } else if (swatch) {
    SetPaintColor(swatch->colour);
  }
  // Comes after the redraw, since ShowSwatchGrid sets the hover cell back to -1.
  ShowHoverText(cell);
  return true;
}

bool ClearSwatchUnderPointer() {
  const int cell = SwatchCellUnderPointer();
  if (cell < 0) return false;
  SwatchPalette()[static_cast<std::size_t>(cell)].reset();
  ShowSwatchGrid();
  SaveSwatchPalette();
  ShowHoverText(cell);
  return true;
}

void FollowSwatchHover() {
  const int cell = SwatchCellUnderPointer();
  // Compared with the last cell, so that moving within one cell does not set the tool tip again.
  if (cell >= 0 && cell != HoverCell()) ShowHoverText(cell);
}

bool OnRecentColoursClick() {
  int x = 0, y = 0;
  if (!PointerIn(ctl::kColourHistory, x, y)) return false;
  const auto& colours = RecentColours().Colours();
  const std::size_t i = static_cast<std::size_t>(x / kRecentCell);
  if (i >= colours.size()) return false;
  // Copied out first: `colours` refers to the live history, which NoteColourUsed changes.
  const Color colour = colours[i];
  SetPaintColor(colour);
  return true;
}

void NoteColourUsed(Color colour) {
  RecentColours().Add(colour);
  ShowRecentColours();
}

// The palette is replaced as a whole, and only once the file has been understood; on failure the
// old one stays.
std::string ImportSwatchFile(const std::string& path) {
  std::vector<Swatch> colours;
  std::string bytes;
  // A file too large for a palette, or one that is no palette, is tried as a picture.
  const auto palette = ReadWholeFile(path, bytes, kMaxGplBytes) ? ParseGpl(bytes) : std::nullopt;
  if (palette) {
    colours = *palette;
  } else {
    DecodeResult loaded;
    if (!LoadImageFile(img::kSwatchImport, path, &loaded) || !IsImage(img::kSwatchImport)) {
      FreeImage(img::kSwatchImport);
      const std::string reason = FailureReason(loaded.fileError, loaded.error);
      // Without a reason from the file or the decoder the general text is used, since "" would
      // tell the caller that all went well.
      return reason.empty() ? LookUpText("pan_swatchNotPalette") : reason;
    }
    colours = PictureColours(*GetImage(img::kSwatchImport));
    FreeImage(img::kSwatchImport);
  }
  SwatchPalette() = PaletteOf(colours);
  ShowSwatchGrid();
  SaveSwatchPalette();
  return "";
}

void ImportSwatchCommand() {
  const std::string path =
      Tk().OpenFileRequester(LookUpText("pan_swatchImportTitle"), "",
                             LookUpText("pan_swatchFiles") + "|*.gpl;*.png;*.jpg;*.jpeg;*.bmp;*.tga;*.tif;*.tiff", 0);
  if (path.empty()) return;
  const std::string failure = ImportSwatchFile(path);
  if (!failure.empty()) ShowError(LookUpText("pan_swatchImportFailed", {path}) + "\n(" + failure + ")");
}

void ExportSwatchCommand() {
  std::string path = Tk().SaveFileRequester(LookUpText("pan_swatchExportTitle"), "palette.gpl",
                                            LookUpText("pan_gplFiles") + "|*.gpl", 0);
  if (path.empty()) return;
  // A name typed without the ending gets it: "mine" becomes "mine.gpl".
  if (!path.ends_with(".gpl") && !path.ends_with(".GPL")) path += ".gpl";
  int why = 0;
  if (!WriteFileAtomically(path, GplText(SwatchPalette(), "Colvaro"), nullptr, &why)) {
    ShowFileFailure({.textKey = "box_writeFailed", .value = "", .path = path, .reason = FileErrorText(why)});
  }
}

}  // namespace colvaro
