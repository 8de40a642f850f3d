// The small states the dispatcher keeps in GlobalState, by name.
#pragma once

#include <cstdint>

namespace colvaro {

// canvasGuard: whether the canvas takes the pointer.
namespace guard {
constexpr std::uint8_t kOpen = 0;          // presses and strokes reach the canvas
constexpr std::uint8_t kAfterDialog = 1;   // a dialog window was closed
constexpr std::uint8_t kInDialog = 2;      // a dialog window is about to open or open
constexpr std::uint8_t kAfterControl = 3;  // a control, a release or a refused press: open at the next press
}  // namespace guard

// pickState: the Ctrl colour pick.
namespace pick {
constexpr std::int8_t kOff = 0;
constexpr std::int8_t kArmed = 1;    // Ctrl held
constexpr std::int8_t kPicking = 2;  // Ctrl held and the left button down: each move picks
}  // namespace pick

}  // namespace colvaro
