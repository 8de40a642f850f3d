#include "ui/layout_fit.h"

#include <algorithm>

#include "app/global_state.h"
#include "app/numbers.h"
#include "platform/toolkit.h"
#include "ui/layer_panel_view.h"
#include "ui/layout.h"
#include "ui/panel_numbers.h"
#include "ui/view_control.h"

namespace colvaro {

namespace {

constexpr int kTop = 30;          // below the toolbar
constexpr int kBelow = 72;        // the toolbar and the status bar
constexpr int kInfoHeight = 120;  // the right panel's three panels, top down
constexpr int kBrushHeight = 180;
constexpr int kLayersAtLeast = 200;
// The layer panel's controls around its list, and three of its rows.
constexpr int kLayerPanelAtLeast = 180 + 3 * kLayerRowHeight;

int Attr(ControlNumber n, Attribute a) { return Tk().GetGadgetAttribute(n, a); }

// The right splitter keeps the right part's width, within what the window
// leaves; its first part (the tools and the canvas) takes the rest.
// Returns the right part's width.
int FitSplitters(int W, int height) {
  if (!Tk().IsGadget(ctl::kRightSplitter)) return 0;
  const int handle = Attr(ctl::kRightSplitter, Attribute::kSplitterSeparatorSize);
  const int oldLength = Tk().GadgetWidth(ctl::kRightSplitter) - handle;
  const int right =
      std::clamp(oldLength - Attr(ctl::kRightSplitter, Attribute::kSplitterPosition), 50, std::max(50, W / 3));
  // Minimums no larger than the window can give (else the parts would lie beyond its edge).
  Tk().SetGadgetAttribute(ctl::kRightSplitter, Attribute::kSplitterFirstMinimum, std::min(600, W / 2));
  Tk().SetGadgetAttribute(ctl::kLeftSplitter, Attribute::kSplitterSecondMinimum, std::min(300, W / 4));
  Tk().SetGadgetAttribute(ctl::kLeftSplitter, Attribute::kSplitterFirstMinimum, std::min(80, W / 8));
  Tk().ResizeGadget(ctl::kRightSplitter, 0, kTop, W, height);
  Tk().SetGadgetAttribute(ctl::kRightSplitter, Attribute::kSplitterPosition, W - handle - right);
  return Tk().GadgetWidth(ctl::kRightContainer);
}

// The right panel's info, brush and layer panels, top down and as wide as
// the panel, as the window
// is built (the layer panel's height follows the window's); below their
// natural heights all three share what there is, the first two in proportion.
void FitRightPanel(int width, int height) {
  const int H = height + kBelow;
  int info = kInfoHeight, brush = kBrushHeight, list = H - 510, buttons = H - 425;
  int layers = std::min(H - 330, height - info - brush);  // ending where the panel does
  const int natural = kInfoHeight + kBrushHeight + kLayersAtLeast;
  if (height < natural) {
    // The layer panel first keeps rows to click (a window on a screen shown
    // at twice the scale is this small), then the two above share the rest.
    layers = std::min(height, std::max(height * kLayersAtLeast / natural, kLayerPanelAtLeast));
    const int rest = height - layers;
    info = rest * kInfoHeight / (kInfoHeight + kBrushHeight);
    brush = rest - info;
    list = layers - 180;
    buttons = layers - 95;
  }
  Tk().ResizeGadget(ctl::kInfoPanel, 0, 0, width, info);
  Tk().ResizeGadget(ctl::kBrushPanel, 0, info, width, brush);
  Tk().ResizeGadget(ctl::kLayerPanel, 0, info + brush, width, std::max(layers, 0));
  Tk().ResizeGadget(ctl::kLayerList, 5, 82, 165, std::max(list, 0));
  buttons = std::max(buttons, 0);
  const ControlNumber row[] = {ctl::kAdjustButton, ctl::kMaskButton, ctl::kNewLayerButton, ctl::kDeleteLayerButton};
  for (int i = 0; i < 4; ++i) Tk().ResizeGadget(row[i], 60 + 20 * i, buttons, 20, 20);
}

// The brush preview and the colour swatches stay at the left panel's foot.
void FitLeftPanel(int W, int height) {
  const int H = height + kBelow;
  Tk().ResizeGadget(ctl::kToolPanel, 0, 0, std::max(W - 600, 0), std::max(H - 162, 0));
  Tk().ResizeGadget(ctl::kBrushPreview, 10, H - 150, 50, 50);
  Tk().ResizeGadget(ctl::kBackSwatch, 100, H - 130, 30, 30);
  Tk().ResizeGadget(ctl::kFrontSwatch, 80, H - 150, 30, 30);
  Tk().ResizeGadget(ctl::kColourHistory, 2, H - 96, 128, 8);
}

}  // namespace

void FitMainWindowLayout() {
  const int W = Tk().WindowInnerWidth(win::kMain);
  const int H = Tk().WindowInnerHeight(win::kMain) + Tk().MenuBarHeight(win::kMain);
  if (W <= 0 || H <= 0) return;
  const int height = std::max(H - kBelow, 0);
  const int right = FitSplitters(W, height);
  // The right panel's panels as wide as it is.
  if (right > 0) FitRightPanel(right, height);
  FitLeftPanel(W, height);
  OnWindowResized();  // the margin follows the window
  ApplyZoom();
  KeepCanvasInView();
}

}  // namespace colvaro
