// What the machine the program runs on has.
#pragma once

#include <cstdint>
#include <string_view>

namespace colvaro {

// The machine's physical memory in bytes; 0 when the system does not say.
std::uint64_t PhysicalMemoryBytes();

// The memory the program may still take without pushing others out, in
// bytes: the system's estimate of available memory (MemAvailable in
// /proc/meminfo, or the free pages), no more than what is left under the
// process's memory group limit when it has one; 0 when the system does not say.
std::uint64_t AvailableMemoryBytes();

// The bytes of the "MemAvailable:" line of a /proc/meminfo text; 0 without one.
std::uint64_t MemAvailableFromMeminfo(std::string_view meminfo);

}  // namespace colvaro
