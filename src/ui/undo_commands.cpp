#include "ui/undo_commands.h"

#include <algorithm>
#include <vector>

#include "app/global_state.h"
#include "document/canvas_show.h"
#include "document/history.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "ui/command_menus.h"
#include "ui/layer_panel_view.h"
#include "ui/layout.h"

namespace colvaro {

namespace {

std::vector<ControlNumber> LayerRows() {
  std::vector<ControlNumber> rows;
  for (std::size_t i = 0; i < CurrentDocument().layers.size(); ++i) rows.push_back(LayerRowControl(i));
  return rows;
}

// The rows of layers the step took away go; the panel and the canvas show the stack as it is now.
void ShowHistoryMove(const std::vector<ControlNumber>& rowsBefore) {
  const std::vector<ControlNumber> rows = LayerRows();
  for (ControlNumber row : rowsBefore) {
    if (std::ranges::find(rows, row) == rows.end()) Tk().FreeGadget(row);
  }
  RefreshLayerPanel();
  RefreshCanvas();
  RefreshCommandStates();
}

void Move(bool (*step)()) {
  const std::vector<ControlNumber> rows = LayerRows();
  const int width = CurrentDocument().width, height = CurrentDocument().height;
  if (!step()) return;
  // A step that changed the document's size: the canvas takes the size back.
  if (CurrentDocument().width != width || CurrentDocument().height != height) FitCanvasToDocument();
  ShowHistoryMove(rows);
}

}  // namespace

void UndoCommand() { Move(UndoStep); }
void RedoCommand() { Move(RedoStep); }

}  // namespace colvaro
