// The canvas composite: the visible layers composed onto transparent, as the
// exports compose them; the screen shows it over a checkerboard.
#pragma once

#include <memory>

#include "document/dirty_rects.h"
#include "document/layer.h"
#include "platform/image.h"

namespace colvaro {

class Document;

// What a document keeps of its composite between redraws: the canvas surface,
// the composite of the layers under the active one, the tiles' summaries and
// chains, the marks not yet composed (Document::canvas). The functions below
// work on the current document's. The cache belongs to the document object,
// not to its value: assigning another document to it keeps the cache (and the
// surface the window shows) and marks all of it out of date; a copied document
// starts with an empty one.
class CanvasCache {
 public:
  struct State;
  CanvasCache();
  ~CanvasCache();
  CanvasCache(const CanvasCache& other);
  CanvasCache(CanvasCache&& other) noexcept;
  CanvasCache& operator=(const CanvasCache& other);
  CanvasCache& operator=(CanvasCache&& other) noexcept;
  State& Get() const { return *state_; }

 private:
  void AllOutOfDate();
  std::unique_ptr<State> state_;
};

// The canvas control's pixel surface (32-bit with the composite's alpha, the document's width x height). The
// object lives as long as the document; RedrawCanvas gives it the document's size
// when it has another.
Image& CanvasSurface();
void ResetCanvasSurface(int width, int height);  // transparent; the next RedrawCanvas recomposes everything

// What changed since the last RedrawCanvas. Whoever changes a layer's pixels
// says so: a dab or an erase marks its rectangle (taken as a change of the
// active layer's image), an operation on a whole layer (clear, import, ...)
// marks everything. Changes of the stack itself (visibility, opacity, order,
// the active layer, layers added or removed) are seen without a mark.
void MarkCanvasDirty(const Rect& documentRect);
// The same for a change of layer image `layer` (a stroke's layer, whichever is active now).
void MarkCanvasDirty(const Rect& documentRect, ImageNumber layer);
void MarkCanvasAll();

// The canvas of `doc` shows `pixels` (the document's size, kept alive by the
// caller until this is called again) in stead of layer `layer`'s own, a
// preview that is no part of the document; nullptr: the layer's own again.
// Marks made for the layer then show what the stand-in holds there. Either
// way the next RedrawCanvas recomposes everything.
void ShowLayerAs(Document& doc, LayerId layer, const Image* pixels);

// Brings the canvas up to date with the layers (only what changed) and
// returns the rectangle of the surface that changed (empty when none), for
// the caller to repaint on screen.
Rect RedrawCanvas();
// The same, with the changed parts apart (RedrawCanvas gives their bounds):
// the dabs of a frame scattered over the picture are repainted each alone.
DirtyRects RedrawCanvasParts();

// The colour a stroke samples at (x, y): the stack composed onto white at that
// pixel (opaque), with the marked changes in it; the surface waits for the
// next RedrawCanvas, so that a sample need not recompose a whole dab. False
// outside the surface.
bool CanvasPixel(int x, int y, Color& colour);

// True when marked rectangles wait to be composed or handed back by
// RedrawCanvas (a mark of everything, or a change of the stack, is for its
// maker to redraw).
bool CanvasChangesWaiting();

}  // namespace colvaro
