// The documents the program has open, and the one the window shows and
// edits. One is open today; the list has room for more.
#pragma once

#include "document/document.h"

namespace colvaro {

Document& CurrentDocument();
// The current document becomes a new, empty one of the default size.
void ResetCurrentDocument();

}  // namespace colvaro
