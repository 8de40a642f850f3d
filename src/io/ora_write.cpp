/*
 * Turns layers and a merged picture into the bytes of an OpenRaster zip. EncodeOra checks what it
 * can up front, encodes each PNG in a parallel task, and only then, on the calling thread, looks
 * for failures, builds stack.xml and fills the archive in order. Pixels come from the caller's
 * pointers or, where these are null, from its load callbacks; the layer callbacks run inside the
 * parallel tasks, so they must bear concurrent calls.
 */
#include "io/ora_write.h"

#include <algorithm>
#include <vector>

#include "io/ora_stack.h"
#include "io/zip_archive.h"
#include "platform/codecs/png_codec.h"
#include "platform/parallel.h"
#include "platform/resize.h"

namespace colvaro {

namespace {

// Null counts as a mismatch, so optional pointers can be tested directly.
bool HasDocumentSize(const Image* image, const OraWriteInput& input) {
  return image != nullptr && image->width == input.width && image->height == input.height &&
         image->pixels.size() == static_cast<std::size_t>(image->width) * image->height;
}

// Paint layers and masks have pixels of their own; an adjustment layer gets a
// transparent picture for other readers, a group none.
bool HasPicture(const OraWriteLayer& layer) {
  return layer.info.kind == LayerKind::kPaint || layer.info.kind == LayerKind::kMask;
}

// What other readers show of an adjustment layer: nothing, in one pixel laid at 0, 0.
const Image& TransparentPixel() {
  // Built once, on first use; parallel tasks then share it read-only.
  static const Image pixel = [] {
    Image image;
    MakeImage(image, 1, 1, 32);
    image.pixels[0] = 0;
    return image;
  }();
  return pixel;
}

}  // namespace

void OraThumbnailSize(int width, int height, int& thumbWidth, int& thumbHeight) {
  const int longer = std::max(width, height);
  if (longer <= kOraThumbnailSide) {
    thumbWidth = width;
    thumbHeight = height;
    return;
  }
  // Rounds to nearest: 1000 x 300 gives 256 and (76800 + 500) / 1000 = 77. For 10000 x 10 the
  // height would come out as 0, hence the floor of 1. The product is 64-bit so that a large side
  // cannot overflow int.
  thumbWidth = std::max(1, static_cast<int>((static_cast<long long>(width) * kOraThumbnailSide + longer / 2) / longer));
  thumbHeight =
      std::max(1, static_cast<int>((static_cast<long long>(height) * kOraThumbnailSide + longer / 2) / longer));
}

bool EncodeOra(const OraWriteInput& input, std::string& out, std::string& error) {
  if (input.width < 1 || input.height < 1) {
    error = "empty document";
    return false;
  }
  for (const OraWriteLayer& layer : input.layers) {
    if (!HasPicture(layer)) continue;
    // Null pixels pass here when loadLayer is set; their size is checked once the task has loaded
    // them.
    if (!(layer.pixels == nullptr && input.loadLayer) && !HasDocumentSize(layer.pixels, input)) {
      error = "a layer does not have the document's size";
      return false;
    }
  }
  // Declared out here because merged may point to it until the last PNG is encoded.
  Image made;
  const Image* merged = input.merged;
  if (merged == nullptr && input.loadMerged) {
    if (!input.loadMerged(made)) {
      error = "the picture could not be made";
      return false;
    }
    merged = &made;
  }
  if (!HasDocumentSize(merged, input)) {
    error = "the picture does not have the document's size";
    return false;
  }
  const auto loadFailed = "a layer's pixels could not be made";

  // Pieces: every layer, then the merged picture, then the thumbnail.
  const std::size_t layers = input.layers.size();
  // Sized before the tasks start, and each task writes only its own index, so no lock is needed.
  std::vector<std::string> pngs(layers + 2);
  std::vector<EncodeResult> results(layers + 2);
  PngWriteOptions options;
  options.level = input.pngLevel;
  ParallelFor(static_cast<int>(layers + 2), [&](int index) {
    const auto i = static_cast<std::size_t>(index);
    if (i < layers && input.layers[i].info.kind == LayerKind::kGroup) {
      // Succeeds with no bytes; the group's source name stays empty too, which keeps it out of the
      // archive.
      results[i] = {true, {}};
    } else if (i < layers && input.layers[i].info.kind == LayerKind::kAdjustment) {
      results[i] = EncodePng(TransparentPixel(), pngs[i], options);
    } else if (i < layers && input.layers[i].pixels != nullptr) {
      results[i] = EncodePng(*input.layers[i].pixels, pngs[i], options);
    } else if (i < layers) {
      Image pixels;  // one layer at a time in memory
      const bool loaded = input.loadLayer(i, pixels) && HasDocumentSize(&pixels, input);
      // Called after a failed load as well, so the caller can release what it holds for the layer
      // either way.
      if (input.doneWithLayer) input.doneWithLayer(i);
      results[i] = loaded ? EncodePng(pixels, pngs[i], options) : EncodeResult{false, loadFailed};
    } else if (i == layers) {
      results[i] = EncodePng(*merged, pngs[i], options);
    } else {
      int w = 0, h = 0;
      OraThumbnailSize(input.width, input.height, w, h);
      Image thumbnail;
      if (!ResizePictureData(*merged, thumbnail, w, h)) {
        results[i] = {false, "the thumbnail could not be made"};
      } else {
        results[i] = EncodePng(thumbnail, pngs[i], options);
      }
    }
    // Failed pieces count too, so the counter always grows by layers + 2.
    if (input.piecesDone != nullptr) input.piecesDone->fetch_add(1, std::memory_order_relaxed);
  });
  // Going by index reports the same error whichever task failed first in time.
  for (const EncodeResult& r : results) {
    if (!r.ok) {
      error = r.error;
      return false;
    }
  }

  std::vector<std::string> sources(layers);
  for (std::size_t i = 0; i < layers; ++i) {
    const LayerKind kind = input.layers[i].info.kind;
    if (kind != LayerKind::kGroup) {
      // Numbered by list position, groups included, so names are unique but may skip: paint,
      // group, mask gives data/layer1.png and data/mask3.png.
      sources[i] = (kind == LayerKind::kMask ? "data/mask" : "data/layer") + std::to_string(i + 1) + ".png";
    }
  }
  const std::string stack = StackXmlText(input, sources);
  static constexpr std::string_view kMimetype = "image/openraster";

  ZipWriter zip;
  // The OpenRaster format wants this entry first and uncompressed, so that a reader can recognise
  // the file from its leading bytes.
  bool ok = zip.Add("mimetype", kMimetype, true) && zip.Add("stack.xml", stack, false);
  // The PNGs are deflated already.
  for (std::size_t i = 0; ok && i < layers; ++i) {
    if (!sources[i].empty()) ok = zip.Add(sources[i], pngs[i], true);
  }
  ok = ok && zip.Add("Thumbnails/thumbnail.png", pngs[layers + 1], true) &&
       zip.Add("mergedimage.png", pngs[layers], true);
  for (const auto& [name, bytes] : input.extraEntries) {
    // An extra entry without bytes is passed over and does not fail the write.
    if (ok && bytes) ok = zip.Add(name, *bytes, true);
  }
  ok = ok && zip.Finish(out);
  if (!ok) error = zip.Error();
  return ok;
}

}  // namespace colvaro
