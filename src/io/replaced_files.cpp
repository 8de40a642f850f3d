/*
 * Finds the file that a save or an export would replace and returns its path, or "" when there is
 * none, without asking anything. The document's own path comes in as an argument, so the result
 * rests on the arguments and the disk alone.
 */
#include "io/replaced_files.h"

#include <filesystem>
#include <vector>

#include "io/document_ora.h"

namespace colvaro {

namespace {

// The files a save to `path` writes: a description file has its pixels beside it.
std::vector<std::string> SavedFiles(const std::string& path) {
  std::vector<std::string> files{path};
  if (!HasExtension(path, ".ora")) files.push_back(OraBesideCvd(path));
  return files;
}

// Falls back on the path as given when it cannot be resolved, so the comparison still works on the
// plain spelling.
std::filesystem::path Normal(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
  return ec ? std::filesystem::path(path) : p;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

}  // namespace

std::string FileReplacedBySave(const std::string& path, const std::string& ownPath) {
  const std::vector<std::string> written = SavedFiles(path);
  // A document never saved has no own files, so only the check on disk applies.
  if (!ownPath.empty()) {
    for (const std::string& own : SavedFiles(ownPath)) {
      for (const std::string& file : written) {
        if (Normal(file) == Normal(own)) return "";  // the document's own file
      }
    }
  }
  for (const std::string& file : written) {
    if (Exists(file)) return file;
  }
  return "";
}

std::string FileReplacedByExport(const std::string& path) { return Exists(path) ? path : ""; }

}  // namespace colvaro
