// The Swatch tab's palette grid and the row of recent colours under the
// front and back swatches.
#pragma once

#include <string>

#include "paint/palette.h"

namespace colvaro {

Palette& SwatchPalette();
ColourHistory& RecentColours();

// "palette.gpl" in the folder of colvaro.ini: the palette as the painter left it.
std::string UserPalettePath();
void LoadSwatchPalette();  // an empty grid when there is no such file
bool SaveSwatchPalette();  // false when it could not be written

// The grid picture drawn anew and shown; the row of recent colours too.
void ShowSwatchGrid();
void ShowRecentColours();

// The grid cell under the pointer, or -1.
int SwatchCellUnderPointer();
// A click on the grid: picks the cell's colour; with Ctrl, stores the front
// colour in the cell instead. False when the pointer is over no cell.
bool OnSwatchGridClick(bool ctrl);
// Delete: clears the cell under the pointer (false when it is over none).
bool ClearSwatchUnderPointer();
// The grid's hover text follows the cell under the pointer (its name, or its
// R G B values).
void FollowSwatchHover();
// A click on the recent colours' row picks the colour under the pointer.
bool OnRecentColoursClick();

// A colour was painted with or picked: the history's front.
void NoteColourUsed(Color colour);

// Import a Swatch: a GIMP palette, or a picture's colours. The error text
// when `path` is neither ("" when it went well).
std::string ImportSwatchFile(const std::string& path);
void ImportSwatchCommand();  // asks for the file
void ExportSwatchCommand();  // asks where

}  // namespace colvaro
