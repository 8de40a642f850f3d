/*
 * Redraws the preview from the current brush source; without a new picture the control keeps its
 * old one.
 */
#include "ui/brush_preview.h"

#include "app/global_state.h"
#include "app/numbers.h"
#include "paint/brush.h"
#include "platform/toolkit.h"

namespace colvaro {

void UpdateBrushPreview() {
  if (const Image* preview = DrawBrushPreview(G().brush.source, G().previewSize))
    Tk().SetGadgetImage(ctl::kBrushPreview, preview);
}

}  // namespace colvaro
