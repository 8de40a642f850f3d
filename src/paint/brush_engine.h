// The painting engine's own state, kept from one dab (and one stroke) to the
// next: the colour the mix has reached, the viscosity countdown, the colour
// last sampled, its pictures (the brush picture it prepares from, the
// prepared brush, the dab) and the caches the dabs reuse (the prepared
// brush's shape, the turned stamps). The session holds one; a stroke paints
// with it. Two engines share nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "paint/rotate.h"
#include "platform/image.h"

namespace colvaro {

// The shape of the prepared brush (the alpha of the source scaled to the
// brush's sides) depends only on the source's alpha and those sides; the
// colour and opacity are laid on afresh each time.
struct PreparedShape {
  bool valid = false;
  int sourceWidth = 0, sourceHeight = 0, sourceDepth = 0;
  std::vector<std::uint8_t> sourceAlpha;
  int width = 0, height = 0;
  std::vector<std::uint8_t> alpha;  // the scaled alpha
};

struct BrushEngine {
  Color mixedColor = 0;               // the brush colour of the next stamps
  std::int32_t viscosityCounter = 0;  // the dabs left before the mix samples again
  // The colour the mix last took (for the readout).
  Color sampledColor = 0;
  std::uint8_t sampledRed = 0;
  std::uint8_t sampledGreen = 0;
  std::uint8_t sampledBlue = 0;

  // The pictures, each an empty image when there is none:
  //   source   -> the brush picture as handed over (SetBrushSource);
  //   prepared -> sized, in the mix colour, faded by the brush opacity;
  //   dab      -> the prepared brush at the size of one stamp.
  Image source;
  Image prepared;
  Image dab;
  // Counts the times the prepared brush was made: whatever is drawn from it
  // (the outline on the canvas) knows when to be made again.
  std::uint64_t preparedCount = 0;

  PreparedShape shape;
  Rotator dabRotator;     // the brush's turned stamp
  Rotator eraserRotator;  // the brush-shaped eraser's
};

// The engine prepares its brush from a copy of `picture` from now on (nullptr:
// from none, and the last prepared brush stays).
void SetBrushSource(BrushEngine& engine, const Image* picture);

// Whether `image` holds a picture (the engine's pictures are empty when not).
inline bool HasPicture(const Image& image) { return image.width > 0 && image.height > 0; }

// One step of the viscosity countdown before a dab: with a viscosity of v,
// the mix samples one dab in v + 1.
void TickViscosity(BrushEngine& engine, int viscosity);

}  // namespace colvaro
