// Why a file failed, in the interface's language.
#pragma once

#include <string>

namespace colvaro {

// Why a read or a write failed, in the interface's language: `errorNumber` as
// the file functions report it (platform/atomic_file.h); the common reasons
// come from the language table, any other as the system words it.
std::string FileErrorText(int errorNumber);
// The reason to show: FileErrorText of `errorNumber` when there is one,
// otherwise `detail` (a decoder's or an encoder's own reason).
std::string FailureReason(int errorNumber, const std::string& detail);

}  // namespace colvaro
