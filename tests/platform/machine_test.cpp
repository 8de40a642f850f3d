// The machine's memory as the program reads it.
#include "platform/machine.h"

#include <gtest/gtest.h>

namespace colvaro {
namespace {

TEST(MachineTest, MemAvailableIsReadFromItsOwnLineInKibibytes) {
  const struct {
    const char* text;
    std::uint64_t bytes;
  } cases[] = {
      {"MemTotal:       24000000 kB\nMemFree:  100 kB\nMemAvailable:   20188632 kB\nBuffers: 5 kB\n",
       std::uint64_t{20188632} * 1024},
      {"MemAvailable: 7 kB", 7 * 1024},
      {"MemTotal: 5 kB\nMemFree: 3 kB\n", 0},  // an older system without the line
      {"MemAvailable:  kB\n", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(MemAvailableFromMeminfo(c.text), c.bytes) << c.text;
}

TEST(MachineTest, TheAvailableMemoryIsSomeOfThePhysicalMemory) {
  const std::uint64_t available = AvailableMemoryBytes();
  EXPECT_GT(available, 0u);
  EXPECT_LE(available, PhysicalMemoryBytes());
}

}  // namespace
}  // namespace colvaro
