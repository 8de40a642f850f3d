// The roughboard as a board to paint and mix on: a drag that starts on it
// paints there with the current tool and settings, as on a layer, each
// stroke one step of its own undo; a click without a drag, and a Ctrl+click,
// pick its colour as before. It is kept as "roughboard.png" beside
// colvaro.ini (the shipped swatches\rb.png stays as shipped), and a command
// clears it back to the shipped picture.
#pragma once

#include <string>

#include "platform/toolkit.h"

namespace colvaro {

std::string UserRoughboardPath();
// The board as the painter left it, or the shipped picture; always 32-bit.
void LoadUserRoughboard();

// The board's control was pressed (its click): a Ctrl+press picks at once,
// any other waits for a drag or the release.
void OnRoughboardPress(bool ctrl);
// The raw pointer: a move while the board is held, the release.
void OnRoughboardPointerMove();
void OnRoughboardRelease();

void UndoRoughboard();   // the last stroke on the board taken back
void ClearRoughboard();  // back to the shipped picture (one step of the undo)

// How far the pointer goes from the press before it is a drag, in pixels.
inline constexpr int kRoughboardDragDistance = 3;

}  // namespace colvaro
