// Tick count and pauses.
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace colvaro {

std::uint32_t ElapsedMilliseconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  // The narrowing cast drops the high bits, which makes the count wrap.
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void Delay(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int MillisecondsUntil(std::uint32_t due, std::uint32_t now) {
  // Unsigned subtraction survives the wrap: due 5 and now 0xFFFFFFFB give 10. The signed view
  // turns a passed time negative.
  const auto ahead = static_cast<std::int32_t>(due - now);
  return ahead > 0 ? ahead : 0;
}

}  // namespace colvaro
