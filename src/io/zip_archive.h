// Zip archives held in memory, through libzip.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct zip;
struct zip_source;

namespace colvaro {

// Builds an archive in memory, entries in the order they are added.
class ZipWriter {
 public:
  ZipWriter();
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Adds an entry; `bytes` must stay alive until Finish. A stored entry is
  // written uncompressed, any other is deflated.
  bool Add(const std::string& name, std::string_view bytes, bool stored);
  // Closes the archive and hands over its bytes; the writer is spent afterwards.
  bool Finish(std::string& out);
  const std::string& Error() const { return error_; }

 private:
  zip_source* source_ = nullptr;  // the memory the archive is written to
  zip* archive_ = nullptr;
  std::string error_;
};

// Reads entries of an archive held in memory (the bytes must outlive the reader).
class ZipReader {
 public:
  enum class Status { kOk, kMissing, kTooLarge, kCorrupt };

  ZipReader() = default;
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // False, with a reason, for what is not a readable zip archive, for one of
  // more than `maxEntries` entries, and for one with an entry name that
  // climbs out of the archive ("..") or is absolute.
  bool Open(std::span<const std::uint8_t> bytes, std::uint64_t maxEntries, std::string& error);
  bool Has(const std::string& name) const;
  // Reads one entry whole. An entry that declares more than `maxBytes`, or
  // more than deflate could pack into its compressed size, is refused unread
  // (kTooLarge); one whose data do not match what it declares is kCorrupt.
  Status Read(const std::string& name, std::uint64_t maxBytes, std::string& out) const;

 private:
  zip* archive_ = nullptr;
};

// True for an entry name that is relative and stays inside the archive.
bool IsSafeEntryName(std::string_view name);

}  // namespace colvaro
