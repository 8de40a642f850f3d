/*
 * Connects the brush and colour panels to the main window: fills them once, then passes control
 * events, keys, pointer moves and commands to the panel concerned. Control events go to the
 * settings tabs first and are then matched by control number. A true result means the event
 * belongs here, even if its type starts nothing.
 */
#include "ui/panels.h"

#include "app/global_state.h"
#include "app/numbers.h"
#include "app/state_values.h"
#include "ui/brush_presets.h"
#include "ui/brush_tab.h"
#include "ui/panel_numbers.h"
#include "ui/preset_tab.h"
#include "ui/roughboard.h"
#include "ui/settings_tabs.h"
#include "ui/swatch_panel.h"

namespace colvaro {

void BuildPanelContents() {
  // Presets are read before BuildPresetTab, which lists them; the other way round the list would
  // start empty.
  LoadBrushPresets();
  LoadSwatchPalette();
  LoadUserRoughboard();
  BuildBrushThumbnails();
  BuildPresetTab();
  ShowSwatchGrid();
  ShowRecentColours();
  ShowSettingsTabs();
}

bool OnPanelControl(const Event& e) {
  if (OnSettingsTabControl(e)) return true;
  const ControlNumber n = e.source;
  if (n == ctl::kSwatchGrid) {
    if (e.type == kEventLeftClick) OnSwatchGridClick(G().pickState != pick::kOff);
    return true;
  }
  if (n == ctl::kColourHistory) {
    if (e.type == kEventLeftClick) OnRecentColoursClick();
    return true;
  }
  // The lower bound is excluded because brushes count from 1: brush 1 is control 2101 and brush
  // 400, the last, is 2500.
  if (n > ctl::kFirstBrushThumbnail && n <= ctl::kFirstBrushThumbnail + kMaxBrushThumbnails) {
    if (e.type == kEventLeftClick) OnBrushThumbnail(n);
    return true;
  }
  if (n == ctl::kPresetList) return e.type == kEventChange ? OnPresetControl(n) : true;
  // Relies on the five buttons having consecutive numbers, 2002 to 2006; a button numbered outside
  // that range would not be reached.
  if (n >= ctl::kPresetSave && n <= ctl::kPresetDown) return e.type == kEventLeftClick ? OnPresetControl(n) : true;
  return false;
}

void OnPanelKey(const Event& e) {
  if (e.kind == EventKind::kKeyDown && e.key == kVkDelete) ClearSwatchUnderPointer();
}

void OnPanelPointerMove() {
  FollowSwatchHover();
  OnRoughboardPointerMove();
}

bool RunPanelCommand(MenuItemNumber command) {
  switch (command) {
    case kCommandImportBrushPreset:
      ImportBrushPresetCommand();
      return true;
    case kCommandImportSwatch:
      ImportSwatchCommand();
      return true;
    case kCommandExportSwatch:
      ExportSwatchCommand();
      return true;
    case kCommandUndoRoughboard:
      UndoRoughboard();
      return true;
    case kCommandClearRoughboard:
      ClearRoughboard();
      return true;
    default:
      return false;
  }
}

}  // namespace colvaro
