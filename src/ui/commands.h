// The command table: what every menu entry, toolbar button, pop-up entry and
// keyboard shortcut does.
#pragma once

#include <cstdint>

#include "platform/toolkit.h"

namespace colvaro {

void RunCommand(MenuItemNumber command);

// Quitting never throws work away unasked: with a layer changed since start or
// since the last export, a Yes/No box asks first. True: quit.
bool ConfirmQuit();

// The brush size steps of the keys Z (up) and A (down).
std::uint16_t SizeStepUp(std::uint16_t size);
std::uint16_t SizeStepDown(std::uint16_t size);

}  // namespace colvaro
