// What a refusal of the document's limits says, in the interface's language.
#pragma once

#include <string>

#include "document/document_limits.h"

namespace colvaro {

// The box text for a check that did not pass: the sizes in MiB (what is
// needed rounded up, what is allowed or free rounded down).
std::string LimitText(const LimitCheck& check);

}  // namespace colvaro
