/*
 * Holds the one installed observer, not owned, and passes both notices on to it; with none
 * installed a notice does nothing.
 */
#include "document/document_observer.h"

namespace colvaro {

namespace {

DocumentObserver*& Installed() {
  static DocumentObserver* observer = nullptr;
  return observer;
}

}  // namespace

void SetDocumentObserver(DocumentObserver* observer) { Installed() = observer; }

void NotifyLayersChanged() {
  if (DocumentObserver* observer = Installed()) observer->LayersChanged();
}

void NotifyDocumentReplaced() {
  if (DocumentObserver* observer = Installed()) observer->DocumentReplaced();
}

}  // namespace colvaro
