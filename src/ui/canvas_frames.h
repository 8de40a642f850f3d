// How the screen follows the document. The canvas and the pointer's status
// field are shown as soon as they change, except while a stroke's moves come
// faster than the screen refreshes: the moves of one frame then only paint
// their dabs, and the canvas is recomposed and repainted once, at the end of
// the frame, for all of them (the painter sees every dab within one frame of
// its making, and the main thread spends the frame on dabs). A line's or a
// shape's preview follows its drag once a frame in the same way. A press, a
// release and every change outside a stroke or a drag show at once.
#pragma once

#include <cstdint>

namespace colvaro {

// The screen refreshes this often.
constexpr int kCanvasFrameMilliseconds = 16;

// From now on RefreshCanvas repaints through the canvas control (start-up).
void InstallCanvasScreen();

// What waits shown now: the canvas recomposed where marks changed it and
// repainted, and the pointer's field.
void ShowCanvas();
// The pointer's field (status field 0) after an event: at once, but during a
// stroke's frame with the canvas at the end of the frame.
void FollowPointerField();

// Milliseconds until what waits is due to show (0: now); -1 when nothing waits.
int MillisecondsToCanvasFrame();
// Shows what waits when a frame has passed since the last show, else leaves
// it to the end of the frame (after a stroke's move; the main loop, between
// events).
void ShowCanvasWhenDue();

// How many times the canvas or the pointer's field was shown so far.
std::uint64_t CanvasShows();

// The milliseconds the frames are timed by (tests); nullptr: the program's clock.
using FrameClock = std::uint32_t (*)();
void SetFrameClock(FrameClock clock);

}  // namespace colvaro
