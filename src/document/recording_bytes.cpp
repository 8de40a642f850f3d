/*
 * Packs byte runs with zlib behind a u32 length, reads them back, and hashes bytes. A read that
 * asks for more than is left fails the reader for good and gives an empty or zero result, so a
 * caller can read several values and test Failed once.
 */
#include "document/recording_bytes.h"

#include <zlib.h>

#include <limits>

namespace colvaro {

void ByteWriter::PutText(std::string_view text) {
  Put(static_cast<std::uint32_t>(text.size()));
  out_.append(text);
}

void ByteWriter::PutPacked(const void* data, std::size_t n) {
  uLongf packed = compressBound(static_cast<uLong>(n));
  // The packed size is known only after compressing, so a zero holds its place until then. An
  // offset is kept, not a pointer, because resize may move the storage.
  const std::size_t lengthAt = out_.size();
  Put(std::uint32_t{0});
  const std::size_t start = out_.size();
  out_.resize(start + packed);
  // Level 1: the recording packs as the painter paints.
  if (compress2(reinterpret_cast<Bytef*>(out_.data() + start), &packed, static_cast<const Bytef*>(data),
                static_cast<uLong>(n), 1) != Z_OK) {
    // Leaves length 0 and no bytes, which GetPacked then refuses.
    packed = 0;
  }
  out_.resize(start + packed);
  const auto length = static_cast<std::uint32_t>(packed);
  std::memcpy(out_.data() + lengthAt, &length, sizeof length);
}

std::string ByteReader::GetText(std::size_t most) {
  const auto n = Get<std::uint32_t>();
  if (n > most) {
    Fail();
    return {};
  }
  return std::string(GetBytes(n));
}

std::string_view ByteReader::GetBytes(std::size_t n) {
  if (!Need(n)) return {};
  const std::string_view part = bytes_.substr(at_, n);
  at_ += n;
  return part;
}

bool ByteReader::GetPacked(void* out, std::size_t n) {
  const auto packed = Get<std::uint32_t>();
  const std::string_view in = GetBytes(packed);
  if (Failed()) return false;
  if (n > std::numeric_limits<uLong>::max()) {
    Fail();
    return false;
  }
  uLongf length = static_cast<uLongf>(n);
  const int result = uncompress(static_cast<Bytef*>(out), &length, reinterpret_cast<const Bytef*>(in.data()),
                                static_cast<uLong>(in.size()));
  // A stream that unpacks to fewer than n bytes fails too.
  if (result != Z_OK || length != n) Fail();
  return !Failed();
}

std::uint32_t ByteReader::GetCount(std::size_t each) {
  const auto n = Get<std::uint32_t>();
  // Dividing avoids an overflow: with 100 bytes left and 8 each, 13 items fail.
  if (each > 0 && n > Left() / each) {
    Fail();
    return 0;
  }
  return n;
}

std::uint64_t HashBytes(const void* data, std::size_t n, std::uint64_t seed) {
  // Four bytes at a time through FNV-1a's step, the tail byte by byte.
  std::uint64_t h = 0xcbf29ce484222325ull ^ seed;
  const auto* p = static_cast<const unsigned char*>(data);
  std::size_t i = 0;
  // Ten bytes go in as two words and two single bytes.
  for (; i + 4 <= n; i += 4) {
    std::uint32_t w;
    std::memcpy(&w, p + i, 4);
    h = (h ^ w) * 0x100000001b3ull;
  }
  for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  h ^= h >> 29;
  return h == 0 ? 1 : h;
}

}  // namespace colvaro
