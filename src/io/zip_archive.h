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

  // Why Open refused an archive.
  enum class Refusal {
    kNone,
    kNotZip,             // not a readable zip archive (`detail`: the library's words)
    kTooManyEntries,     // more than `maxEntries` entries
    kNameLeavesArchive,  // an entry name climbs out of the archive ("..") or is absolute
    kOther,              // the library could not even start (`detail`: its words)
  };
  // False, with `why` and `detail`, for what Refusal names.
  bool Open(std::span<const std::uint8_t> bytes, std::uint64_t maxEntries, Refusal& why, std::string& detail);
  bool Has(const std::string& name) const;
  // Reads one entry whole. An entry that declares more than `maxBytes`, or
  // more than deflate could pack into its compressed size, is refused unread
  // (kTooLarge); one whose data do not match what it declares is kCorrupt.
  Status Read(const std::string& name, std::uint64_t maxBytes, std::string& out) const;

  // One entry read as it comes, a piece at a time.
  class Stream {
   public:
    Stream();
    ~Stream();
    Stream(Stream&&) noexcept;
    Stream& operator=(Stream&&) noexcept;
    // Puts up to `count` bytes at `out` and says how many: 0 past the size
    // the entry declares, -1 when its data end early or are broken.
    std::int64_t Read(std::uint8_t* out, std::size_t count);
    std::uint64_t Size() const { return size_; }

   private:
    friend class ZipReader;
    struct File;
    std::unique_ptr<File> file_;
    std::uint64_t size_ = 0;
    std::uint64_t got_ = 0;
  };
  // Opens one entry to be read as it comes, refused as Read refuses it
  // (kMissing, kTooLarge, kCorrupt) without inflating any of it. The stream
  // must not outlive the reader. Only what is read is checked: an entry read
  // to its end is checked whole.
  Status OpenEntry(const std::string& name, std::uint64_t maxBytes, Stream& out) const;

 private:
  // The entry's index and declared size, or why it cannot be read.
  Status Locate(const std::string& name, std::uint64_t maxBytes, std::uint64_t& index, std::uint64_t& size) const;
  zip* archive_ = nullptr;
};

// Every byte inflated out of archives by any reader since the program
// started: what a reader spent on an entry it refused.
std::uint64_t ZipBytesInflated();

// True for an entry name that is relative and stays inside the archive.
bool IsSafeEntryName(std::string_view name);

}  // namespace colvaro
