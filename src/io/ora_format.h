// An OpenRaster document as the program reads and writes it: the size, the
// layers bottom first, and which one is selected.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/adjustments.h"
#include "document/document_limits.h"
#include "document/layer.h"
#include "document/reference_picture.h"
#include "platform/image.h"

namespace colvaro {

// The limits on what is opened: what the program can make.
constexpr int kMaxOraSide = kMaxDocumentSide;
constexpr int kMaxOraLayers = kMaxLayers;

// Attributes of an element that the program does not read, (name, value) in
// the file's order: written back as they came.
using OraAttributes = std::vector<std::pair<std::string, std::string>>;

struct OraLayerInfo {
  std::string name;
  std::uint8_t opacity = 255;
  bool visible = true;
  bool locked = false;
  bool keepAlpha = false;        // alpha-preserve: painting keeps the layer's transparency
  int blendMode = 0;             // document/blend_modes.h; the composite-op in the file
  std::string otherCompositeOp;  // one the program has no mode for (blendMode is Normal), written instead
  OraAttributes otherAttributes;
  // The entry's place in the tree, as in Document::layers (document/layer_tree.h):
  // `parent` is the place, in the same list, of the group it lies in, or for a
  // mask of the entry it masks (-1: the document's own stack).
  LayerKind kind = LayerKind::kPaint;
  int parent = -1;
  bool passThrough = false;  // a group: composed straight onto what lies under it
  bool folded = false;       // a group: its rows hidden in the panel
  bool clip = false;
  bool maskEnabled = true;
  Adjustment adjustment;  // an adjustment layer
};

// The namespace of the program's own attributes in stack.xml, and the prefix
// it is written with.
inline constexpr const char* kOraOwnNamespace = "urn:colvaro:openraster:1";
inline constexpr const char* kOraOwnPrefix = "colvaro";

// An entry to write: its attributes and its pixels (document-sized, 32-bit;
// none for a group or an adjustment layer).
struct OraWriteLayer {
  OraLayerInfo info;
  const Image* pixels = nullptr;
};

// zlib's level of a saved document's PNGs: saves run on a worker, so they
// get a level whose files are about as small as the exports' 9 at half its
// time (strokes over transparency make 9's long searches slow); the recovery
// copy, written every few minutes and rarely read, keeps a faster one.
constexpr int kOraPngLevel = 8;
constexpr int kRecoveryPngLevel = 3;

struct OraWriteInput {
  int width = 0;
  int height = 0;
  std::vector<OraWriteLayer> layers;  // bottom first
  int selected = -1;                  // index in `layers`, -1 for none
  const Image* merged = nullptr;      // what the canvas shows, width x height
  OraAttributes imageAttributes;      // more attributes of <image> and of the <stack>
  OraAttributes stackAttributes;
  // More entries of the program's own (name, bytes), written stored after the pictures.
  std::vector<std::pair<std::string, std::shared_ptr<const std::string>>> extraEntries = {};
  // Pixels made when they are needed instead, for a layer whose `pixels` and a
  // `merged` left null (a snapshot of the document read on the writer's
  // thread); `doneWithLayer` tells that a layer's pixels are not read again.
  std::function<bool(std::size_t layer, Image& out)> loadLayer = nullptr;
  std::function<void(std::size_t layer)> doneWithLayer = nullptr;
  std::function<bool(Image& out)> loadMerged = nullptr;
  std::atomic<std::size_t>* piecesDone = nullptr;  // when given, counts the PNGs made (layers + 2 in all)
  int pngLevel = kOraPngLevel;                     // zlib's level for every PNG of the archive
};

struct OraLayer {
  OraLayerInfo info;
  Image pixels;  // width x height of the document, 32-bit; empty for a group or an adjustment layer
};

struct OraDocument {
  int width = 0;
  int height = 0;
  std::vector<OraLayer> layers;   // bottom first
  int selected = -1;              // index in `layers`, -1 when the file names none
  int otherBlendLayers = 0;       // layers whose composite-op the program has no mode for (opened as normal)
  OraAttributes imageAttributes;  // the attributes of <image> and of the outer <stack> the program does not read
  OraAttributes stackAttributes;
  ReferencePicture reference;  // the reference picture the archive holds (none when it holds none or a broken one)
  // The painting's recording entry, read when first needed (empty: none),
  // and its size as the archive declares it.
  std::function<bool(std::string& bytes, std::string& error)> recording;
  std::uint64_t recordingBytes = 0;
  // What of the file was passed over or mended as it was opened, one line
  // each in the interface's language (a mask missing, a value out of range).
  std::vector<std::string> notes;
};

}  // namespace colvaro
