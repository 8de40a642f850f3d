/*
 * Keeps one undo step open from BeginStrokeStep to EndStrokeStep and records the changed tiles
 * through an observer meanwhile.
 */
#include "ui/stroke_history.h"

#include "document/history.h"
#include "document/workspace.h"
#include "paint/stroke.h"
#include "ui/stroke_input.h"

namespace colvaro {

namespace {

class TileRecorder : public LayerObserver {
 public:
  void BeforeChange(LayerId layer, const Rect& r) override { BeforeLayerChange(CurrentDocument(), layer, r); }
};

bool& StrokeStepOpen() {
  static bool open = false;
  return open;
}

}  // namespace

void BeginStrokeStep() {
  // Static, because the stroke input keeps the pointer after this function returns.
  static TileRecorder recorder;
  EndStrokeStep();  // a release the window never delivered
  SetStrokeObserver(&recorder);
  BeginStep();
  StrokeStepOpen() = true;
}

void EndStrokeStep() {
  // A second call in a row does nothing.
  if (!StrokeStepOpen()) return;
  StrokeStepOpen() = false;
  CommitStep();
}

}  // namespace colvaro
