// The list of documents last saved or opened (kept in colvaro.ini).
#pragma once

#include <string>

namespace colvaro {

// Puts `path` (made absolute) first in the list, once, keeping the newest eight.
void NoteRecentDocument(const std::string& path);
// Takes `path` out of the list.
void ForgetRecentDocument(const std::string& path);

}  // namespace colvaro
