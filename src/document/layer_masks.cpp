/*
 * Adds, applies, deletes, disables and targets the mask that lies under a layer or group in the
 * flat stack. The commands on the active entry first find the owner through MaskOwnerIndex, then
 * its mask through MaskOf, where an index equal to layers.size() means there is none. The commands
 * that change the document open a HistoryStep before their first change, then tell the observer
 * and recompose the canvas. Applying and deleting share RemoveMask, which expects that step to be
 * open already.
 */
#include "document/layer_masks.h"

#include <algorithm>
#include <new>
#include <utility>

#include "document/canvas.h"
#include "document/canvas_show.h"
#include "document/document_observer.h"
#include "document/history.h"
#include "document/layer_tree.h"
#include "document/workspace.h"

namespace colvaro {

namespace {

void Recompose() {
  MarkCanvasAll();
  RefreshCanvas();
}

// The place of the mask of the owner at `owner`, or layers.size().
std::size_t MaskOf(const Document& doc, std::size_t owner) { return MaskIndex(doc.layers, owner); }

}  // namespace

bool ActiveIsMask(const Document& doc) {
  const Layer* active = doc.ActiveLayer();
  return active != nullptr && active->kind == LayerKind::kMask;
}

Color TargetColour(const Document& doc, Color c) { return ActiveIsMask(doc) ? MaskGrey(c) : c; }

std::size_t MaskOwnerIndex(const Document& doc) {
  const std::size_t active = doc.ActiveIndex();
  // The size test comes first because without an active entry the index is one past the end and
  // must not be read.
  if (active == doc.layers.size() || doc.layers[active].kind != LayerKind::kMask) return active;
  return IndexOfLayer(doc.layers, doc.layers[active].parent);
}

MaskOutcome AddMask(LimitCheck* limit) try {
  Document& doc = CurrentDocument();
  const std::size_t owner = MaskOwnerIndex(doc);
  if (owner == doc.layers.size()) return MaskOutcome::kNoEntry;
  if (doc.layers[owner].kind == LayerKind::kMask) return MaskOutcome::kNotMaskable;
  if (MaskOf(doc, owner) != doc.layers.size()) return MaskOutcome::kHasMask;
  const LimitCheck fit = CheckNewLayer();
  if (!fit.Fits()) {
    if (limit != nullptr) *limit = fit;
    return MaskOutcome::kNoRoom;
  }
  // The pixels are made before the step opens, so a failure here returns with the stack and the
  // active entry as they were.
  Image pixels;
  if (!MakeImage(pixels, doc.width, doc.height, 32)) {
    if (limit != nullptr) *limit = {LimitVerdict::kNoMemory, DocumentPixelBytes(doc.width, doc.height, 1), 0};
    return MaskOutcome::kNoRoom;
  }
  std::fill(pixels.pixels.begin(), pixels.pixels.end(), RGBA(255, 255, 255, 255));
  HistoryStep step;
  Layer mask;
  mask.id = doc.NewLayerId();
  mask.kind = LayerKind::kMask;
  mask.parent = doc.layers[owner].id;
  mask.name = doc.layers[owner].name + " mask";
  mask.pixels = std::move(pixels);
  doc.layers[owner].maskEnabled = 1;
  doc.activeLayer = mask.id;
  // Inserting at the owner's own place pushes the owner one up, so the mask lands directly under
  // it. From here on `owner` is the mask's index, and the owner is at owner + 1.
  doc.layers.insert(doc.layers.begin() + static_cast<std::ptrdiff_t>(owner), std::move(mask));
  doc.modified = true;
  NotifyLayersChanged();
  Recompose();  // an opaque white mask shows all: nothing else to show but the new entry
  return MaskOutcome::kDone;
} catch (const std::bad_alloc&) {
  if (limit != nullptr) *limit = {LimitVerdict::kNoMemory, 0, 0};
  return MaskOutcome::kNoRoom;  // before the step: nothing changed
}

void ScaleAlphaByMask(Image& owner, const Image& mask) {
  if (owner.width != mask.width || owner.height != mask.height || owner.pixels.size() != mask.pixels.size()) return;
  for (std::size_t i = 0; i < owner.pixels.size(); ++i) {
    const Color p = owner.pixels[i];
    // Adding 127 before the division rounds to nearest: alpha 200 under mask value 128 gives
    // (25600 + 127) / 255 = 100. Value 255 leaves the alpha as it is, and 0 clears it.
    const std::uint32_t a = (Alpha(p) * MaskValue(mask.pixels[i]) + 127) / 255;
    owner.pixels[i] = (p & 0xFFFFFFu) | (a << 24);
  }
}

namespace {

// The mask at `mask` taken out of the stack within the open step; its owner becomes active.
void RemoveMask(Document& doc, std::size_t mask) {
  // The parent, id and pixels are taken through `at` before the erase, which invalidates it.
  const auto at = doc.layers.begin() + static_cast<std::ptrdiff_t>(mask);
  doc.activeLayer = at->parent;
  LayerRemoved(at->id, std::move(at->pixels));
  doc.layers.erase(at);
  doc.modified = true;
}

}  // namespace

MaskOutcome ApplyMask() {
  Document& doc = CurrentDocument();
  const std::size_t owner = MaskOwnerIndex(doc);
  if (owner == doc.layers.size()) return MaskOutcome::kNoEntry;
  const std::size_t mask = MaskOf(doc, owner);
  if (mask == doc.layers.size()) return MaskOutcome::kNoEntry;
  if (doc.layers[owner].kind != LayerKind::kPaint || doc.layers[owner].pixels.pixels.empty())
    return MaskOutcome::kNotMaskable;
  HistoryStep step;
  Layer& layer = doc.layers[owner];
  // The history is told before the alpha is overwritten, while the layer still holds its old
  // pixels.
  BeforeLayerChange(layer.id, layer.pixels.Bounds());
  ScaleAlphaByMask(layer.pixels, doc.layers[mask].pixels);
  layer.maskEnabled = 1;
  // This comes after the last use of `layer`: erasing the mask below shifts the owner down, so the
  // reference and both indices no longer fit.
  RemoveMask(doc, mask);
  NotifyLayersChanged();
  Recompose();
  return MaskOutcome::kDone;
}

// Unlike ApplyMask it does not ask for a paint layer, since no alpha is written, so a group's mask
// can go too.
MaskOutcome DeleteMask() {
  Document& doc = CurrentDocument();
  const std::size_t owner = MaskOwnerIndex(doc);
  if (owner == doc.layers.size()) return MaskOutcome::kNoEntry;
  const std::size_t mask = MaskOf(doc, owner);
  if (mask == doc.layers.size()) return MaskOutcome::kNoEntry;
  HistoryStep step;
  doc.layers[owner].maskEnabled = 1;
  RemoveMask(doc, mask);
  NotifyLayersChanged();
  Recompose();
  return MaskOutcome::kDone;
}

MaskOutcome ToggleMaskEnabled() {
  Document& doc = CurrentDocument();
  const std::size_t owner = MaskOwnerIndex(doc);
  if (owner == doc.layers.size()) return MaskOutcome::kNoEntry;
  // ToggleMaskOf opens the undo step itself, so none is opened here.
  return ToggleMaskOf(owner) ? MaskOutcome::kDone : MaskOutcome::kNoEntry;
}

bool TargetMask(std::size_t index) {
  Document& doc = CurrentDocument();
  const std::size_t mask = MaskOf(doc, index);
  if (mask == doc.layers.size()) return false;
  doc.activeLayer = doc.layers[mask].id;
  // The panel alone needs telling: no pixel changed, so nothing is recomposed or marked as
  // modified.
  NotifyLayersChanged();
  return true;
}

bool ToggleMaskOf(std::size_t index) {
  Document& doc = CurrentDocument();
  if (MaskOf(doc, index) == doc.layers.size()) return false;
  HistoryStep step;
  Layer& owner = doc.layers[index];
  owner.maskEnabled = static_cast<std::int8_t>(owner.maskEnabled == 1 ? 0 : 1);
  doc.modified = true;
  NotifyLayersChanged();
  Recompose();
  return true;
}

}  // namespace colvaro
