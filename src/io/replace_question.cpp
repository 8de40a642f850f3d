/*
 * Decides whether a save or an export needs the painter's consent, and asks for it. A save is
 * checked first against the current document's own files, then against what exists on disk; an
 * export has only the second check.
 */
#include "io/replace_question.h"

#include <filesystem>
#include <vector>

#include "app/global_state.h"
#include "app/language.h"
#include "document/workspace.h"
#include "io/document_ora.h"
#include "platform/toolkit.h"

namespace colvaro {

namespace {

// The files a save to `path` writes: a description file has its pixels beside it.
std::vector<std::string> SavedFiles(const std::string& path) {
  std::vector<std::string> files{path};
  if (!HasExtension(path, ".ora")) files.push_back(OraBesideCvd(path));
  return files;
}

// Makes two spellings of one file compare equal: "/p/x/../a.ora" and "/p/a.ora" match when x is a
// plain folder. The weak form also accepts a file that does not exist yet.
std::filesystem::path Normal(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
  return ec ? std::filesystem::path(path) : p;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool AskReplacing(const std::string& path) {
  const bool replace =
      Tk().YesNoRequester("Colvaro", LookUpText("box_replace", {path}), LookUpText("box_yes"), LookUpText("box_no"));
  G().canvasGuard = 3;
  return replace;
}

}  // namespace

bool ConfirmReplacingForSave(const std::string& path) {
  const std::vector<std::string> written = SavedFiles(path);
  if (!CurrentDocument().path.empty()) {
    for (const std::string& own : SavedFiles(CurrentDocument().path)) {
      for (const std::string& file : written) {
        if (Normal(file) == Normal(own)) return true;  // the document's own file
      }
    }
  }
  // One question at most: the first existing file, `path` before its pixel file, is the one named.
  for (const std::string& file : written) {
    if (Exists(file)) return AskReplacing(file);
  }
  return true;
}

bool ConfirmReplacingForExport(const std::string& path) { return !Exists(path) || AskReplacing(path); }

}  // namespace colvaro
