/*
 * Builds the New Document and brush animation windows and the texts of the About and version
 * boxes. Each dialog follows the same order: BeginDialog, window, controls, then RunDialogLoop,
 * which blocks until the window is closed and gives the main window back its focus and gadget
 * list. An early return between the first and last step would leave canvasGuard at kInDialog, a
 * state that a press on the canvas does not lift. Control numbers such as 1111 mean different
 * controls in the two dialogs, so a number is only meaningful together with the dialog that is
 * open.
 */
#include "ui/dialogs.h"

#include <cmath>
#include <string>

#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "platform/drawing.h"
#include "platform/image.h"
#include "platform/image_load.h"
#include "platform/toolkit.h"
#include "ui/dialog_loop.h"
#include "ui/new_document.h"

namespace colvaro {

namespace {

constexpr unsigned kDialogFlags = kWindowTitleBar | kWindowSystemMenu | kWindowWindowCentered;

void OpenDialogWindow(WindowNumber n, const std::string& title) {
  Tk().OpenWindow(n, 0, 0, 400, 300, title, kDialogFlags, win::kMain);
}

// Both dialogs keep their frames left of x = 310, which leaves this column free. RunDialogLoop
// tests these two numbers before it calls a dialog's own handler, so the handler never sees them.
void OkCancelButtons() {
  Tk().ButtonGadget(ctl::kDialogOk, 320, 20, 70, 25, LookUpText("dlg_ok"));
  Tk().ButtonGadget(ctl::kDialogCancel, 320, 50, 70, 25, LookUpText("dlg_cancel"));
}

// The 80 x 80 preview: grey, the background tile laid in 64-pixel steps, then
// the first frame blended over it by its alpha.
void ComposeAnimPreview() {
  if (!CreateImage(img::kAnimPreview, 80, 80, 32)) return;
  // The frame is brought to the preview's size first, so that drawing it at 0, 0 covers the whole
  // square.
  ResizeImage(img::kAnimFrame, 80, 80);
  Drawing d(*GetImage(img::kAnimPreview));
  // The grey stays visible as the ground when there is no background tile.
  d.Box(0, 0, 80, 80, RGB(125, 125, 125));
  if (const Image* tile = GetImage(img::kBackgroundTile)) {
    for (int i = 0; i <= 2; ++i) {
      for (int j = 0; j <= 2; ++j) d.DrawImage(*tile, 64 * i, 64 * j);
    }
  }
  if (const Image* frame = GetImage(img::kAnimFrame)) {
    d.SetMode(kModeAlphaBlend);
    d.DrawImage(*frame, 0, 0);
  }
}

}  // namespace

std::string NewDocumentSizeText(int width, int height) {
  // The product is taken in float because a large width x height x 3 could overflow an int. A kilo
  // is 1000 bytes here, not 1024: 640 x 480 gives 921600 bytes, 921.6, shown as 922; a 1 x 1 image
  // shows 1.
  const float bytes = static_cast<float>(width) * static_cast<float>(height) * 3.0f;
  const float kilo = std::ceil(bytes / 1000.0f);
  return std::to_string(static_cast<long long>(kilo)) + " " + LookUpText("dlg_kilo");
}

void ShowNewDocumentDialog() {
  BeginDialog();
  OpenDialogWindow(win::kNewDocument, LookUpText("dlg_newTitle"));
  Tk().TextGadget(1114, 10, 10, 50, 50, LookUpText("dlg_name"), 0);
  Tk().StringGadget(1125, 40, 10, 200, 20, "", 0);
  Tk().FrameGadget(1110, 10, 30, 300, 130, LookUpText("dlg_image"));
  Tk().TextGadget(1111, 0, 60, 80, 20, LookUpText("dlg_width") + " ", kTextRight);
  Tk().StringGadget(1116, 100, 60, 55, 20, "640", kStringNumeric);
  Tk().TextGadget(1112, 0, 80, 80, 20, LookUpText("dlg_height") + " ", kTextRight);
  Tk().StringGadget(1117, 100, 80, 55, 20, "480", kStringNumeric);
  Tk().TextGadget(1113, 0, 100, 80, 20, LookUpText("dlg_resolution") + " ", kTextRight);
  Tk().StringGadget(1118, 100, 100, 55, 20, "72", kStringNumeric);
  Tk().TextGadget(1115, 0, 120, 80, 20, LookUpText("dlg_size") + " ", kTextRight);
  // The starting text is worked out from the same 640 and 480 as the two fields above; change them
  // together.
  Tk().TextGadget(1119, 105, 120, 100, 20, NewDocumentSizeText(640, 480), 0);
  Tk().TextGadget(1126, 0, 140, 80, 20, LookUpText("dlg_mode") + " ", kTextRight);
  Tk().FrameGadget(1120, 10, 180, 300, 110, LookUpText("dlg_fill"));
  Tk().OptionGadget(1121, 20, 200, 150, 20, LookUpText("dlg_white"));
  Tk().OptionGadget(1127, 20, 220, 150, 20, LookUpText("dlg_bgColor"));
  Tk().OptionGadget(1123, 20, 240, 150, 20, LookUpText("dlg_fgColor"));
  Tk().OptionGadget(1124, 20, 260, 150, 20, LookUpText("dlg_transparent"));
  OkCancelButtons();
  // The handler always goes on, so only Ok, Cancel or a close request ends this loop through its
  // events. Ok asks AcceptNewDocument first, and a false from it keeps the window up with what was
  // typed.
  RunDialogLoop(
      win::kNewDocument,
      [](const Event& e) {
        OnNewDocumentControl(e);
        return DialogStep::kGoOn;
      },
      AcceptNewDocument);
}

void ShowBrushAnimDialog() {
  GlobalState& g = G();
  BeginDialog();
  // Each opening sets the shared folder back to this one; the frame's path and the folder field
  // below both read it.
  g.brushListDirectory = "brush\\brushAnim1\\";
  LoadImageFile(img::kAnimFrame, g.brushListDirectory + "1" + ".png");
  // Must come before the window's controls are made, since the ImageGadget is handed the finished
  // preview.
  ComposeAnimPreview();
  OpenDialogWindow(win::kBrushAnim, LookUpText("dlg_animTitle"));
  Tk().ImageGadget(1111, 10, 10, 80, 80, GetImage(img::kAnimPreview), 0);
  Tk().TextGadget(1112, 100, 10, 50, 20, LookUpText("dlg_name"), 0);
  Tk().StringGadget(1113, 130, 7, 150, 20, "", 0);
  Tk().TextGadget(1115, 100, 35, 40, 20, LookUpText("dlg_folder") + " ", 0);
  Tk().StringGadget(1116, 160, 35, 120, 20, g.brushListDirectory, 0);
  Tk().ButtonImageGadget(1118, 280, 35, 20, 20, GetImage(img::kButtonNewLayer));
  Tk().CheckBoxGadget(1114, 100, 55, 80, 20, LookUpText("dlg_animPreview"));
  Tk().CheckBoxGadget(1117, 100, 75, 110, 20, LookUpText("dlg_randomPlay"));
  Tk().FrameGadget(1110, 10, 110, 300, 130, LookUpText("dlg_properties"));
  Tk().TextGadget(1119, 0, 130, 100, 20, LookUpText("dlg_frames") + " ", kTextRight);
  Tk().SpinGadget(1120, 130, 130, 55, 20, 1, 100, kSpinNumeric);
  Tk().SetGadgetState(1120, g.animFrameCount);
  Tk().TextGadget(1121, 0, 155, 100, 20, LookUpText("dlg_speed") + " ", kTextRight);
  Tk().SpinGadget(1122, 130, 155, 55, 20, 1, 100, kSpinNumeric);
  Tk().SetGadgetState(1122, g.animSpeed);
  OkCancelButtons();
  // With no accept check, Ok closes the window at once.
  RunDialogLoop(win::kBrushAnim);
}

// A double "\r" leaves an empty line between paragraphs, a single one only starts a new line; the
// version goes into about_3 as its argument.
std::string AboutText() {
  return LookUpText("about_1") + "\r\r" + LookUpText("about_2") + "\r\r" +
         LookUpText("about_3", {std::string(G().versionText.c_str())}) + "\r\r" + LookUpText("about_thanks") + "\r" +
         LookUpText("about_t1") + "\r" + LookUpText("about_t2") + "\r" + LookUpText("about_t3");
}

// A message box needs no BeginDialog or RunDialogLoop: one toolkit call shows it, and canvasGuard
// and dialogOpen are not touched here.
void ShowAboutBox() { Tk().MessageRequester(LookUpText("about_title"), AboutText(), MessageIcon::kNone); }

// The program looks for no newer version: the box says which one this is.
void ShowVersionBox() {
  Tk().MessageRequester(LookUpText("ver_title"), LookUpText("VersionNoUpdateCheck", {G().versionText.c_str()}),
                        MessageIcon::kNone);
}

}  // namespace colvaro
