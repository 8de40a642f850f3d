/*
 * Opening takes two steps: ReadDocumentFile decodes into the caller's OraDocument, where a failure
 * costs nothing, and TakeDocument then swaps the result in.
 */
#include "io/document_open.h"

#include <filesystem>

#include "document/workspace.h"
#include "io/document_file.h"
#include "io/document_ora.h"
#include "io/ora_file.h"
#include "io/recent_documents.h"

namespace colvaro {

bool ReadDocumentFile(const std::string& path, OraDocument& doc, std::string& oraPath, FileFailure& failure) {
  oraPath = path;
  if (HasExtension(path, ".cvd")) {
    oraPath = OraBesideCvd(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(oraPath, ec)) {
      failure = {"box_cvdNoPixels", path, oraPath, ""};
      return false;
    }
  }
  std::string error;
  if (!LoadOra(oraPath, doc, error)) {
    failure = {"box_openFailed", "", oraPath, error};
    return false;
  }
  return true;
}

void TakeDocument(OraDocument doc, const std::string& oraPath) {
  ReplaceDocument(std::move(doc));
  // ReplaceDocument carries the old name and path over, so they are set here; after opening a .cvd
  // the document's path is the .ora.
  NameDocumentAfter(oraPath);
  NoteRecentDocument(oraPath);
}

}  // namespace colvaro
