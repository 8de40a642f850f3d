// The brush's operations done the straightforward way, step by step as
// defined (brush.h); the fast ones give the same images.
#pragma once

#include "paint/brush_engine.h"
#include "paint/stroke_settings.h"
#include "platform/image.h"

namespace colvaro {

void PrepareBrushReference(BrushEngine& engine, const StrokeSettings& settings);
void ResizeBrushReference(BrushEngine& engine, const StrokeSettings& settings);
void ResizeBrushReferenceTo(BrushEngine& engine, const StrokeSettings& settings, int d);
ImageNumber RotateBrushReference(ImageNumber image, float angle);

}  // namespace colvaro
