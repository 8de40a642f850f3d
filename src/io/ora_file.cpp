/*
 * Loads an archive in one piece and hands its bytes to the decoder, turning a failure to read into
 * words.
 */
#include "io/ora_file.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <system_error>

#include "app/file_errors.h"
#include "document/document_limits.h"
#include "io/limit_messages.h"
#include "io/ora_read.h"
#include "platform/atomic_file.h"

namespace colvaro {

bool LoadOra(const std::string& path, OraDocument& out, std::string& error) {
  std::error_code ec;
  const std::uint64_t size = std::filesystem::file_size(path, ec);
  const std::uint64_t free = FreeMemoryBytes();
  // Refuses early only when both figures are usable: an unknown size, a file over the maximum or a
  // free figure of 0 goes on to ReadWholeFile, which has its own limit and error number.
  if (!ec && size <= kMaxOraFileBytes && free != 0 && size > free) {
    error = LimitText({LimitVerdict::kNoMemory, size, free});
    return false;
  }
  std::string bytes;
  int why = 0;
  if (!ReadWholeFile(path, bytes, kMaxOraFileBytes, &why)) {
    error = FileErrorText(why);
    return false;
  }
  // The bytes are kept while the document's recording is not read yet.
  return DecodeOra(std::make_shared<const std::string>(std::move(bytes)), out, error);
}

}  // namespace colvaro
