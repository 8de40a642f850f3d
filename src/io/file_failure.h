// What went wrong with a file, for the window's side to tell the painter.
#pragma once

#include <string>

namespace colvaro {

// The box's text is the language text `textKey` (with `value` for its "%1"),
// then the file on a line of its own, then why it failed (in brackets, when
// known).
struct FileFailure {
  std::string textKey;
  std::string value;
  std::string path;
  std::string reason;
};

}  // namespace colvaro
