/*
 * Flips a group entry between isolated and pass-through inside one history step, then tells
 * observers and redraws the canvas.
 */
#include "document/layer_pass_through.h"

#include "document/canvas.h"
#include "document/canvas_show.h"
#include "document/document_observer.h"
#include "document/history.h"
#include "document/workspace.h"

namespace colvaro {

bool IsPassThroughGroup(const Layer& entry) { return entry.kind == LayerKind::kGroup && entry.passThrough == 1; }

bool TogglePassThrough(std::size_t index) {
  Document& doc = CurrentDocument();
  if (index >= doc.layers.size() || doc.layers[index].kind != LayerKind::kGroup) return false;
  HistoryStep step;
  Layer& group = doc.layers[index];
  // Only 1 counts as on, as in IsPassThroughGroup, so another nonzero value turns to 1 here rather
  // than 0.
  group.passThrough = static_cast<std::int8_t>(group.passThrough == 1 ? 0 : 1);
  doc.modified = true;
  NotifyLayersChanged();
  MarkCanvasAll();
  RefreshCanvas();
  return true;
}

}  // namespace colvaro
