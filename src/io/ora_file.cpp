#include "io/ora_file.h"

#include <cstdint>
#include <span>

#include "io/file_messages.h"
#include "io/ora_read.h"
#include "platform/atomic_file.h"

namespace colvaro {

bool LoadOra(const std::string& path, OraDocument& out, std::string& error) {
  std::string bytes;
  int why = 0;
  if (!ReadWholeFile(path, bytes, kMaxOraFileBytes, &why)) {
    error = FileErrorText(why);
    return false;
  }
  return DecodeOra({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, out, error);
}

}  // namespace colvaro
