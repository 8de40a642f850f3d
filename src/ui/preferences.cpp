#include "ui/preferences.h"

#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "ui/dialog_loop.h"

namespace colvaro {

namespace {
constexpr ControlNumber kLanguageLabel = 1110;
constexpr ControlNumber kLanguageCombo = 1111;
}  // namespace

// The choice is only stored: WriteOptions keeps it at exit and the next start
// reads the new language. OK, Cancel and the close box all keep it.
void ShowPreferencesDialog() {
  BeginDialog();
  Tk().OpenWindow(win::kPreferences, 0, 0, 400, 300, LookUpText("dlg_prefTitle"),
                  kWindowTitleBar | kWindowSystemMenu | kWindowWindowCentered, win::kMain);
  Tk().TextGadget(kLanguageLabel, 20, 10, 80, 20, LookUpText("Lang"), 0);
  Tk().ComboBoxGadget(kLanguageCombo, 120, 10, 120, 20);
  Tk().AddComboItem(kLanguageCombo, "English");
  Tk().AddComboItem(kLanguageCombo, "Français");
  Tk().ButtonGadget(ctl::kDialogOk, 320, 20, 70, 25, LookUpText("Btn_ok"));
  Tk().ButtonGadget(ctl::kDialogCancel, 320, 50, 70, 25, LookUpText("Btn_cancel"));

  RunDialogLoop(win::kPreferences, [](const Event& e) {
    if (e.source == kLanguageCombo) {
      const int index = Tk().GetGadgetState(kLanguageCombo);
      if (index == 0) G().languageCode = "eng";
      if (index == 1) G().languageCode = "fr";
    }
    return DialogStep::kGoOn;
  });
}

}  // namespace colvaro
