// A picture floating over a layer: shown on the layer's pixels at its place
// while the painter moves it, the pixels it covers kept aside, so that
// taking it back or moving it leaves every other byte as it was. What it
// holds is a picture and its place, so that another picture (a scaled or
// turned one) may replace it before it is laid for good.
#pragma once

#include <vector>

#include "document/document.h"
#include "platform/image.h"

namespace colvaro {

class FloatingPicture {
 public:
  // Floats over layer `layer`, its top-left corner at (x, y); with
  // `keepAlpha` its colour shows only where the layer has paint and no alpha
  // changes. Not yet shown.
  FloatingPicture(Image picture, int x, int y, LayerId layer, bool keepAlpha);

  const Image& Picture() const { return picture_; }
  int X() const { return x_; }
  int Y() const { return y_; }
  LayerId Layer() const { return layer_; }
  bool KeepsAlpha() const { return keepAlpha_; }
  // Where the picture lies in document coordinates (past the layer's edges too).
  Rect Place() const { return {x_, y_, picture_.width, picture_.height}; }
  bool Shown() const { return shown_; }

  // Laid over the layer's pixels at its place, what it covers kept first;
  // the rectangle changed. Each write is announced to `doc` first (a file
  // being written keeps the pixels as they were).
  Rect Show(Document& doc);
  // The covered pixels back as they were, bit for bit; the rectangle changed.
  Rect TakeBack(Document& doc);
  // To (x, y): taken back and shown again; the rectangles changed.
  std::vector<Rect> MoveTo(Document& doc, int x, int y);
  // Another picture at (x, y) in its stead (shown when this one was).
  std::vector<Rect> Replace(Document& doc, Image picture, int x, int y);

 private:
  Image picture_;
  int x_ = 0, y_ = 0;
  LayerId layer_ = 0;
  bool keepAlpha_ = false;
  bool shown_ = false;
  Rect covered_;                      // the layer's part under the picture when shown
  std::vector<Color> coveredPixels_;  // its pixels then, row by row
};

// The picture `picture` blended over `layer` at (x, y) at full opacity,
// keeping the layer's alpha with `keepAlpha`: what showing a floating picture
// does to the pixels, and what laying it for good does inside a selection
// covering it. The rectangle changed.
Rect LayFloating(Image& layer, const Image& picture, int x, int y, bool keepAlpha);

}  // namespace colvaro
