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
#include "document/workspace.h"
#include "platform/drawing.h"

namespace colvaro {

namespace {

Layer* FindLayer(std::int32_t number) { return CurrentDocument().FindLayer(number); }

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

Layer* ActiveLayer() { return FindLayer(CurrentDocument().activeLayerImage); }

Image* ActiveLayerImage() {
  const Layer* layer = ActiveLayer();
  return layer ? GetImage(layer->imageNumber) : nullptr;
}

bool AddLayer() try {
  if (!CheckNewLayer().Fits()) return false;
  // The pixels first: a layer that cannot have them is not made.
  Image pixels;
  if (!MakeImage(pixels, CurrentDocument().width, CurrentDocument().height, 32)) return false;
  std::fill(pixels.pixels.begin(), pixels.pixels.end(), RGBA(0, 0, 0, 0));
  HistoryStep step;
  CurrentDocument().layers.push_back(Layer{});
  const std::int32_t n = static_cast<std::int32_t>(CurrentDocument().layers.size());

  Layer& layer = CurrentDocument().layers.back();
  layer.imageNumber = img::kFirstLayer + n;
  CurrentDocument().activeLayerImage = static_cast<std::uint16_t>(img::kFirstLayer + n);
  layer.blendMode = 0;
  layer.locked = 0;
  layer.visible = 1;
  layer.opacity = 255;
  layer.name = "Layer" + std::to_string(n);
  PutImage(layer.imageNumber, std::move(pixels));
  NotifyLayersChanged();
  // The new layer is fully transparent: the picture is unchanged.
  return true;
} catch (const std::bad_alloc&) {
  return false;  // the pixels did not fit in memory: nothing was changed yet
}

bool DeleteLayer() {
  if (CurrentDocument().layers.size() < 2) return false;
  HistoryStep step;  // takes the removed layer's image with it
  std::size_t gone = CurrentDocument().layers.size() - 1;
  for (std::size_t i = 0; i < CurrentDocument().layers.size(); ++i) {
    if (CurrentDocument().layers[i].imageNumber == CurrentDocument().activeLayerImage) gone = i;
  }
  // The layers above the deleted one move down one place, content and
  // attributes, so that layer n stays image and row 500 + n; the deleted
  // content ends in the top place, which goes.
  for (std::size_t i = gone; i + 1 < CurrentDocument().layers.size(); ++i) {
    SwapLayerContents(CurrentDocument().layers[i], CurrentDocument().layers[i + 1]);
  }
  // The layer below takes over; the one above when the bottom layer went.
  const std::size_t next = gone > 0 ? gone - 1 : 0;
  CurrentDocument().activeLayerImage = static_cast<std::uint16_t>(CurrentDocument().layers[next].imageNumber);
  CurrentDocument().layers.pop_back();
  CurrentDocument().modified = true;
  NotifyLayersChanged();
  Recompose();
  return true;
}

void MoveLayer(std::int32_t delta) {
  if (delta != 1 && delta != -1) return;
  std::size_t from = CurrentDocument().layers.size();
  for (std::size_t i = 0; i < CurrentDocument().layers.size(); ++i) {
    if (CurrentDocument().layers[i].imageNumber == CurrentDocument().activeLayerImage) {
      from = i;
      break;
    }
  }
  if (from == CurrentDocument().layers.size()) return;
  // +1 goes down the stack (towards the first, bottom layer), -1 up.
  if ((delta == 1 && from == 0) || (delta == -1 && from + 1 == CurrentDocument().layers.size())) return;
  const std::size_t to = delta == 1 ? from - 1 : from + 1;
  Layer& b = CurrentDocument().layers[to];
  if (GetImage(CurrentDocument().layers[from].imageNumber) == nullptr || GetImage(b.imageNumber) == nullptr) return;
  HistoryStep step;
  SwapLayerContents(CurrentDocument().layers[from], b);
  CurrentDocument().activeLayerImage = static_cast<std::uint16_t>(b.imageNumber);
  CurrentDocument().modified = true;
  NotifyLayersChanged();
  Recompose();
}

void ClearLayer() {
  Image* image = ActiveLayerImage();
  if (image == nullptr) return;
  HistoryStep step;
  BeforeLayerChange(CurrentDocument().activeLayerImage, image->Bounds());
  Drawing drawing(*image);
  drawing.SetMode(kModeAlphaChannel);
  drawing.Box(0, 0, CurrentDocument().width + 5, CurrentDocument().height + 5, RGBA(0, 0, 0, 0));
  CurrentDocument().modified = true;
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
  CurrentDocument().activeLayerImage = static_cast<std::uint16_t>(rowControl);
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
  CurrentDocument().activeLayerImage = static_cast<std::uint16_t>(rowControl);
  Layer* layer = ActiveLayer();
  layer->locked = static_cast<std::int8_t>(1 - layer->locked);
  Recompose();
  NotifyLayersChanged();
}

}  // namespace colvaro
