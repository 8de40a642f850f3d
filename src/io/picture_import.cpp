// Importing a picture onto the active layer.
#include "io/picture_import.h"

#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "document/canvas.h"
#include "document/canvas_show.h"
#include "document/document_limits.h"
#include "document/history.h"
#include "document/workspace.h"
#include "io/file_messages.h"
#include "io/limit_messages.h"
#include "platform/blend_alpha.h"
#include "platform/image_load.h"
#include "platform/toolkit.h"

namespace colvaro {

void ImportImage() {
  const std::string path = Tk().OpenFileRequester(
      LookUpText("ch_importTitle"), "", LookUpText("ch_pictures") + "|*.jpg;*.jpeg;*.png;*.bmp;*.tga;*.tif;*.tiff", 0);
  if (path.empty()) return;
  DecodeResult loaded;
  if (!LoadImageFile(img::kImport, path, &loaded)) {
    ReportLoadFailure(path, FailureReason(loaded.fileError, loaded.error));
    return;
  }
  // At (0, 0), neither scaled nor moved, cut at the layer's edges; the layer's
  // visibility and lock are not consulted.
  Image* layer = CurrentDocument().PixelsOf(CurrentDocument().activeLayer);
  const Image* picture = GetImage(img::kImport);
  if (!layer || !picture) return;
  // The document keeps its size; the undo step copies what the picture covers.
  const Rect covered = Intersect(layer->Bounds(), picture->Bounds());
  const std::uint64_t copied = DocumentPixelBytes(covered.w, covered.h, 1);
  const std::uint64_t free = FreeMemoryBytes();
  if (free != 0 && copied > free) {
    FreeImage(img::kImport);
    Tk().MessageRequester(LookUpText("box_error"), LimitText({LimitVerdict::kNoMemory, copied, free}),
                          MessageIcon::kError);
    return;
  }
  HistoryStep step;
  BeforeLayerChange(CurrentDocument().activeLayer, {0, 0, picture->width, picture->height});
  BlendAlphaImage(*layer, *picture, 0, 0, 255);
  CurrentDocument().modified = true;
  MarkCanvasAll();
  RefreshCanvas();
}

}  // namespace colvaro
