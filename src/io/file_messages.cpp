/*
 * Shows a modal error box with a fixed French sentence and the path on a line of its own below it.
 */
#include "io/file_messages.h"

#include "platform/toolkit.h"

namespace colvaro {

void ReportWriteFailure(const std::string& path) {
  Tk().MessageRequester("Erreur", "Impossible d'écrire le fichier :\n" + path, MessageIcon::kError);
}

void ReportLoadFailure(const std::string& path) {
  Tk().MessageRequester("Erreur", "Impossible de charger l'image :\n" + path, MessageIcon::kError);
}

}  // namespace colvaro
