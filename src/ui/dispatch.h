// The event dispatcher.
#pragma once

#include <cstdint>
#include <string>

#include "platform/toolkit.h"

namespace colvaro {

// Acts on one event (the main loop stores it and calls this).
void HandleEvent(const Event& event);

// The numeric prompts' parser: blanks, a sign, "$" hex, "%" binary or decimal digits.
std::int64_t ParseNumber(const std::string& text);

}  // namespace colvaro
