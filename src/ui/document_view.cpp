/*
 * Passes the document's change notices on to the window through one static observer, which
 * outlives every install and removal, so the registered pointer stays valid.
 */
#include "ui/document_view.h"

#include "document/document_observer.h"
#include "ui/layer_panel_view.h"
#include "ui/layout.h"
#include "ui/reference_window.h"

namespace colvaro {

namespace {

struct WindowDocumentView final : DocumentObserver {
  void LayersChanged() override { RefreshLayerPanel(); }
  void DocumentReplaced() override {
    FitCanvasToDocument();
    ShowDocumentReference();
  }
};

WindowDocumentView& View() {
  static WindowDocumentView view;
  return view;
}

}  // namespace

void InstallDocumentView() { SetDocumentObserver(&View()); }

void RemoveDocumentView() { SetDocumentObserver(nullptr); }

}  // namespace colvaro
