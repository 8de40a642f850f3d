#include "ui/adjust_dialogs.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "app/state_values.h"
#include "document/layer_adjust.h"
#include "document/layers.h"
#include "platform/toolkit.h"
#include "ui/dialog_loop.h"

namespace colvaro {

namespace {

constexpr unsigned kDialogFlags = kWindowTitleBar | kWindowSystemMenu | kWindowWindowCentered;

// One setting: the key of its caption, its track bar and the text that shows its value,
// controls 1110 + 3i, 1111 + 3i, 1112 + 3i for the setting i.
struct Setting {
  const char* captionKey;
  int minimum, maximum;
  // Points into the caller's Adjustment, which must outlive the dialog; the Color balance ranges
  // re-aim it while the dialog runs.
  int* value;
  bool hundredths = false;  // shown as value / 100 with two decimals (the gamma)
};

// Three settings take the numbers 1110 to 1118. A seventh would reach 1130, the first range
// option.
constexpr ControlNumber kFirstSettingControl = 1110;
constexpr ControlNumber kRangeOption = 1130;  // 1130 .. 1132: the Color balance ranges

// The track bar is the middle number of its three: setting 1 has its caption at 1113, its track
// bar at 1114 and its value text at 1115.
ControlNumber SliderOf(std::size_t i) { return kFirstSettingControl + 3 * static_cast<int>(i) + 1; }

// With hundredths, 85 gives "0.85" and 1000 gives "10.00". The remainder must not be negative,
// which the gamma's minimum of 10 ensures.
std::string ValueText(const Setting& s) {
  if (!s.hundredths) return std::to_string(*s.value);
  char text[16];
  std::snprintf(text, sizeof text, "%d.%02d", *s.value / 100, *s.value % 100);
  return text;
}

void ShowValue(const std::vector<Setting>& settings, std::size_t i) {
  Tk().SetGadgetText(SliderOf(i) + 1, ValueText(settings[i]));
}

struct Dialog {
  WindowNumber window;
  const char* titleKey;
  AdjustmentKind kind;
};

// The dialog of an adjustment with settings: the target shows the adjustment
// while the dialog is open; "Ok" keeps it, "Annuler" and the close box give
// the target back as it was.
void RunDialog(const Dialog& d, AdjustmentTarget& preview, Adjustment& a, std::vector<Setting> settings) {
  GlobalState& g = G();
  g.dialogOpen = 1;
  BeginDialog();
  Tk().OpenWindow(d.window, 0, 0, 400, 300, LookUpText(d.titleKey), kDialogFlags, win::kMain);
  for (std::size_t i = 0; i < settings.size(); ++i) {
    const Setting& s = settings[i];
    const int y = 20 + 40 * static_cast<int>(i);
    Tk().TextGadget(SliderOf(i) - 1, 0, y, 95, 20, LookUpText(s.captionKey), kTextRight | kTextVCenter);
    Tk().TrackBarGadget(SliderOf(i), 100, y, 160, 20, s.minimum, s.maximum);
    Tk().SetGadgetState(SliderOf(i), *s.value);
    Tk().TextGadget(SliderOf(i) + 1, 265, y, 50, 20, ValueText(s), kTextVCenter);
  }
  int range = 1;  // Color balance: the midtones first
  const bool ranges = d.kind == AdjustmentKind::kColorBalance;
  if (ranges) {
    const char* names[] = {"adj_shadows", "adj_midtones", "adj_highlights"};
    for (int r = 0; r < 3; ++r) Tk().OptionGadget(kRangeOption + r, 20, 150 + 22 * r, 200, 20, LookUpText(names[r]));
    Tk().SetGadgetState(kRangeOption + range, 1);
  }
  Tk().ButtonGadget(ctl::kDialogOk, 320, 20, 70, 25, LookUpText("dlg_ok"));
  Tk().ButtonGadget(ctl::kDialogCancel, 320, 50, 70, 25, LookUpText("dlg_cancel"));
  preview.Show(a);
  Adjustment shown = a;

  const bool ok = RunDialogLoop(d.window, [&](const Event& e) {
    if (ranges && e.source >= kRangeOption && e.source < kRangeOption + 3) {
      // Another range: the track bars show its amounts.
      range = e.source - kRangeOption;
      for (std::size_t c = 0; c < 3; ++c) {
        settings[c].value = &a.balance[range][c];
        Tk().SetGadgetState(SliderOf(c), *settings[c].value);
        ShowValue(settings, c);
      }
      return DialogStep::kGoOn;
    }
    for (std::size_t i = 0; i < settings.size(); ++i) {
      if (e.source != SliderOf(i)) continue;
      *settings[i].value = Tk().GetGadgetState(SliderOf(i));
      ShowValue(settings, i);
    }
    if (d.kind == AdjustmentKind::kLevel && a.white <= a.black) {
      // The white point stays above the black one, and its track bar shows it.
      a.white = a.black + 1;
      Tk().SetGadgetState(SliderOf(1), a.white);
      ShowValue(settings, 1);
    }
    if (shown != a) {
      preview.Show(a);
      shown = a;
    }
    return DialogStep::kGoOn;
  });
  if (ok) {
    preview.Apply(a);
  } else {
    preview.Cancel();
  }
}

// The active layer's pixels as the target: LayerAdjustPreview.
class LayerPixelsTarget final : public AdjustmentTarget {
 public:
  bool Ready() const { return preview_.Ready(); }
  void Show(const Adjustment& a) override { preview_.Show(a); }
  void Apply(const Adjustment& a) override { preview_.Apply(a); }
  void Cancel() override { preview_.Cancel(); }

 private:
  LayerAdjustPreview preview_;
};

}  // namespace

void RunAdjustmentDialog(AdjustmentTarget& target, Adjustment a) {
  switch (a.kind) {
    case AdjustmentKind::kLevel:
      RunDialog(
          {182, "AdL_level", a.kind}, target, a,
          {{"adj_black", 0, 254, &a.black}, {"adj_white", 1, 255, &a.white}, {"adj_gamma", 10, 1000, &a.gamma, true}});
      break;
    case AdjustmentKind::kLightContrast:
      RunDialog({183, "AdL_light", a.kind}, target, a,
                {{"adj_light", -100, 100, &a.brightness}, {"adj_contrast", -100, 100, &a.contrast}});
      break;
    case AdjustmentKind::kSaturation:
      RunDialog({184, "AdL_satur", a.kind}, target, a, {{"adj_saturation", -100, 100, &a.saturation}});
      break;
    case AdjustmentKind::kColorBalance:
      RunDialog({185, "AdL_balcol", a.kind}, target, a,
                {{"adj_cyanRed", -100, 100, &a.balance[1][0]},
                 {"adj_magentaGreen", -100, 100, &a.balance[1][1]},
                 {"adj_yellowBlue", -100, 100, &a.balance[1][2]}});
      break;
    case AdjustmentKind::kBlur:
      RunDialog({186, "AdL_blur", a.kind}, target, a, {{"adj_radius", 0, kMaxBlurRadius, &a.radius}});
      break;
    case AdjustmentKind::kNegative:
      target.Apply(a);  // no settings, no dialog
      break;
    case AdjustmentKind::kPixelise:
      RunDialog({188, "AdL_pixeliz", a.kind}, target, a, {{"adj_block", 1, kMaxPixelBlock, &a.block}});
      break;
  }
}

Adjustment StartingAdjustment(AdjustmentKind kind) {
  Adjustment a;
  a.kind = kind;
  if (kind == AdjustmentKind::kBlur) a.radius = 5;
  if (kind == AdjustmentKind::kPixelise) a.block = 10;
  return a;
}

void ShowAdjustmentDialog(MenuItemNumber command) {
  if (!ActiveLayerAdjustable()) {
    // A group or an adjustment layer is not hidden or locked: it has nothing to adjust.
    const Layer* active = ActiveLayer();
    const bool noPixels = active != nullptr && active->pixels.pixels.empty();
    Tk().MessageRequester(LookUpText("box_layerError"), LookUpText(noPixels ? "lfx_noPixelsToAdjust" : "box_noAdjust"),
                          MessageIcon::kNone);
    G().canvasGuard = guard::kAfterControl;
    return;
  }
  if (command < 182 || command > 188) return;
  const Adjustment a = StartingAdjustment(static_cast<AdjustmentKind>(command - 182));
  if (a.kind == AdjustmentKind::kNegative) {
    AdjustActiveLayer(a);
    return;
  }
  LayerPixelsTarget target;
  if (target.Ready()) RunAdjustmentDialog(target, a);
}

}  // namespace colvaro
