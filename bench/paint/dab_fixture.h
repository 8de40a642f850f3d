// What the dab benchmarks share: the start-up brush and paint settings, the
// pointer (along a path or at random places) and one pointer move of a
// stroke as the dispatcher makes it.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>

#include "app/global_state.h"
#include "app/numbers.h"
#include "document/canvas.h"
#include "document/workspace.h"
#include "paint/brush.h"
#include "platform/image.h"
#include "platform/random.h"
#include "ui/stroke_input.h"

namespace colvaro::bench {

// The 50 x 50 start-up brush: a soft disc.
inline Image StartBrush() {
  Image image;
  MakeImage(image, 50, 50, 32);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) {
      const double d = std::hypot((x - 24.5) / 25.0, (y - 24.5) / 25.0);
      const int a = d >= 1.0 ? 0 : static_cast<int>(255 * (1.0 - d * d));
      image.Row(y)[x] = RGB(0, 0, 0) | (static_cast<Color>(a) << 24);
    }
  }
  return image;
}

// The start-up paint settings (brush 300, random turn, mixing on) with the
// brush prepared; the caller has made the layers and chosen the active one.
inline void SetUpPainting() {
  GlobalState& g = G();
  RandomSeed(2024);
  g.mixRate = 15;
  g.mixFactor = 15 / 100.0f;
  g.colorFG = RGB(180, 40, 20);
  g.canvasMargin = 0;
  g.mouseInDocument = 1;
  g.tool = Tool::kBrush;
  PutImage(img::kBrushSource, StartBrush());
  // The session's engine as start-up leaves it.
  SetBrushSource(G().brush, GetImage(img::kBrushSource));
  G().brush.prepared = G().brush.source;
  MakeImage(G().brush.dab, 32, 32, 32);
  ResetCanvasSurface(CurrentDocument().width, CurrentDocument().height);
  MarkCanvasAll();
  RedrawCanvas();
  PrepareSessionBrush();
}

// The pointer: along a stroke (4 pixels per event along rows across the
// document) or at random places of the document's inner part.
struct Pointer {
  bool random = false;
  int i = 0;
  std::mt19937 rng{77};
  void Next(int& x, int& y) {
    ++i;
    if (random) {
      x = 200 + static_cast<int>(rng() % 1600);
      y = 200 + static_cast<int>(rng() % 1600);
    } else {
      x = 200 + (i * 4) % 1600;
      y = 200 + ((i * 4) / 1600 * 60) % 1600;
    }
    G().canvasMouseX = static_cast<std::int16_t>(x);
    G().canvasMouseY = static_cast<std::int16_t>(y);
  }
};

// One pointer move of a stroke with the tool set, as the dispatcher makes it:
// the dab, the canvas brought up to date and handed to the toolkit.
inline void DabAt(std::int32_t x, std::int32_t y) {
  BeginStroke();
  StrokeTo({static_cast<float>(x), static_cast<float>(y)});
  EndStroke();
}

}  // namespace colvaro::bench
