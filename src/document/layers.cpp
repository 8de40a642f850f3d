// The layer stack: adding, deleting, moving and clearing layers, and the
// clicks on their rows.
//
// Layer n is always image 500 + n and row 500 + n at position n, bottom first:
// layers are appended and removed at the top only, and moving or deleting a
// layer moves content (pixels and attributes) rather than numbers.
#include "document/layers.h"

#include <new>
#include <optional>
#include <string>
#include <utility>

#include "app/numbers.h"
#include "document/canvas.h"
#include "document/canvas_show.h"
#include "document/document_observer.h"
#include "document/history.h"
#include "platform/drawing.h"

namespace colvaro {

namespace {

Layer* FindLayer(std::int32_t number) {
  for (Layer& layer : G().layers) {
    if (layer.imageNumber == number) return &layer;
  }
  return nullptr;
}

// Two places of the stack trade what they hold: pixels, name, blend mode,
// opacity, lock, visibility and what their file kept (the numbers stay with
// the places). Nothing
// changes when either has no image.
bool SwapLayerContents(Layer& a, Layer& b) {
  Image* pixelsA = GetImage(a.imageNumber);
  Image* pixelsB = GetImage(b.imageNumber);
  if (pixelsA == nullptr || pixelsB == nullptr) return false;
  std::swap(*pixelsA, *pixelsB);
  std::swap(a.name, b.name);
  std::swap(a.blendMode, b.blendMode);
  std::swap(a.opacity, b.opacity);
  std::swap(a.locked, b.locked);
  std::swap(a.visible, b.visible);
  std::swap(a.otherCompositeOp, b.otherCompositeOp);
  std::swap(a.otherAttributes, b.otherAttributes);
  return true;
}

void Recompose() {
  MarkCanvasAll();
  RefreshCanvas();
}

}  // namespace

Layer* ActiveLayer() { return FindLayer(G().activeLayerImage); }

Image* ActiveLayerImage() {
  const Layer* layer = ActiveLayer();
  return layer ? GetImage(layer->imageNumber) : nullptr;
}

bool AddLayer() try {
  GlobalState& g = G();
  if (!CheckNewLayer().Fits()) return false;
  // The pixels first: a layer that cannot have them is not made.
  Image pixels;
  if (!MakeImage(pixels, g.docWidth, g.docHeight, 32)) return false;
  std::fill(pixels.pixels.begin(), pixels.pixels.end(), RGBA(0, 0, 0, 0));
  HistoryStep step;
  g.layers.push_back(Layer{});
  g.layerImageList.push_back(LayerImageEntry{});
  g.newLayerNumber = static_cast<std::uint8_t>(g.layers.size() % 256);
  g.layerCount = static_cast<std::uint8_t>(g.layerCount + 1);
  const std::int32_t n = g.newLayerNumber;

  Layer& layer = g.layers.back();
  layer.imageNumber = img::kFirstLayer + n;
  g.activeLayerImage = static_cast<std::uint16_t>(img::kFirstLayer + n);
  layer.blendMode = 0;
  layer.locked = 0;
  layer.visible = 1;
  layer.opacity = 255;
  layer.position = g.layerCount;
  layer.rowControl = ctl::kFirstLayerRow + n;
  layer.name = "Layer" + std::to_string(n);

  LayerImageEntry& entry = g.layerImageList.back();
  entry.imageNumber = img::kFirstLayer + n;
  PutImage(entry.imageNumber, std::move(pixels));
  NotifyLayersChanged();
  // The new layer is fully transparent: the picture is unchanged.
  return true;
} catch (const std::bad_alloc&) {
  return false;  // the pixels did not fit in memory: nothing was changed yet
}

bool DeleteLayer() {
  GlobalState& g = G();
  if (g.layers.size() < 2) return false;
  HistoryStep step;  // takes the removed layer's image with it
  std::size_t gone = g.layers.size() - 1;
  for (std::size_t i = 0; i < g.layers.size(); ++i) {
    if (g.layers[i].imageNumber == g.activeLayerImage) gone = i;
  }
  // The layers above the deleted one move down one place, content and
  // attributes, so that layer n stays image and row 500 + n; the deleted
  // content ends in the top place, which goes.
  for (std::size_t i = gone; i + 1 < g.layers.size(); ++i) {
    SwapLayerContents(g.layers[i], g.layers[i + 1]);
  }
  g.layerCount = static_cast<std::uint8_t>(g.layerCount - 1);
  // The layer below takes over; the one above when the bottom layer went.
  const std::size_t next = gone > 0 ? gone - 1 : 0;
  g.activeLayerImage = static_cast<std::uint16_t>(g.layers[next].imageNumber);
  g.layers.pop_back();
  g.layerImageList.pop_back();
  g.documentModified = true;
  NotifyLayersChanged();
  Recompose();
  return true;
}

void MoveLayer(std::int32_t delta) {
  GlobalState& g = G();
  if (delta != 1 && delta != -1) return;
  std::size_t from = g.layers.size();
  for (std::size_t i = 0; i < g.layers.size(); ++i) {
    if (g.layers[i].imageNumber == g.activeLayerImage) {
      from = i;
      break;
    }
  }
  if (from == g.layers.size()) return;
  // +1 goes down the stack (towards the first, bottom layer), -1 up.
  if ((delta == 1 && from == 0) || (delta == -1 && from + 1 == g.layers.size())) return;
  const std::size_t to = delta == 1 ? from - 1 : from + 1;
  Layer& b = g.layers[to];
  if (GetImage(g.layers[from].imageNumber) == nullptr || GetImage(b.imageNumber) == nullptr) return;
  HistoryStep step;
  SwapLayerContents(g.layers[from], b);
  g.activeLayerImage = static_cast<std::uint16_t>(b.imageNumber);
  g.documentModified = true;
  NotifyLayersChanged();
  Recompose();
}

void ClearLayer() {
  GlobalState& g = G();
  Image* image = ActiveLayerImage();
  if (image == nullptr) return;
  HistoryStep step;
  BeforeLayerChange(g.activeLayerImage, image->Bounds());
  Drawing drawing(*image);
  drawing.SetMode(kModeAlphaChannel);
  drawing.Box(0, 0, g.docWidth + 5, g.docHeight + 5, RGBA(0, 0, 0, 0));
  g.documentModified = true;
  Recompose();
}

void SetActiveLayerOpacity(std::int32_t percent) {
  Layer* layer = ActiveLayer();
  if (layer == nullptr) return;
  const std::uint8_t opacity = OpacityFromPercent(percent);
  if (layer->opacity == opacity) return;
  HistoryStep step(kMergeLayerOpacity + layer->imageNumber);  // one step for the ticks of one drag
  layer->opacity = opacity;
  Recompose();
}

void OnLayerRowLeftClick(std::int32_t rowControl, bool onEye) {
  // Only a row that names a layer can become active.
  if (FindLayer(rowControl) == nullptr) return;
  std::optional<HistoryStep> step;
  if (onEye) step.emplace();  // showing or hiding is a change; choosing the active layer is not
  G().activeLayerImage = static_cast<std::uint16_t>(rowControl);
  if (onEye) {
    Layer* layer = ActiveLayer();
    layer->visible = static_cast<std::int8_t>(1 - layer->visible);
    Recompose();
  }
  NotifyLayersChanged();
}

void OnLayerRowRightClick(std::int32_t rowControl) {
  if (FindLayer(rowControl) == nullptr) return;
  HistoryStep step;
  G().activeLayerImage = static_cast<std::uint16_t>(rowControl);
  Layer* layer = ActiveLayer();
  layer->locked = static_cast<std::int8_t>(1 - layer->locked);
  Recompose();
  NotifyLayersChanged();
}

}  // namespace colvaro
