/*
 * Opens a document picked in the file box or given by path. OpenDocumentFile settles which archive
 * to read, loads it into a separate OraDocument, asks about unsaved changes, and only then lets
 * ReplaceDocument swap it in. The name and the recent list follow the swap, so a failed or refused
 * open leaves them alone too.
 */
#include "io/document_open.h"

#include <filesystem>

#include "app/global_state.h"
#include "io/document_file.h"
#include "io/document_ora.h"
#include "io/ora_read.h"
#include "io/recent_documents.h"
#include "platform/toolkit.h"

namespace colvaro {

namespace {

void ReportOpenFailure(const std::string& path, const std::string& reason) {
  Tk().MessageRequester("Erreur", "Impossible d'ouvrir le document :\n" + path + "\n(" + reason + ")",
                        MessageIcon::kError);
}

}  // namespace

bool ConfirmDiscardChanges() {
  if (!G().documentModified) return true;
  const bool go = Tk().YesNoRequester(
      "Colvaro", "Des calques ont été modifiés depuis le dernier enregistrement. Continuer sans enregistrer ?", "Oui",
      "Non");
  G().canvasGuard = 3;
  return go;
}

bool OpenDocumentFile(const std::string& path) {
  std::string oraPath = path;
  if (HasExtension(path, ".cvd")) {
    oraPath = OraBesideCvd(path);
    std::error_code ec;
    // With an error_code the check does not throw on a file system error; it answers false, and
    // the box below appears.
    if (!std::filesystem::is_regular_file(oraPath, ec)) {
      Tk().MessageRequester("Erreur",
                            "Le fichier " + path +
                                " décrit des calques sans leurs pixels, et aucune image n'a été trouvée à côté :\n" +
                                oraPath,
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
  // Read before the move below, after which `doc` can no longer be relied on.
  const int otherBlend = doc.otherBlendLayers;
  ReplaceDocument(std::move(doc));
  // For a .cvd this is the archive beside it: opening "a.cvd" names the document "a.ora" and lists
  // that path as recent.
  NameDocumentAfter(oraPath);
  NoteRecentDocument(oraPath);
  if (otherBlend > 0) {
    Tk().MessageRequester("Colvaro",
                          std::to_string(otherBlend) +
                              " calque(s) utilisai(en)t un mode de fusion que Colvaro ne connaît pas : ils sont "
                              "ouverts en mode normal.",
                          MessageIcon::kInfo);
  }
  return true;
}

void OpenDocument() {
  const std::string path =
      Tk().OpenFileRequester("Ouvrir", "Ouvrir un fichier Colvaro", "Colvaro (*.ora, *.cvd)|*.ora;*.cvd", 0);
  if (path.empty()) return;
  OpenDocumentFile(path);
}

}  // namespace colvaro
