/*
 * Runs the two dialogs that change the document's size. Each opens its window, builds the shared
 * fields, and lets RunDialogLoop report events to a lambda that copies the fields into local
 * variables. After OK the numbers go through SizeOk, an unchanged size ends there without an edit,
 * and a successful resize is followed by ShowNewDocumentSize. The values stay 64 bits wide until
 * SizeOk has passed them, so the casts to int cannot cut a number.
 */
#include "ui/size_dialogs.h"

#include <cmath>
#include <string>

#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "document/canvas_show.h"
#include "document/document_size.h"
#include "document/workspace.h"
#include "io/limit_messages.h"
#include "platform/text.h"
#include "platform/toolkit.h"
#include "ui/dialog_loop.h"
#include "ui/layout.h"

namespace colvaro {

namespace {

constexpr unsigned kDialogFlags = kWindowTitleBar | kWindowSystemMenu | kWindowWindowCentered;
constexpr ControlNumber kWidthField = 1111;
constexpr ControlNumber kHeightField = 1113;
constexpr ControlNumber kKeepRatioBox = 1114;
constexpr ControlNumber kFirstAnchor = 1120;  // 1120 .. 1128, row by row from the top left

// The two size fields with their captions, showing the document's size.
void SizeFields() {
  Tk().TextGadget(1110, 0, 20, 80, 20, LookUpText("dlg_width") + " ", kTextRight | kTextVCenter);
  Tk().StringGadget(kWidthField, 90, 20, 60, 20, std::to_string(CurrentDocument().width), kStringNumeric);
  Tk().TextGadget(1112, 0, 50, 80, 20, LookUpText("dlg_height") + " ", kTextRight | kTextVCenter);
  Tk().StringGadget(kHeightField, 90, 50, 60, 20, std::to_string(CurrentDocument().height), kStringNumeric);
  Tk().TextGadget(1115, 155, 20, 40, 20, LookUpText("dlg_px"), kTextVCenter);
  Tk().TextGadget(1116, 155, 50, 40, 20, LookUpText("dlg_px"), kTextVCenter);
}

void OkCancel() {
  Tk().ButtonGadget(ctl::kDialogOk, 320, 20, 70, 25, LookUpText("dlg_ok"));
  Tk().ButtonGadget(ctl::kDialogCancel, 320, 50, 70, 25, LookUpText("dlg_cancel"));
}

std::int64_t FieldValue(ControlNumber n) { return ParseNumber(Tk().GetGadgetText(n)); }

// The sides within 1..8192, and every layer at the new size within the
// document's limits and the free memory; otherwise an "Erreur" box says why.
bool SizeOk(std::int64_t w, std::int64_t h) {
  // Goes first because the check below casts to int: a typed 5000000000 is refused here, before
  // the cast could change it.
  if (w < kMinDocumentSide || w > kMaxDocumentSide || h < kMinDocumentSide || h > kMaxDocumentSide) {
    Tk().MessageRequester(LookUpText("box_error"), LookUpText("box_sizeRange"), MessageIcon::kError);
    return false;
  }
  const LimitCheck fit = CheckNewSize(static_cast<int>(w), static_cast<int>(h));
  if (fit.Fits()) return true;
  Tk().MessageRequester(LookUpText("box_error"), LimitText(fit), MessageIcon::kError);
  return false;
}

void SizeChangeFailed() {
  Tk().MessageRequester(LookUpText("box_error"), LookUpText("box_resizeFailed"), MessageIcon::kError);
}

// The other side for one side typed with the ratio kept: round(side * other / this), at least 1.
std::string Proportional(std::int64_t side, int from, int to) {
  // For an image of 1920 by 1080, a width of 1000 gives 562.5 + 0.5, so a height of 563; a width
  // of 0 gives 1 rather than 0.
  const double v = std::floor(static_cast<double>(side) * to / from + 0.5);
  return std::to_string(static_cast<long long>(std::max(1.0, v)));
}

}  // namespace

void ShowNewDocumentSize() {
  // The canvas takes its new size before it is composed again.
  FitCanvasToDocument();
  RefreshCanvas();
}

void ShowImageSizeDialog(int command) {
  GlobalState& g = G();
  const int oldW = CurrentDocument().width, oldH = CurrentDocument().height;
  g.dialogOpen = 1;
  BeginDialog();
  // The command's number serves as the window's number too, and RunDialogLoop is given the same
  // one.
  Tk().OpenWindow(command, 0, 0, 400, 160, LookUpText(command == 83 ? "ResizeImage" : "ImageSize"), kDialogFlags,
                  win::kMain);
  SizeFields();
  Tk().CheckBoxGadget(kKeepRatioBox, 20, 85, 250, 20, LookUpText("dlg_keepRatio"));
  Tk().SetGadgetState(kKeepRatioBox, 1);
  OkCancel();
  // The fields are read as they change: the window is gone when the loop ends.
  std::int64_t w = oldW, h = oldH;
  const bool ok = RunDialogLoop(command, [&](const Event& e) {
    if (e.source != kWidthField && e.source != kHeightField) return DialogStep::kGoOn;
    // Worked out from the size at opening, not from the other field's text, so rounding does not
    // build up while digits are typed and the ratio stays the original one.
    if (Tk().GetGadgetState(kKeepRatioBox) != 0) {
      if (e.source == kWidthField) Tk().SetGadgetText(kHeightField, Proportional(FieldValue(kWidthField), oldW, oldH));
      if (e.source == kHeightField) Tk().SetGadgetText(kWidthField, Proportional(FieldValue(kHeightField), oldH, oldW));
    }
    // Both are read on either event, since the ratio may just have rewritten the field that did
    // not send it.
    w = FieldValue(kWidthField);
    h = FieldValue(kHeightField);
    return DialogStep::kGoOn;
  });
  if (!ok) return;
  if (!SizeOk(w, h)) return;
  if (w == oldW && h == oldH) return;
  if (!ResizeDocument(static_cast<int>(w), static_cast<int>(h))) {
    SizeChangeFailed();
    return;
  }
  ShowNewDocumentSize();
}

void ShowCanvasSizeDialog() {
  GlobalState& g = G();
  g.dialogOpen = 1;
  BeginDialog();
  Tk().OpenWindow(82, 0, 0, 400, 200, LookUpText("CanvasSize"), kDialogFlags, win::kMain);
  SizeFields();
  Tk().TextGadget(1117, 0, 95, 80, 20, LookUpText("dlg_anchor") + " ", kTextRight | kTextVCenter);
  // A three by three grid, 25 pixels apart: i = 5 is column 2, row 1, at x 140 and y 115.
  for (int i = 0; i < 9; ++i) Tk().OptionGadget(kFirstAnchor + i, 90 + 25 * (i % 3), 90 + 25 * (i / 3), 20, 20, "");
  int anchor = kAnchorCentre;
  Tk().SetGadgetState(kFirstAnchor + anchor, 1);
  OkCancel();
  std::int64_t w = CurrentDocument().width, h = CurrentDocument().height;
  const bool ok = RunDialogLoop(82, [&](const Event& e) {
    // The anchor is the button's offset from the first: 1120 is 0, the top left, and 1128 is 8.
    if (e.source >= kFirstAnchor && e.source < kFirstAnchor + 9) anchor = e.source - kFirstAnchor;
    // No ratio is kept here, so each field changes its own side alone.
    if (e.source == kWidthField) w = FieldValue(kWidthField);
    if (e.source == kHeightField) h = FieldValue(kHeightField);
    return DialogStep::kGoOn;
  });
  if (!ok) return;
  if (!SizeOk(w, h)) return;
  if (w == CurrentDocument().width && h == CurrentDocument().height) return;
  if (!ResizeCanvas(static_cast<int>(w), static_cast<int>(h), anchor)) {
    SizeChangeFailed();
    return;
  }
  ShowNewDocumentSize();
}

}  // namespace colvaro
