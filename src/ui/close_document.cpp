#include "ui/close_document.h"

#include "app/global_state.h"
#include "app/language.h"
#include "app/state_values.h"
#include "document/canvas.h"
#include "document/workspace.h"
#include "io/recovery.h"
#include "platform/toolkit.h"
#include "ui/document_switch.h"
#include "ui/file_commands.h"
#include "ui/file_jobs.h"

namespace colvaro {

namespace {

// The window shows the document now current (its title and its canvas).
// The window shows the document now current, and forgets the closed one's view.
void ShowDocumentAfterClosing(DocumentSerial closed) {
  ForgetDocumentView(closed);
  ShowCurrentDocument();
}

}  // namespace

void CloseCurrentDocument() {
  WaitForSave();    // a save of it ends first: the question is about what it did not save
  WaitForExport();  // and an export, which may count as keeping it
  if (CurrentDocument().modified) {
    const bool close =
        Tk().YesNoRequester("Colvaro", LookUpText("box_discard"), LookUpText("box_yes"), LookUpText("box_no"));
    G().canvasGuard = guard::kAfterControl;
    if (!close) return;
  }
  const DocumentSerial closed = CurrentSerial();
  EndRecovery(closed);
  CloseDocumentAt(CurrentDocumentIndex());
  ShowDocumentAfterClosing(closed);
}

std::string UnsavedDocumentsQuestion() {
  std::string names;
  for (std::size_t i = 0; i < DocumentCount(); ++i) {
    if (DocumentAt(i).modified) names += "\n" + DocumentAt(i).name;
  }
  if (names.empty()) return "";
  if (DocumentCount() == 1) return LookUpText("box_quitUnsaved");  // the one document: no list
  return LookUpText("doc_quitUnsaved") + names + "\n" + LookUpText("doc_quitAsk");
}

}  // namespace colvaro
