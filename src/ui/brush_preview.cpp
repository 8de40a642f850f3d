/*
 * Hands the drawn brush preview to its control; a null picture leaves the control alone.
 */
#include "ui/brush_preview.h"

#include "app/numbers.h"
#include "paint/brush.h"
#include "platform/toolkit.h"

namespace colvaro {

void UpdateBrushPreview() {
  if (const Image* preview = DrawBrushPreview()) Tk().SetGadgetImage(ctl::kBrushPreview, preview);
}

}  // namespace colvaro
