// What shows the document is told when the document changed in a way it
// must follow: the layer stack (the layer panel's rows) and the document's
// size (the canvas). The document never draws a gadget itself; the ui
// installs its observer at start-up.
#pragma once

namespace colvaro {

struct DocumentObserver {
  virtual ~DocumentObserver() = default;
  // The stack, a layer's marks (eye, lock, name, opacity) or the active layer changed.
  virtual void LayersChanged() = 0;
  // Another document, or the same one at another size, replaced the last one.
  virtual void DocumentReplaced() = 0;
};

// The observer told from now on; nullptr: nobody (the default).
void SetDocumentObserver(DocumentObserver* observer);

// Brings the active layer's flags (activeLayerVisible, activeLayerLocked) up
// to date with its record, then tells the observer. Without an active layer
// the flags stay as they are.
void NotifyLayersChanged();
void NotifyDocumentReplaced();

// The flags alone.
void NoteActiveLayerFlags();

}  // namespace colvaro
