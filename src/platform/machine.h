// What the machine the program runs on has.
#pragma once

#include <cstdint>

namespace colvaro {

// The machine's physical memory in bytes; 0 when the system does not say.
std::uint64_t PhysicalMemoryBytes();

}  // namespace colvaro
