// Replacing files without ever leaving a truncated or half-written one.
#pragma once

#include <string>
#include <string_view>

namespace colvaro {

// Writes `bytes` to a temporary file in the target's folder, flushes it to
// disk, then renames it over `path`: an absolute path names the file exactly
// as given (a chooser's answer), any other is a program path. An existing
// target keeps its permission bits; a target that is read-only
// (IsReadOnlyFile) or that the process may not write is refused, as a plain
// overwrite would be. On failure the old file is as it was, no temporary file
// is left, and `error` says why. Temporary files of earlier writes to the same
// target whose writer is gone (a killed process) are removed first.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Reads a whole file (a program path); false when it cannot be read or is
// larger than `maxBytes`.
bool ReadWholeFile(const std::string& path, std::string& out, std::size_t maxBytes = std::size_t{1} << 31);

// True when the file exists and its permission bits grant no write to anyone
// (the read-only attribute of the program's settings files; root is not exempt).
bool IsReadOnlyFile(const std::string& path);

}  // namespace colvaro
