#include "document/canvas_reference.h"

#include "document/blend_modes.h"
#include "document/blend_modes_reference.h"
#include "document/compose_row.h"
#include "document/workspace.h"
#include "platform/drawing.h"

namespace colvaro {

void ComposeReference(Image& canvas) {
  const int width = CurrentDocument().width, height = CurrentDocument().height;
  if (canvas.width != width || canvas.height != height || canvas.depth != 24) {
    if (!MakeImage(canvas, width, height, 24)) {
      canvas = Image{};
      return;
    }
  }
  Drawing(canvas).Box(0, 0, width, height, RGB(255, 255, 255));
  for (const Layer& layer : CurrentDocument().layers) {
    if (layer.visible != 1 || layer.opacity == 0) continue;
    const Image* image = &layer.pixels;
    const Rect area = Intersect(image->Bounds(), canvas.Bounds());
    for (int y = area.y; y < area.y + area.h; ++y) {
      for (int x = area.x; x < area.x + area.w; ++x) {
        Color& d = canvas.Row(y)[x];
        d = ComposePixelModeReference(image->At(x, y), d, layer.opacity, layer.blendMode);
      }
    }
  }
}

}  // namespace colvaro
