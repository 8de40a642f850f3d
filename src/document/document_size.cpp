#include "document/document_size.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "document/canvas.h"
#include "document/history.h"
#include "document/workspace.h"
#include "platform/resize.h"

namespace colvaro {

namespace {

// Every layer replaced by its new image, the document given the new size:
// one undo step.
void ReplaceLayers(std::vector<Image>& images, int width, int height) {
  const HistoryStep step;
  for (std::size_t i = 0; i < CurrentDocument().layers.size(); ++i) {
    Layer& layer = CurrentDocument().layers[i];
    BeforeLayerReplaced(layer.id);
    PixelsLeaving(layer.pixels);
    layer.pixels = std::move(images[i]);
  }
  CurrentDocument().width = static_cast<std::int16_t>(width);
  CurrentDocument().height = static_cast<std::int16_t>(height);
  CurrentDocument().modified = true;
  MarkCanvasAll();
}

}  // namespace

int AnchorOffset(int oldSize, int newSize, int column) {
  const int room = newSize - oldSize;
  if (column <= 0) return 0;
  if (column >= 2) return room;
  return room >= 0 ? room / 2 : -((-room + 1) / 2);  // rounded down
}

bool ResizeDocument(int width, int height) try {
  if (!CheckNewSize(width, height).Fits()) return false;
  // All the new images first: a layer that cannot be scaled leaves the document as it was.
  std::vector<Image> images;
  for (const Layer& layer : CurrentDocument().layers) {
    Image scaled;
    if (!ResizePictureData(layer.pixels, scaled, width, height)) return false;
    images.push_back(std::move(scaled));
  }
  ReplaceLayers(images, width, height);
  return true;
} catch (const std::bad_alloc&) {
  return false;  // the new images did not fit in memory
}

bool ResizeCanvas(int width, int height, int anchor) try {
  if (!CheckNewSize(width, height).Fits()) return false;
  anchor = std::clamp(anchor, 0, 8);
  // All the new images first: one that cannot be made leaves the document as it was.
  std::vector<Image> images;
  for (const Layer& layer : CurrentDocument().layers) {
    const Image* image = &layer.pixels;
    Image moved;
    if (!MakeImage(moved, width, height, 32)) return false;
    std::fill(moved.pixels.begin(), moved.pixels.end(), RGBA(0, 0, 0, 0));
    const int dx = AnchorOffset(image->width, width, anchor % 3);
    const int dy = AnchorOffset(image->height, height, anchor / 3);
    const Rect kept = Intersect({dx, dy, image->width, image->height}, moved.Bounds());
    for (int y = kept.y; y < kept.y + kept.h; ++y) {
      const Color* from = image->Row(y - dy) + (kept.x - dx);
      std::copy(from, from + kept.w, moved.Row(y) + kept.x);
    }
    images.push_back(std::move(moved));
  }
  ReplaceLayers(images, width, height);
  return true;
} catch (const std::bad_alloc&) {
  return false;  // the new images did not fit in memory
}

}  // namespace colvaro
