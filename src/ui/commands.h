// The commands of the brush settings, the files, the program and its help, and
// the quit question (the command table names them).
#pragma once

#include <cstdint>

#include "platform/toolkit.h"

namespace colvaro {

// Quitting never throws work away unasked: with a layer changed since start or
// since the last export, a Yes/No box asks first. True: quit.
bool ConfirmQuit();

// The brush size steps of the keys Z (up) and A (down).
std::uint16_t SizeStepUp(std::uint16_t size);
std::uint16_t SizeStepDown(std::uint16_t size);

}  // namespace colvaro
