/*
 * Builds the main window's gadgets from the settings in G() and fits the canvas to the current
 * document. BuildMainWindow makes the bars, then the left panel and the canvas area, joins those
 * two with a splitter, and joins that splitter with the right panel in a second one. Containers,
 * panels and scroll areas open a gadget list that takes whatever is made next, so the order of
 * creation and the matching CloseGadgetList calls decide what lies inside what.
 * FitCanvasToDocument later reuses the canvas step for a document of another size.
 */
#include "ui/layout.h"

#include <cmath>
#include <string>

#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "document/canvas.h"
#include "document/workspace.h"
#include "platform/random.h"
#include "platform/toolkit.h"
#include "ui/canvas_view.h"
#include "ui/command_menus.h"
#include "ui/layout_fit.h"
#include "ui/panel_numbers.h"
#include "ui/panels.h"
#include "ui/readouts.h"
#include "ui/settings_tabs.h"
#include "ui/tools/tool_controller.h"
#include "ui/view_control.h"
#include "ui/view_zoom.h"

namespace colvaro {

namespace {

std::string T(const char* key) { return LookUpText(key); }
std::string U(unsigned v) { return std::to_string(v); }
// The main window's inner height as the layout counts it: the client area
// plus the menu bar.
int LayoutHeight() { return Tk().WindowInnerHeight(win::kMain) + Tk().MenuBarHeight(win::kMain); }

void Slider(ControlNumber n, int y, int maximum, int position) {
  Tk().TrackBarGadget(n, 50, y, 100, 20, 0, maximum);
  Tk().SetGadgetState(n, position);
}

void Label(ControlNumber n, int x, int y, int w, const std::string& text) { Tk().TextGadget(n, x, y, w, 20, text, 0); }

void CheckBox(ControlNumber n, int y, const char* key, bool checked) {
  Tk().CheckBoxGadget(n, 8, y, 200, 20, T(key));
  Tk().SetGadgetState(n, checked ? 1 : 0);
}

void BuildToolSettings() {
  const GlobalState& g = G();
  // Label and slider take their value from the same setting, so they agree from the start. The
  // rows lie 20 pixels apart; a new one has to push those below it down.
  Label(ctl::kSizeLabel, 2, 20, 50, "Size(" + U(g.brushSize) + ")");
  Slider(ctl::kSizeSlider, 20, 1000, g.brushSize);
  Slider(ctl::kOpacitySlider, 40, 255, g.brushAlpha);
  Label(ctl::kOpacityLabel, 2, 40, 50, "Opac(" + U(g.brushAlpha) + ")");
  Label(ctl::kScatterLabel, 2, 60, 50, "Diff(" + U(g.brushScatter) + ")");
  Slider(ctl::kScatterSlider, 60, 100, g.brushScatter);
  Label(ctl::kRotationLabel, 2, 80, 50, "Rot(" + U(g.brushRotation) + ")");
  Slider(ctl::kRotationSlider, 80, 360, g.brushRotation);
  Label(ctl::kMixLabel, 2, 100, 50, "Mix(" + std::to_string(g.mixRate) + ")");
  Slider(ctl::kMixSlider, 100, 100, g.mixRate);
  Label(ctl::kRandomLabel, 8, 120, 100, T("Ed_rand"));
  // The setting is the reverse of the box: fixedSize 0 means the size varies, so the box is
  // ticked.
  CheckBox(ctl::kRandomSizeBox, 140, "Ed_r_siz", g.fixedSize == 0);
  CheckBox(ctl::kRandomRotationBox, 160, "Ed_r_rot", g.randomRotation != 0);
  CheckBox(ctl::kRandomScatterBox, 180, "Ed_r_dif", false);
  CheckBox(ctl::kRandomColorBox, 200, "Ed_r_col", false);
  CheckBox(ctl::kRandomOpacityBox, 220, "Ed_r_tra", false);
  // The mix box shows the setting it toggles.
  CheckBox(ctl::kMixBox, 240, "Ed_r_mix", g.mixEnabled != 0);
}

void BuildLeftPanel(int W, int H) {
  // When the container cannot be made no list has been opened, so the early return must not pass a
  // CloseGadgetList.
  if (!Tk().ContainerGadget(ctl::kLeftContainer, 0, 30, 130, H - 132, kBorderNone)) {
    Tk().MessageRequester(T("box_error"), T("box_panels"), MessageIcon::kError);
    return;
  }
  Tk().PanelGadget(ctl::kToolPanel, 0, 0, W - 600, H - 162);
  Tk().AddPanelTab(ctl::kToolPanel, T("tab_gen"));
  BuildToolSettings();
  Tk().AddPanelTab(ctl::kToolPanel, T("tab_dyn"));
  BuildDynamicsTab();
  Tk().AddPanelTab(ctl::kToolPanel, T("tab_col"));
  BuildColourTab();
  // Ends the panel's list but not the container's: the pictures that follow belong to the
  // container and stay in view whichever tab is open. They begin at H - 150, 12 pixels below the
  // panel's end at H - 162.
  Tk().CloseGadgetList();
  Tk().ImageGadget(ctl::kBrushPreview, 10, H - 150, 50, 50, GetImage(img::kBrushPreview), kBorderSunken);
  Tk().ImageGadget(ctl::kBackSwatch, 100, H - 130, 30, 30, GetImage(img::kBackSwatch), kBorderSunken);
  // Overlaps the back swatch by a 10 x 10 corner: this one spans 80 to 110 across and H - 150 to H
  // - 120 down, the back one 100 to 130 and H - 130 to H - 100.
  Tk().ImageGadget(ctl::kFrontSwatch, 80, H - 150, 30, 30, GetImage(img::kFrontSwatch), kBorderSunken);
  Tk().ImageGadget(ctl::kColourHistory, 2, H - 96, 128, 8, GetImage(img::kColourHistory), 0);
  Tk().CloseGadgetList();
}

void ShowDocumentSize() {
  Tk().StatusBarText(
      2,
      T("SizeDoc") + " : " + std::to_string(CurrentDocument().width) + " / " + std::to_string(CurrentDocument().height),
      StatusAppearance::kRaised);
}

void PlaceCanvas(const CanvasView& view) {
  // Needs the canvas area's gadget list to be open, as both callers see to; otherwise the canvas
  // would land in another container and not scroll with the area.
  Tk().CanvasGadget(ctl::kCanvas, view.Origin(), view.Origin(), view.CanvasWidth(CurrentDocument().width),
                    view.CanvasHeight(CurrentDocument().height), &CanvasSurface(), kCanvasKeyboard | kCanvasClipMouse);
  ShowZoomOnCanvas();
}

void BuildCanvasArea(int W, int H) {
  GlobalState& g = G();
  const CanvasView view = ProgramView();
  // The area gets the width left between the two side panels. Its inner size comes from the view
  // and the document, not from the window.
  Tk().ScrollAreaGadget(ctl::kCanvasArea, g.leftPanelWidth, g.canvasTop, W - g.leftPanelWidth - g.rightPanelWidth,
                        H - 76, view.InnerWidth(CurrentDocument().width), view.InnerHeight(CurrentDocument().height),
                        30, kBorderSunken | kScrollCanvas);
  PlaceCanvas(view);
  Tk().CloseGadgetList();
  Tk().SetGadgetBackColor(ctl::kCanvasArea, RGB(128, 128, 128));
}

// Both gadgets must exist before they are joined. The position is counted from the left edge, and
// the two minimums limit how far the bar can be dragged either way.
void Splitter(ControlNumber n, int x, int y, int w, int h, ControlNumber first, ControlNumber second, int position,
              int firstMinimum, int secondMinimum) {
  Tk().SplitterGadget(n, x, y, w, h, first, second, kSplitterVertical | kSplitterFirstFixed | kSplitterSeparator);
  Tk().SetGadgetAttribute(n, Attribute::kSplitterSeparatorSize, 4);
  Tk().SetGadgetAttribute(n, Attribute::kSplitterPosition, position);
  Tk().SetGadgetAttribute(n, Attribute::kSplitterFirstMinimum, firstMinimum);
  Tk().SetGadgetAttribute(n, Attribute::kSplitterSecondMinimum, secondMinimum);
}

void BuildInfoPanel() {
  const GlobalState& g = G();
  // The three panels of the right column are stacked by fixed numbers: this one takes 0 to 120,
  // the brush panel 120 to 300 and the layer panel 300 to H - 30. Changing one height means moving
  // the panels below it.
  Tk().PanelGadget(ctl::kInfoPanel, 0, 0, 200, 120);
  Tk().AddPanelTab(ctl::kInfoPanel, T("Infos"));
  Tk().TextGadget(ctl::kCoordsLabel, 5, 10, 120, 15,
                  "Coords: " + std::to_string(g.mouseX) + "," + std::to_string(g.mouseY), 0);
  Tk().TextGadget(
      ctl::kSampledLabel, 5, 30, 160, 15,
      " R : " + U(g.brush.sampledRed) + " / G : " + U(g.brush.sampledGreen) + " / B : " + U(g.brush.sampledBlue), 0);
  Tk().TextGadget(ctl::kPickedLabel, 5, 50, 160, 15, PickedColorText(), 0);
  Tk().AddPanelTab(ctl::kInfoPanel, T("Options"));
  BuildOptionsTab();
  Tk().AddPanelTab(ctl::kInfoPanel, T("Swatch"));
  Tk().ScrollAreaGadget(ctl::kSwatchArea, 5, 5, 165, 85, 140, 140, 10, kBorderFlat);
  Tk().ImageGadget(ctl::kSwatchGrid, 0, 0, 140, 140, GetImage(img::kGrid), 0);
  // The first call closes the swatch area, the second the panel. With one missing, the brush panel
  // would be built inside this one.
  Tk().CloseGadgetList();
  Tk().CloseGadgetList();
}

void BuildBrushPanel() {
  Tk().PanelGadget(ctl::kBrushPanel, 0, 120, 200, 180);
  Tk().AddPanelTab(ctl::kBrushPanel, T("Brush"));
  Tk().ScrollAreaGadget(ctl::kBrushArea, 5, 5, 165, 145, 130, 200, 10, kBorderSunken);
  Tk().CloseGadgetList();
  Tk().AddPanelTab(ctl::kBrushPanel, T("Preset"));
  Tk().ScrollAreaGadget(ctl::kPresetArea, 5, 5, 165, 145, 130, 200, 10, kBorderSunken);
  Tk().CloseGadgetList();
  Tk().AddPanelTab(ctl::kBrushPanel, T("Roughboard"));
  Tk().ScrollAreaGadget(ctl::kRoughboardArea, 5, 5, 165, 145, ImageWidth(img::kRoughboard),
                        ImageHeight(img::kRoughboard), 10, kBorderSunken);
  Tk().ImageGadget(ctl::kRoughboard, 2, 2, 140, 180, GetImage(img::kRoughboard), 0);
  Tk().CloseGadgetList();
  Tk().CloseGadgetList();
}

// Buttons sit at H - 425, 3 pixels below the layer list, which ends at 82 + H - 510 = H - 428. For
// H = 900 the list ends at 472 and the buttons begin at 475. Change the two offsets together.
void LayerButton(ControlNumber n, int x, int H, ImageNumber image, const char* tooltipKey) {
  Tk().ButtonImageGadget(n, x, H - 425, 20, 20, GetImage(image));
  Tk().GadgetToolTip(n, T(tooltipKey));
}

void BuildLayerPanel(int H) {
  Tk().PanelGadget(ctl::kLayerPanel, 0, 300, 200, H - 330);
  Tk().AddPanelTab(ctl::kLayerPanel, T("Layers"));
  Tk().TextGadget(ctl::kLayerOpacityLabel, 5, 42, 46, 20, T("P_l_opac"), kTextCenter | kTextVCenter);
  Tk().TrackBarGadget(ctl::kLayerOpacitySlider, 52, 45, 115, 16, 0, 100);
  // The track bar runs in whole percent and starts at 100, the same as the text of the field made
  // next.
  Tk().SetGadgetState(ctl::kLayerOpacitySlider, 100);
  Tk().StringGadget(ctl::kLayerOpacityField, 124, 18, 26, 20, "100", kStringNumeric | kBorderSunken);
  Tk().GadgetToolTip(ctl::kLayerOpacityField, T("tip_opacity"));
  Tk().TextGadget(ctl::kBlendLabel, 5, 17, 90, 20, "Normal", kTextVCenter | kBorderSunken);
  Tk().GadgetToolTip(ctl::kBlendLabel, T("tip_blend"));
  Tk().ButtonImageGadget(ctl::kBlendButton, 95, 16, 15, 20, nullptr);
  Tk().CheckBoxGadget(ctl::kPreserveTransparency, 5, 62, 150, 15, T("P_l_preservTra"));
  Tk().ButtonImageGadget(ctl::kLayerSmallButton, 153, 18, 10, 20, nullptr);
  Tk().ScrollAreaGadget(ctl::kLayerList, 5, 82, 165, H - 510, 146, 632, 10, kBorderFlat);
  Tk().CloseGadgetList();
  // The layer list is closed by now, so the buttons belong to the tab itself and stay put while
  // the rows scroll.
  LayerButton(ctl::kDeleteLayerButton, 120, H, img::kButtonDeleteLayer, "Suplayer");
  LayerButton(ctl::kNewLayerButton, 100, H, img::kButtonNewLayer, "Newlayer");
  LayerButton(ctl::kMaskButton, 80, H, img::kButtonMask, "Masklayer");
  LayerButton(ctl::kAdjustButton, 60, H, img::kButtonAdjust, "Reglayer");
  Tk().AddPanelTab(ctl::kLayerPanel, T("tab_channels"));
  Tk().ScrollAreaGadget(ctl::kChannelsArea, 5, 5, 150, 290, 130, 600, 10, kBorderFlat);
  Tk().CloseGadgetList();
  Tk().CloseGadgetList();
}

void BuildRightPanel(int H) {
  // Made with no size of its own: BuildMainWindow hands it to the right splitter, whose position
  // determines its width.
  if (!Tk().ContainerGadget(ctl::kRightContainer, 0, 0, 0, 0, kBorderFlat)) return;
  BuildInfoPanel();
  BuildBrushPanel();
  BuildLayerPanel(H);
  Tk().CloseGadgetList();
}

void BuildStatusBar() {
  if (!Tk().CreateStatusBar(win::kMain)) return;
  // Order matters here: the texts are set by field number, 1 for the zoom and 2 for the document
  // size, so a field inserted before them would shift both.
  Tk().AddStatusBarField(120);
  Tk().AddStatusBarField(110);
  Tk().AddStatusBarField(250);
  Tk().AddStatusBarField(-1);
  Tk().AddStatusBarField(130);  // the tool in use
  Tk().AddStatusBarField(130);  // the view's turn and mirror, when it has them
  Tk().StatusBarText(1, ZoomText(), StatusAppearance::kCenter);
  ShowDocumentSize();
  tools::StartTools();
}

}  // namespace

void OnWindowResized() {
  GlobalState& g = G();
  const int W = Tk().WindowInnerWidth(win::kMain);
  const int H = Tk().WindowInnerHeight(win::kMain);
  // Just stores the margin; no gadget is moved or resized here. The height is the client area
  // alone, without the menu bar that LayoutHeight adds.
  g.canvasMargin = static_cast<std::uint16_t>(FitCanvasMargin(W, H, CurrentDocument().width, CurrentDocument().height));
}

void FitCanvasToDocument() {
  // Before the window is built there is no canvas area, and the call does nothing.
  if (!Tk().IsGadget(ctl::kCanvasArea)) return;
  OnWindowResized();
  // Taken after OnWindowResized, which has just worked out the margin for the current document's
  // size.
  const CanvasView view = ProgramView();
  Tk().SetGadgetAttribute(ctl::kCanvasArea, Attribute::kInnerWidth, view.InnerWidth(CurrentDocument().width));
  Tk().SetGadgetAttribute(ctl::kCanvasArea, Attribute::kInnerHeight, view.InnerHeight(CurrentDocument().height));
  // The list is reopened so that the canvas is placed inside the area again, and closed afterwards
  // so that later gadgets do not end up there.
  Tk().OpenGadgetList(ctl::kCanvasArea);
  PlaceCanvas(view);
  Tk().CloseGadgetList();
  // The new document is seen from where a start shows it: the top-left corner.
  Tk().SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollX, 0);
  Tk().SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollY, 0);
  Tk().SetActiveGadget(ctl::kCanvas);
  ShowDocumentSize();
}

void BuildMainWindow() {
  GlobalState& g = G();
  OnWindowResized();
  BuildMenuBar();
  BuildToolBar();
  // Measured once the menu bar exists, because LayoutHeight adds that bar's height.
  const int W = Tk().WindowInnerWidth(win::kMain);
  const int H = LayoutHeight();
  Tk().UseGadgetList(win::kMain);
  BuildLeftPanel(W, H);
  BuildCanvasArea(W, H);
  Splitter(ctl::kLeftSplitter, 0, 0, W - g.leftPanelWidth, H - 72, ctl::kLeftContainer, ctl::kCanvasArea,
           g.leftPanelWidth, 80, 300);
  Tk().SetActiveGadget(ctl::kCanvas);
  BuildRightPanel(H);
  // The left splitter is itself the first part of this one, so it has to be made earlier. With W =
  // 1280 and a right panel of 200 the bar stands at 1080, leaving 200 pixels, the bar included, on
  // the right.
  Splitter(ctl::kRightSplitter, 0, 30, W, H - 72, ctl::kLeftSplitter, ctl::kRightContainer, W - g.rightPanelWidth, 600,
           50);
  BuildStatusBar();
  BuildPanelContents();
  FitMainWindowLayout();
  BuildBlendPopup();
  BindCommandKeys();
  RefreshCommandStates(true);
}

}  // namespace colvaro
