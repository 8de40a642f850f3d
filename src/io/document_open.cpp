#include "io/document_open.h"

#include <filesystem>

#include "app/global_state.h"
#include "app/language.h"
#include "document/workspace.h"
#include "io/document_file.h"
#include "io/document_ora.h"
#include "io/ora_file.h"
#include "io/ora_read.h"
#include "io/recent_documents.h"
#include "platform/toolkit.h"

namespace colvaro {

namespace {

void ReportOpenFailure(const std::string& path, const std::string& reason) {
  Tk().MessageRequester(LookUpText("box_error"), LookUpText("box_openFailed") + "\n" + path + "\n(" + reason + ")",
                        MessageIcon::kError);
}

}  // namespace

bool ConfirmDiscardChanges() {
  if (!CurrentDocument().modified) return true;
  const bool go =
      Tk().YesNoRequester("Colvaro", LookUpText("box_discard"), LookUpText("box_yes"), LookUpText("box_no"));
  G().canvasGuard = 3;
  return go;
}

bool OpenDocumentFile(const std::string& path) {
  std::string oraPath = path;
  if (HasExtension(path, ".cvd")) {
    oraPath = OraBesideCvd(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(oraPath, ec)) {
      Tk().MessageRequester(LookUpText("box_error"), LookUpText("box_cvdNoPixels", {path}) + "\n" + oraPath,
                            MessageIcon::kError);
      return false;
    }
  }
  OraDocument doc;
  std::string error;
  if (!LoadOra(oraPath, doc, error)) {
    ReportOpenFailure(oraPath, error);
    return false;
  }
  if (!ConfirmDiscardChanges()) return false;
  const int otherBlend = doc.otherBlendLayers;
  ReplaceDocument(std::move(doc));
  NameDocumentAfter(oraPath);
  NoteRecentDocument(oraPath);
  if (otherBlend > 0) {
    Tk().MessageRequester("Colvaro", LookUpText("box_otherBlend", {std::to_string(otherBlend)}), MessageIcon::kInfo);
  }
  return true;
}

void OpenDocument() {
  const std::string path =
      Tk().OpenFileRequester(LookUpText("ch_openTitle"), "", LookUpText("ch_documents") + "|*.ora;*.cvd", 0);
  if (path.empty()) return;
  OpenDocumentFile(path);
}

}  // namespace colvaro
