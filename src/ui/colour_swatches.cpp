/*
 * Redraws the two swatches from the global paint and brush colours, and passes a newly chosen
 * colour on to the brush, the swatches, the recent colours and the colour controls.
 */
#include "ui/colour_swatches.h"

#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "paint/mix.h"
#include "platform/toolkit.h"
#include "ui/settings_tabs.h"
#include "ui/stroke_input.h"
#include "ui/swatch_panel.h"

namespace colvaro {

namespace {

void ShowSwatch(ControlNumber control, ImageNumber n) {
  if (const Image* swatch = GetImage(n)) Tk().SetGadgetImage(control, swatch);
}

}  // namespace

void UpdateColorPreviews() {
  // The drawing returns how many pictures are missing, and each one gets its own box.
  for (int missing = DrawColorPreviews(G().colorFG, G().brush.mixedColor); missing > 0; --missing) {
    Tk().MessageRequester(LookUpText("box_error"), LookUpText("box_swatchDraw"), MessageIcon::kError);
  }
  ShowSwatch(ctl::kBackSwatch, img::kBackSwatch);
  ShowSwatch(ctl::kFrontSwatch, img::kFrontSwatch);
}

void SetPaintColor(Color color) {
  // Comes first, because UpdateColorPreviews takes its colours from the global state and not from
  // an argument.
  UsePaintColor(color);
  UpdateColorPreviews();
  NoteColourUsed(color);  // the recent colours' front
  ShowColourControls();   // the Coul tab
}

}  // namespace colvaro
