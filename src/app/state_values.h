// The small states the dispatcher keeps in GlobalState, by name.
#pragma once

#include <cstdint>

namespace colvaro {

// canvasGuard: whether the canvas takes the pointer.
enum class CanvasGuard : std::uint8_t {
  kOpen = 0,          // presses and strokes reach the canvas
  kAfterDialog = 1,   // a dialog window was closed
  kInDialog = 2,      // a dialog window is about to open or open
  kAfterControl = 3,  // a control, a release or a refused press: open at the next press
};
namespace guard {
inline constexpr CanvasGuard kOpen = CanvasGuard::kOpen;
inline constexpr CanvasGuard kAfterDialog = CanvasGuard::kAfterDialog;
inline constexpr CanvasGuard kInDialog = CanvasGuard::kInDialog;
inline constexpr CanvasGuard kAfterControl = CanvasGuard::kAfterControl;
}  // namespace guard

// pickState: the Ctrl colour pick.
enum class PickState : std::int8_t {
  kOff = 0,
  kArmed = 1,    // Ctrl held
  kPicking = 2,  // Ctrl held and the left button down: each move picks
};
namespace pick {
inline constexpr PickState kOff = PickState::kOff;
inline constexpr PickState kArmed = PickState::kArmed;
inline constexpr PickState kPicking = PickState::kPicking;
}  // namespace pick

}  // namespace colvaro
