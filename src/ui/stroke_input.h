// The dispatcher's side of a stroke: the program's one Stroke, begun at a
// press on the canvas and ended at the release, fed with document points; and
// the canvas shown after each change.
#pragma once

#include "document/canvas_show.h"
#include "document/layer.h"
#include "paint/stroke.h"

namespace colvaro {

// The painter's settings now, as a stroke takes them.
StrokeSettings CurrentStrokeSettings();
// The session's brush prepared anew from the loaded brush picture with the
// settings now (brush.h).
void PrepareSessionBrush();
// The paint colour chosen (colour chooser, Ctrl pick, roughboard, the saved
// colour at start-up): colorFG, and the brush colour of the next stamps
// (the engine's mixedColor), from which a mix goes on; the brush is prepared anew.
void UsePaintColor(Color color);

// A stroke on the active layer with the settings now (one already running is ended first).
void BeginStroke();
// The same pressed at document point `p` with the pen's pressure: with
// spacing its first dab goes there, and the canvas is shown.
void BeginStroke(DabPoint p, float pressure);
// The pointer is at document point `p`: the stroke's dabs, then the canvas
// marked, recomposed and repainted, and the document marked modified when a
// dab covered part of the layer. Nothing when no stroke runs.
void StrokeTo(DabPoint p);
void StrokeTo(DabPoint p, float pressure);
// Ends the stroke (if one runs): a smoothed stroke catches up with the
// pointer first, and the canvas is shown; returns its record.
StrokeRecord EndStroke();
bool StrokeRunning();

// Told before a rectangle of a layer (named by its id) changes.
struct LayerObserver {
  virtual ~LayerObserver() = default;
  virtual void BeforeChange(LayerId layer, const Rect& r) = 0;
};

// Whoever keeps the pixels before a change (undo) is told by every stroke
// begun from now on, in the history's tiles; nullptr: nobody.
void SetStrokeObserver(LayerObserver* observer);

// The colour mix's sampler of the program: the composite under the pixel the
// canvas control last reported the pointer on (canvasMouseX, canvasMouseY).
const ColourSampler& PointerColourSampler();

}  // namespace colvaro
