// A document: its size, its layer stack (bottom first, each layer owning its
// pixels) with the active layer, its name and file, and whether it changed
// since it was last kept. A plain value: any number of them may exist.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/canvas.h"
#include "document/history.h"
#include "document/layer.h"
#include "document/recording.h"
#include "document/reference_picture.h"
#include "document/selection.h"

namespace colvaro {

class Document {
 public:
  using Attributes = std::vector<std::pair<std::string, std::string>>;

  std::int16_t width = 2000;
  std::int16_t height = 2000;
  std::vector<Layer> layers;      // bottom first
  LayerId activeLayer = 0;        // 0: none
  std::string name = "Untitled";  // at most 40 characters
  std::string path;               // the file it was opened from or last saved to ("": none)
  // Set by every change of a layer's pixels (dab, erase, clear, import) and
  // cleared by a successful save or export: the quit commands ask before
  // throwing it away.
  bool modified = false;
  // The attributes of the opened OpenRaster file's <image> and outer <stack>
  // that the program has no use for, written back as they came.
  Attributes otherImageAttributes;
  Attributes otherStackAttributes;
  // Its reference picture, kept in its OpenRaster file.
  ReferencePicture reference;
  // What the painter selected: null for nothing (all may change). Never
  // changed in place: a new selection replaces it, so that an undo step
  // keeps the one before by its pointer. Not kept in files.
  std::shared_ptr<const Selection> selection;
  // Its undo steps.
  History history;
  // Everything that made it, for its replay.
  Recording recording;
  // Its composite as the canvas last showed it.
  CanvasCache canvas;

  // A layer id this document has not given yet.
  LayerId NewLayerId() { return nextLayerId_++; }

  // The active layer's place in `layers`, or layers.size() when none is active.
  std::size_t ActiveIndex() const;
  Layer* ActiveLayer();
  const Layer* ActiveLayer() const;
  // The active layer is shown and not locked (for a mask: its owner), and has
  // pixels: a stroke may change it.
  bool ActiveLayerPaintable() const;
  Layer* FindLayer(LayerId id);
  const Layer* FindLayer(LayerId id) const;
  // The pixels of layer `id`, or nullptr without such a layer.
  Image* PixelsOf(LayerId id);
  // The selection when there is one of the document's size; else nullptr.
  const Selection* ActiveSelection() const;

 private:
  LayerId nextLayerId_ = 1;
};

}  // namespace colvaro
