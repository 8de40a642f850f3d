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

void NotifyLayersChanged();
void NotifyDocumentReplaced();

}  // namespace colvaro
