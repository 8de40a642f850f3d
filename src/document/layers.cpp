// The layer stack: adding, deleting, moving and clearing layers, and the
// clicks on their rows. Each layer keeps its own pixels wherever it moves;
// deleting one takes it out of the list and leaves the others as they are.
#include "document/layers.h"

#include <new>
#include <optional>
#include <string>
#include <utility>

#include "document/canvas.h"
#include "document/canvas_show.h"
#include "document/document_observer.h"
#include "document/history.h"
#include "document/layer_groups.h"
#include "document/layer_masks.h"
#include "document/layer_tree.h"
#include "document/workspace.h"
#include "platform/drawing.h"

namespace colvaro {

namespace {

void Recompose() {
  MarkCanvasAll();
  RefreshCanvas();
}

}  // namespace

std::string NextLayerName(const Document& doc) {
  std::uint64_t highest = 0;
  for (const Layer& layer : doc.layers) {
    const std::string& name = layer.name;
    if (name.size() <= 5 || name.size() > 15 || name.compare(0, 5, "Layer") != 0) continue;
    std::uint64_t n = 0;
    bool digits = true;
    for (std::size_t i = 5; i < name.size() && digits; ++i) {
      digits = name[i] >= '0' && name[i] <= '9';
      n = n * 10 + static_cast<std::uint64_t>(name[i] - '0');
    }
    if (digits) highest = std::max(highest, n);
  }
  return "Layer" + std::to_string(highest + 1);
}

bool RenameLayer(std::size_t index, const std::string& name) {
  Document& doc = CurrentDocument();
  if (index >= doc.layers.size()) return false;
  const std::string kept = CutLayerName(name);
  if (kept.empty() || kept == doc.layers[index].name) return false;
  HistoryStep step;
  doc.layers[index].name = kept;
  doc.modified = true;
  NotifyLayersChanged();
  return true;
}

std::string CutLayerName(const std::string& name) {
  std::string kept;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F) continue;  // no line breaks, tabs or other controls in a name
    const bool startsCharacter = (c & 0xC0) != 0x80;
    if (startsCharacter && characters == kMaxLayerNameLength) break;
    if (startsCharacter) ++characters;
    kept += name[i];
  }
  // Spaces around the name are not part of it.
  const std::size_t first = kept.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return kept.substr(first, kept.find_last_not_of(' ') - first + 1);
}

Layer* ActiveLayer() { return CurrentDocument().ActiveLayer(); }

Image* ActiveLayerImage() {
  Layer* layer = ActiveLayer();
  return layer != nullptr && !layer->pixels.pixels.empty() ? &layer->pixels : nullptr;
}

bool AddLayer() try {
  Document& doc = CurrentDocument();
  if (!CheckNewLayer().Fits()) return false;
  // The pixels first: a layer that cannot have them is not made.
  Image pixels;
  if (!MakeImage(pixels, doc.width, doc.height, 32)) return false;
  std::fill(pixels.pixels.begin(), pixels.pixels.end(), RGBA(0, 0, 0, 0));
  HistoryStep step;
  Layer layer;
  layer.id = doc.NewLayerId();
  layer.name = NextLayerName(doc);
  layer.pixels = std::move(pixels);
  // Directly above the active entry, in its stack (on top when none is active).
  const std::size_t active = ActiveEntryIndex(doc);
  const std::size_t at = std::min(active + 1, doc.layers.size());
  if (active < doc.layers.size()) layer.parent = doc.layers[active].parent;
  doc.activeLayer = layer.id;
  doc.layers.insert(doc.layers.begin() + static_cast<std::ptrdiff_t>(at), std::move(layer));
  NotifyLayersChanged();
  // The new layer is fully transparent: the picture is unchanged.
  return true;
} catch (const std::bad_alloc&) {
  return false;  // the pixels did not fit in memory: nothing was changed yet
}

bool DeleteLayer() {
  Document& doc = CurrentDocument();
  if (doc.layers.size() < 2) return false;
  std::size_t top = ActiveEntryIndex(doc);
  if (top == doc.layers.size()) top = doc.layers.size() - 1;
  const std::size_t start = ContentsStart(doc.layers, top);
  // A paint layer stays: the tools need one to paint on.
  const auto paint = [](const Layer& layer) { return layer.kind == LayerKind::kPaint; };
  const auto first = doc.layers.begin();
  if (std::none_of(first, first + static_cast<std::ptrdiff_t>(start), paint) &&
      std::none_of(first + static_cast<std::ptrdiff_t>(top + 1), doc.layers.end(), paint))
    return false;
  HistoryStep step;  // takes the removed entries' pixels with it
  for (std::size_t i = start; i <= top; ++i) LayerRemoved(doc.layers[i].id, std::move(doc.layers[i].pixels));
  doc.layers.erase(first + static_cast<std::ptrdiff_t>(start), first + static_cast<std::ptrdiff_t>(top + 1));
  // The entry below takes over; the one above when the bottom went.
  const std::size_t next = start > 0 ? start - 1 : 0;
  doc.activeLayer = doc.layers[doc.layers[next].kind == LayerKind::kMask ? next + 1 : next].id;
  doc.modified = true;
  NotifyLayersChanged();
  Recompose();
  return true;
}

void MoveLayer(std::int32_t delta) { MoveActiveEntry(delta); }

void ClearLayer() {
  Document& doc = CurrentDocument();
  Layer* layer = doc.ActiveLayer();
  if (layer == nullptr) return;
  HistoryStep step;
  BeforeLayerChange(layer->id, layer->pixels.Bounds());
  Drawing drawing(layer->pixels);
  drawing.SetMode(kModeAlphaChannel);
  drawing.Box(0, 0, doc.width + 5, doc.height + 5, RGBA(0, 0, 0, 0));
  doc.modified = true;
  Recompose();
}

void SetActiveLayerOpacity(std::int32_t percent) {
  Layer* layer = ActiveLayer();
  if (layer == nullptr) return;
  const std::uint8_t opacity = OpacityFromPercent(percent);
  if (layer->opacity == opacity) return;
  HistoryStep step(kMergeLayerOpacity + static_cast<std::uint32_t>(layer->id));  // one step for the ticks of one drag
  layer->opacity = opacity;
  Recompose();
}

void SetActiveLayerKeepAlpha(bool on) {
  Layer* layer = ActiveLayer();
  if (layer == nullptr || (layer->keepAlpha == 1) == on) return;
  HistoryStep step;
  layer->keepAlpha = on ? 1 : 0;
  CurrentDocument().modified = true;
}

void ClickLayer(std::size_t index, bool onEye) {
  Document& doc = CurrentDocument();
  // Only a row that names a layer can become active.
  if (index >= doc.layers.size()) return;
  std::optional<HistoryStep> step;
  if (onEye) step.emplace();  // showing or hiding is a change; choosing the active layer is not
  Layer& layer = doc.layers[index];
  doc.activeLayer = layer.id;
  if (onEye) {
    layer.visible = static_cast<std::int8_t>(1 - layer.visible);
    Recompose();
  }
  NotifyLayersChanged();
}

void ToggleLayerLock(std::size_t index) {
  Document& doc = CurrentDocument();
  if (index >= doc.layers.size()) return;
  HistoryStep step;
  Layer& layer = doc.layers[index];
  doc.activeLayer = layer.id;
  layer.locked = static_cast<std::int8_t>(1 - layer.locked);
  Recompose();
  NotifyLayersChanged();
}

}  // namespace colvaro
