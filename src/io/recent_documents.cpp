/*
 * Keeps the settings' list of recent documents newest first, without duplicates and capped in
 * length.
 */
#include "io/recent_documents.h"

#include <algorithm>
#include <filesystem>

#include "app/app_settings.h"

namespace colvaro {

namespace {

std::string Absolute(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  return ec ? path : full.lexically_normal().string();
}

}  // namespace

void NoteRecentDocument(const std::string& path) {
  std::vector<std::string>& list = AppSet().recentDocuments;
  const std::string full = Absolute(path);
  // Removed before the insert, so reopening a listed document moves it to the front.
  std::erase(list, full);
  list.insert(list.begin(), full);
  if (list.size() > kMaxRecentDocuments) list.resize(kMaxRecentDocuments);
}

// Compares text exactly, so `path` must be spelled as stored.
void ForgetRecentDocument(const std::string& path) { std::erase(AppSet().recentDocuments, path); }

}  // namespace colvaro
