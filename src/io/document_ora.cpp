/*
 * Converts between the open document and the OpenRaster form that is written and read. For a save,
 * layers become entries whose parent is a place in the list instead of an id, with pixels either
 * pointed to in the live document or loaded later through a snapshot. For an open, ReplaceDocument
 * goes the other way: it flattens a tree it cannot use, hands out fresh ids, swaps the document
 * in, and only then sees to history, recording and canvas.
 */
#include "io/document_ora.h"

#include <algorithm>
#include <cctype>

#include "app/global_state.h"
#include "app/numbers.h"
#include "document/blend_modes.h"
#include "document/canvas.h"
#include "document/canvas_show.h"
#include "document/document_observer.h"
#include "document/history.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "io/ora_recording.h"
#include "io/ora_reference.h"
#include "io/ora_tree.h"
#include "io/ora_write.h"
#include "platform/atomic_file.h"

namespace colvaro {

namespace {

// Finds the dot that starts the extension, or npos. A dot before the last slash belongs to a
// folder: in "a.b/pic" the name starts at 4 and the dot is at 1, so there is no extension.
std::size_t ExtensionStart(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  return dot == std::string::npos || dot < name ? std::string::npos : dot;
}

// What stack.xml says of an entry; `parent` is the place of its group or of
// what it masks (-1: the document's own stack).
OraLayerInfo OraInfoOf(const LayerInfo& layer, int parent) {
  OraLayerInfo info;
  info.kind = layer.kind;
  info.parent = parent;
  info.passThrough = layer.passThrough == 1;
  info.folded = layer.folded == 1;
  info.clip = layer.clip == 1;
  info.maskEnabled = layer.maskEnabled != 0;
  info.adjustment = layer.adjustment;
  info.name = layer.name;
  info.opacity = layer.opacity;
  info.visible = layer.visible == 1;
  info.locked = layer.locked == 1;
  info.keepAlpha = layer.keepAlpha == 1;
  info.blendMode = ValidBlendMode(layer.blendMode);
  info.otherCompositeOp = layer.otherCompositeOp;
  info.otherAttributes = layer.otherAttributes;
  return info;
}

// The place of entry `id` among the first `count` of `records` (-1 when it is none of them).
template <typename RecordAt>
int PlaceOf(LayerId id, std::size_t count, const RecordAt& recordAt) {
  // Id 0 stands for no parent, so the search is skipped and the entry lies in the document's own
  // stack.
  if (id == 0) return -1;
  for (std::size_t i = 0; i < count; ++i)
    if (recordAt(i).id == id) return static_cast<int>(i);
  return -1;
}

}  // namespace

OraWriteInput CurrentDocumentForOra() {
  OraWriteInput input;
  input.width = CurrentDocument().width;
  input.height = CurrentDocument().height;
  const std::vector<Layer>& layers = CurrentDocument().layers;
  for (const Layer& layer : layers) {
    // The size is read before this layer is pushed, so it is the layer's own index; the test for a
    // negative value keeps the first match.
    if (layer.id == CurrentDocument().activeLayer && input.selected < 0) {
      input.selected = static_cast<int>(input.layers.size());
    }
    OraWriteLayer out;
    out.info = OraInfoOf(
        layer, PlaceOf(layer.parent, layers.size(), [&](std::size_t i) -> const LayerInfo& { return layers[i]; }));
    // Points into the live document without copying, so the layer list must not change while the
    // input is in use.
    out.pixels = &layer.pixels;
    input.layers.push_back(std::move(out));
  }
  input.imageAttributes = CurrentDocument().otherImageAttributes;
  input.stackAttributes = CurrentDocument().otherStackAttributes;
  input.extraEntries = OraReferenceEntries(CurrentDocument().reference);
  for (OraExtraEntry& e : OraRecordingEntries(CurrentDocument())) input.extraEntries.push_back(std::move(e));
  RefreshCanvas();  // the canvas shows every change before it is written
  input.merged = &CanvasSurface();
  return input;
}

OraWriteInput SnapshotForOra(std::shared_ptr<DocumentSnapshot> snapshot) {
  return SnapshotForOra(std::move(snapshot), CurrentDocument());
}

// Leaves each layer's `pixels` and `merged` null and sets the three callbacks instead. Attributes,
// reference and recording entries are taken from `doc` during this call, so the writer does not go
// back to `doc` for them through the callbacks.
OraWriteInput SnapshotForOra(std::shared_ptr<DocumentSnapshot> snapshot, const Document& doc) {
  OraWriteInput input;
  input.width = snapshot->Width();
  input.height = snapshot->Height();
  for (std::size_t i = 0; i < snapshot->LayerCount(); ++i) {
    const LayerInfo& layer = snapshot->LayerRecord(i);
    if (layer.id == snapshot->ActiveLayer() && input.selected < 0) {
      input.selected = static_cast<int>(i);
    }
    OraWriteLayer out;
    out.info = OraInfoOf(layer, PlaceOf(layer.parent, snapshot->LayerCount(),
                                        [&](std::size_t k) -> const LayerInfo& { return snapshot->LayerRecord(k); }));
    input.layers.push_back(std::move(out));
  }
  input.imageAttributes = doc.otherImageAttributes;
  input.stackAttributes = doc.otherStackAttributes;
  input.extraEntries = OraReferenceEntries(doc.reference);
  for (OraExtraEntry& e : OraRecordingEntries(doc)) input.extraEntries.push_back(std::move(e));
  // Each callback holds its own share of the snapshot, which therefore lives until the last of
  // them is destroyed. A layer must not be loaded again once doneWithLayer has released it.
  input.loadLayer = [snapshot](std::size_t i, Image& out) { return snapshot->CopyLayer(i, out); };
  input.doneWithLayer = [snapshot](std::size_t i) { snapshot->Release(i); };
  input.loadMerged = [snapshot](Image& out) { return snapshot->Flatten(out); };
  return input;
}

bool WriteDocumentOra(const std::string& path, std::string& error, int* errorNumber) {
  std::string bytes;
  // The whole archive is built in memory first, so a failed encoding leaves the file at `path` as
  // it was; `errorNumber` is not set in that case.
  if (!EncodeOra(CurrentDocumentForOra(), bytes, error)) return false;
  return WriteFileAtomically(path, bytes, &error, errorNumber);
}

std::string OraBesideCvd(const std::string& cvdPath) {
  const std::size_t dot = ExtensionStart(cvdPath);
  // "a/pic.cvd" gives "a/pic.ora"; a path without an extension just gets ".ora" added.
  return (dot == std::string::npos ? cvdPath : cvdPath.substr(0, dot)) + ".ora";
}

bool HasExtension(const std::string& path, const std::string& extension) {
  const std::size_t dot = ExtensionStart(path);
  // Equal lengths are required before comparing, which keeps std::equal inside `path` and makes
  // ".or" or ".orax" fail against ".ora".
  if (dot == std::string::npos || path.size() - dot != extension.size()) return false;
  return std::equal(extension.begin(), extension.end(), path.begin() + static_cast<std::ptrdiff_t>(dot),
                    [](char a, char b) {
                      // std::tolower is undefined for negative values other than EOF, and a plain
                      // char from a non-ASCII path can be negative, hence the casts.
                      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                    });
}

void ReplaceDocument(OraDocument&& doc) {
  GlobalState& g = G();
  Document& current = CurrentDocument();
  // Has to come while the old layers still exist: the move into `current` further down drops them.
  for (Layer& layer : current.layers) PixelsLeaving(layer.pixels);
  // Another document: its layers are numbered afresh; the name and file stay
  // the caller's.
  Document opened;
  opened.name = current.name;
  opened.path = current.path;
  // The document keeps its sides in 16 bits, so a side may be at most 32767.
  opened.width = static_cast<std::int16_t>(doc.width);
  opened.height = static_cast<std::int16_t>(doc.height);
  if (doc.layers.empty()) {
    OraLayer empty;
    empty.info.name = "Layer1";
    MakeImage(empty.pixels, doc.width, doc.height, 32);
    std::fill(empty.pixels.pixels.begin(), empty.pixels.pixels.end(), RGBA(0, 0, 0, 0));
    doc.layers.push_back(std::move(empty));
  }
  // More entries than a document holds, or a tree that does not keep its
  // rules, would not make a document: the paint layers are taken, as plain layers.
  if (doc.layers.size() > static_cast<std::size_t>(kMaxLayers) || !OraTreeIsSound(doc.layers)) {
    std::erase_if(doc.layers, [](const OraLayer& l) { return l.info.kind != LayerKind::kPaint; });
    // Parents are places in the list as it was before the erase, so they would now point at the
    // wrong entries; the selected index goes for the same reason.
    for (OraLayer& l : doc.layers) l.info.parent = -1;
    doc.selected = -1;
  }
  // The paint layers alone can still be too many; the lowest kMaxLayers are kept and those above
  // are dropped.
  const int count = static_cast<int>(std::min<std::size_t>(doc.layers.size(), kMaxLayers));
  std::vector<LayerId> ids(static_cast<std::size_t>(count));
  // All ids are made before any layer is filled in, because an entry's parent may stand later in
  // the list than the entry itself.
  for (int i = 0; i < count; ++i) ids[static_cast<std::size_t>(i)] = opened.NewLayerId();
  for (int i = 0; i < count; ++i) {
    const std::int32_t n = i + 1;
    OraLayer& from = doc.layers[static_cast<std::size_t>(i)];
    Layer layer;
    layer.id = ids[static_cast<std::size_t>(i)];
    layer.kind = from.info.kind;
    // Turns a place into an id: parent 2 becomes the id given to the third entry, while -1 or a
    // place outside the list becomes 0, the document's own stack.
    layer.parent =
        from.info.parent >= 0 && from.info.parent < count ? ids[static_cast<std::size_t>(from.info.parent)] : 0;
    layer.passThrough = from.info.passThrough ? 1 : 0;
    layer.folded = from.info.folded ? 1 : 0;
    layer.clip = from.info.clip ? 1 : 0;
    layer.maskEnabled = from.info.maskEnabled ? 1 : 0;
    layer.adjustment = from.info.adjustment;
    // Unnamed layers are numbered by place from the bottom, starting at 1, so the third entry
    // becomes "Layer3".
    layer.name = from.info.name.empty() ? "Layer" + std::to_string(n) : from.info.name;
    layer.blendMode = static_cast<std::int8_t>(ValidBlendMode(from.info.blendMode));
    layer.opacity = from.info.opacity;
    layer.locked = from.info.locked ? 1 : 0;
    layer.keepAlpha = from.info.keepAlpha ? 1 : 0;
    layer.visible = from.info.visible ? 1 : 0;
    layer.otherCompositeOp = std::move(from.info.otherCompositeOp);
    layer.otherAttributes = std::move(from.info.otherAttributes);
    layer.pixels = std::move(from.pixels);
    opened.layers.push_back(std::move(layer));
  }
  // Kept so that the next save can write back what the program does not read.
  opened.otherImageAttributes = std::move(doc.imageAttributes);
  opened.otherStackAttributes = std::move(doc.stackAttributes);
  opened.reference = std::move(doc.reference);
  // With 3 layers, a selected index of -1 or 5 falls back to 2, the top one.
  const int active = doc.selected >= 0 && doc.selected < count ? doc.selected : count - 1;
  opened.activeLayer = opened.layers[static_cast<std::size_t>(active)].id;
  opened.modified = false;
  current = std::move(opened);
  g.painting = false;
  ClearHistory();  // the opened document starts with no history
  // Its recording goes on from the file's, or starts from the picture as opened.
  if (doc.recording) {
    // The reader is passed on without being called here, along with the size the archive declares.
    AdoptRecordingLater(current, std::move(doc.recording), doc.recordingBytes);
  } else {
    StartRecordingFrom(current);
  }
  // The surface gets its new size before observers are told and before the redraw, so neither
  // meets one of the old size.
  ResetCanvasSurface(doc.width, doc.height);
  NotifyDocumentReplaced();  // the canvas takes the document's size
  NotifyLayersChanged();     // the panel's rows: the old ones go
  MarkCanvasAll();
  RefreshCanvas();
}

}  // namespace colvaro
