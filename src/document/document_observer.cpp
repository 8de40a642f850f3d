/*
 * Holds the one installed observer and passes document events on to it; without one, nothing is
 * called.
 */
#include "document/document_observer.h"

#include "app/global_state.h"
#include "document/layers.h"

namespace colvaro {

namespace {

DocumentObserver*& Installed() {
  static DocumentObserver* observer = nullptr;
  return observer;
}

}  // namespace

void SetDocumentObserver(DocumentObserver* observer) { Installed() = observer; }

void NoteActiveLayerFlags() {
  const Layer* layer = ActiveLayer();
  // With no active layer the flags keep their last values.
  if (layer == nullptr) return;
  GlobalState& g = G();
  g.activeLayerVisible = layer->visible == 1 ? 1 : 0;
  g.activeLayerLocked = layer->locked == 1 ? 1 : 0;
}

void NotifyLayersChanged() {
  // Done first, so the observer finds the flags current, and done even when none is installed.
  NoteActiveLayerFlags();
  if (DocumentObserver* observer = Installed()) observer->LayersChanged();
}

void NotifyDocumentReplaced() {
  if (DocumentObserver* observer = Installed()) observer->DocumentReplaced();
}

}  // namespace colvaro
