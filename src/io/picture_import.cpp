// Importing a picture onto the active layer.
#include "io/picture_import.h"

#include "app/file_errors.h"
#include "app/global_state.h"
#include "app/numbers.h"
#include "document/canvas.h"
#include "document/canvas_show.h"
#include "document/document_limits.h"
#include "document/history.h"
#include "document/workspace.h"
#include "platform/blend_alpha.h"
#include "platform/image_load.h"

namespace colvaro {

ImportOutcome ImportPictureFile(const std::string& path) {
  using Result = ImportOutcome::Result;
  ImportOutcome outcome;
  DecodeResult loaded;
  if (!LoadImageFile(img::kImport, path, &loaded)) {
    outcome.result = Result::kLoadFailed;
    outcome.failure = {"box_loadFailed", "", path, FailureReason(loaded.fileError, loaded.error)};
    return outcome;
  }
  // At (0, 0), neither scaled nor moved, cut at the layer's edges; the layer's
  // visibility and lock are not consulted.
  Image* layer = CurrentDocument().PixelsOf(CurrentDocument().activeLayer);
  const Image* picture = GetImage(img::kImport);
  if (!layer || !picture) return outcome;
  // The document keeps its size; the undo step copies what the picture covers.
  const Rect covered = Intersect(layer->Bounds(), picture->Bounds());
  const std::uint64_t copied = DocumentPixelBytes(covered.w, covered.h, 1);
  const std::uint64_t free = FreeMemoryBytes();
  if (free != 0 && copied > free) {
    FreeImage(img::kImport);
    outcome.result = Result::kNoMemory;
    outcome.limit = {LimitVerdict::kNoMemory, copied, free};
    return outcome;
  }
  HistoryStep step;
  BeforeLayerChange(CurrentDocument().activeLayer, {0, 0, picture->width, picture->height});
  BlendAlphaImage(*layer, *picture, 0, 0, 255);
  CurrentDocument().modified = true;
  MarkCanvasAll();
  RefreshCanvas();
  outcome.result = Result::kImported;
  return outcome;
}

}  // namespace colvaro
