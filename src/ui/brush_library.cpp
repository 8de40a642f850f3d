// The brush library: the numbered brush files of a folder and the browsing
// through them.
#include "ui/brush_library.h"

#include <algorithm>
#include <string>

#include "app/global_state.h"
#include "app/numbers.h"
#include "paint/brush.h"
#include "platform/folder.h"
#include "platform/image_load.h"
#include "ui/brush_circle.h"
#include "ui/stroke_input.h"

namespace colvaro {

namespace {

// Loads image 1 from the current brush file, silently; a picture without alpha
// takes its shape from its luminance. A failed load leaves no brush source.
void LoadBrushSource() {
  UseBrushCircle(false);  // a picture brush chosen
  if (!LoadImageFile(img::kBrushSource, BrushFilePath(G().brushIndex))) return;
  if (Image* source = GetImage(img::kBrushSource)) BrushAlphaFromLuminance(*source);
}

}  // namespace

void CountBrushes() {
  GlobalState& g = G();
  g.brushCount = 0;
  // The folder the brushes are loaded from: counting another one (the Animated
  // Brush dialog's frames) would stop browsing short of the last brush.
  const auto entries = ListFolder(g.brushDirectory, "*.png");
  if (!entries) return;
  int count = 0;
  for (const FolderEntry& entry : *entries) {
    if (!entry.isDirectory) ++count;
  }
  g.brushCount = static_cast<std::uint16_t>(count);
}

std::string BrushFilePath(int n) { return G().brushDirectory + "\\brush" + std::to_string(n) + ".png"; }

void SelectPreviousBrush() {
  CountBrushes();
  GlobalState& g = G();
  if (g.brushIndex <= 1) {
    g.brushIndex = static_cast<std::int16_t>(g.brushCount == 0 ? 1 : g.brushCount);
  } else {
    g.brushIndex = static_cast<std::int16_t>(g.brushIndex - 1);
  }
  LoadBrushSource();
  PrepareSessionBrush();
}

void SelectNextBrush() {
  CountBrushes();
  GlobalState& g = G();
  g.brushIndex = static_cast<std::int16_t>(g.brushIndex < g.brushCount ? g.brushIndex + 1 : 1);
  LoadBrushSource();
  PrepareSessionBrush();
}

void SelectBrush(int n) {
  G().brushIndex = static_cast<std::int16_t>(std::max(n, 1));
  LoadBrushSource();
  PrepareSessionBrush();
}

}  // namespace colvaro
