#include "ui/undo_commands.h"

#include <algorithm>
#include <vector>

#include "app/global_state.h"
#include "document/canvas_show.h"
#include "document/history.h"
#include "document/layers.h"
#include "ui/command_menus.h"
#include "ui/layer_panel_view.h"
#include "ui/layout.h"

namespace colvaro {

namespace {

std::vector<ControlNumber> LayerRows() {
  std::vector<ControlNumber> rows;
  for (const Layer& layer : G().layers) rows.push_back(layer.rowControl);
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
  const int width = G().docWidth, height = G().docHeight;
  if (!step()) return;
  // A step that changed the document's size: the canvas takes the size back.
  if (G().docWidth != width || G().docHeight != height) FitCanvasToDocument();
  ShowHistoryMove(rows);
}

}  // namespace

void UndoCommand() { Move(UndoStep); }
void RedoCommand() { Move(RedoStep); }

}  // namespace colvaro
