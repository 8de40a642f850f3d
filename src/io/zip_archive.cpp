/*
 * Writes and reads zip archives in memory through libzip. ZipWriter collects entries that libzip
 * packs only when Finish closes the archive, then copies the result out of the memory source.
 * ZipReader refuses an archive with too many entries or an unsafe name when it is opened, and
 * checks an entry's declared size in Locate before Read or OpenEntry inflates any of it. What is
 * inflated goes through ReadCounted, which adds to one total shared by all readers.
 */
#include "io/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace colvaro {

namespace {

// Deflate packs at most about 1032 bytes into one: an entry claiming more is a lie.
constexpr std::uint64_t kMaxDeflateRatio = 1040;

// Owns a zip_error_t for the length of one call.
struct ErrorHolder {
  ErrorHolder() { zip_error_init(&error); }
  ~ErrorHolder() { zip_error_fini(&error); }
  ErrorHolder(const ErrorHolder&) = delete;
  ErrorHolder& operator=(const ErrorHolder&) = delete;
  // Copied into a string, because the library's text does not outlive the error.
  std::string Text() { return zip_error_strerror(&error); }
  zip_error_t error;
};

struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Never reset; atomic, so readers on different threads can add to it.
std::atomic<std::uint64_t> inflated{0};

// zip_fread, counted.
zip_int64_t ReadCounted(zip_file_t* file, void* out, zip_uint64_t count) {
  const zip_int64_t n = zip_fread(file, out, count);
  // A failed read returns -1, which would wrap to a huge count if it were added.
  if (n > 0) inflated += static_cast<std::uint64_t>(n);
  return n;
}

}  // namespace

std::uint64_t ZipBytesInflated() { return inflated; }

// Both slashes separate parts, and only a part that is exactly ".." is refused: "a/../b" and
// "a\\..\\b" fail, "a..b" passes.
bool IsSafeEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

ZipWriter::ZipWriter() {
  ErrorHolder e;
  source_ = zip_source_buffer_create(nullptr, 0, 0, &e.error);
  if (source_ == nullptr) {
    error_ = e.Text();
    return;
  }
  // On success the archive takes over the source; on failure it is still ours to free.
  archive_ = zip_open_from_source(source_, ZIP_TRUNCATE, &e.error);
  if (archive_ == nullptr) {
    error_ = e.Text();
    zip_source_free(source_);
    source_ = nullptr;
    return;
  }
  zip_source_keep(source_);  // outlives the archive: Finish reads the bytes from it
}

ZipWriter::~ZipWriter() {
  // Still set only when Finish did not close the archive; discarding drops the entries without
  // writing them.
  if (archive_) zip_discard(archive_);
  if (source_) zip_source_free(source_);
}

bool ZipWriter::Add(const std::string& name, std::string_view bytes, bool stored) {
  if (archive_ == nullptr) return false;
  // The 0 tells libzip that the bytes are not its to free; it keeps only the pointer and reads
  // them at zip_close.
  zip_source_t* entry = zip_source_buffer(archive_, bytes.data(), bytes.size(), 0);
  if (entry == nullptr) {
    error_ = zip_strerror(archive_);
    return false;
  }
  // Without the overwrite flag, a name already in the archive makes this fail. Once it succeeds
  // the archive owns `entry`, so the later failure below must not free it.
  const zip_int64_t index = zip_file_add(archive_, name.c_str(), entry, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    error_ = zip_strerror(archive_);
    zip_source_free(entry);
    return false;
  }
  if (zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                               stored ? 0 : 6) != 0) {
    error_ = zip_strerror(archive_);
    return false;
  }
  return true;
}

bool ZipWriter::Finish(std::string& out) {
  if (archive_ == nullptr) return false;
  // The entries are read, deflated and written here. A successful close frees the archive, hence
  // the null that keeps the destructor from discarding it again; after a failed one it is still
  // there to discard.
  if (zip_close(archive_) != 0) {
    error_ = zip_strerror(archive_);
    return false;
  }
  archive_ = nullptr;
  if (zip_source_open(source_) != 0) {
    error_ = zip_error_strerror(zip_source_error(source_));
    return false;
  }
  // The size is where the end lies; then back to the start to read it all. `out` is left alone
  // unless every byte arrived.
  bool ok = zip_source_seek(source_, 0, SEEK_END) == 0;
  const zip_int64_t size = ok ? zip_source_tell(source_) : -1;
  ok = ok && size >= 0 && zip_source_seek(source_, 0, SEEK_SET) == 0;
  std::string bytes;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size));
    ok = zip_source_read(source_, bytes.data(), static_cast<zip_uint64_t>(size)) == size;
  }
  if (!ok) error_ = zip_error_strerror(zip_source_error(source_));
  zip_source_close(source_);
  if (ok) out = std::move(bytes);
  return ok;
}

ZipReader::~ZipReader() {
  if (archive_) zip_discard(archive_);
}

bool ZipReader::Open(std::span<const std::uint8_t> bytes, std::uint64_t maxEntries, Refusal& why, std::string& detail) {
  ErrorHolder e;
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &e.error);
  if (source == nullptr) {
    why = Refusal::kOther;
    detail = e.Text();
    return false;
  }
  archive_ = zip_open_from_source(source, ZIP_RDONLY, &e.error);
  if (archive_ == nullptr) {
    zip_source_free(source);
    why = Refusal::kNotZip;
    detail = e.Text();
    return false;
  }
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  // Checked before the loop below, so `maxEntries` also bounds the names looked at.
  if (count < 0 || static_cast<std::uint64_t>(count) > maxEntries) {
    why = Refusal::kTooManyEntries;
    return false;
  }
  for (zip_int64_t i = 0; i < count; ++i) {
    // Raw names are the bytes as stored, and Has and Locate look entries up by the same bytes.
    const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (name == nullptr || !IsSafeEntryName(name)) {
      why = Refusal::kNameLeavesArchive;
      return false;
    }
  }
  why = Refusal::kNone;
  return true;
}

bool ZipReader::Has(const std::string& name) const {
  return archive_ != nullptr && zip_name_locate(archive_, name.c_str(), ZIP_FL_ENC_RAW) >= 0;
}

ZipReader::Status ZipReader::Locate(const std::string& name, std::uint64_t maxBytes, std::uint64_t& index,
                                    std::uint64_t& size) const {
  if (archive_ == nullptr) return Status::kMissing;
  const zip_int64_t found = zip_name_locate(archive_, name.c_str(), ZIP_FL_ENC_RAW);
  if (found < 0) return Status::kMissing;
  zip_stat_t st;
  zip_stat_init(&st);
  // The sizes mean something only if libzip marked them valid, so an entry without either is
  // corrupt.
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(found), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
      !(st.valid & ZIP_STAT_COMP_SIZE)) {
    return Status::kCorrupt;
  }
  // The 4096 leaves room for small entries: 10 packed bytes may declare up to 10 * 1040 + 4096 =
  // 14496. A stored entry passes, its two sizes being equal.
  if (st.size > maxBytes || st.size > st.comp_size * kMaxDeflateRatio + 4096) return Status::kTooLarge;
  index = static_cast<std::uint64_t>(found);
  size = st.size;
  return Status::kOk;
}

ZipReader::Status ZipReader::Read(const std::string& name, std::uint64_t maxBytes, std::string& out) const {
  std::uint64_t index = 0, size = 0;
  const Status status = Locate(name, maxBytes, index, size);
  if (status != Status::kOk) return status;
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive_, index, 0));
  if (!file) return Status::kCorrupt;
  // Allocated from the declared size, which Locate has already held to `maxBytes`.
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::uint64_t got = 0;
  while (got < size) {
    const zip_int64_t n = ReadCounted(file.get(), bytes.data() + got, size - got);
    if (n <= 0) return Status::kCorrupt;
    got += static_cast<std::uint64_t>(n);
  }
  // Asking for one byte past the end makes libzip reach the end of the data, where it compares the
  // checksum. An empty entry skips the loop and is still checked here.
  char extra;
  if (ReadCounted(file.get(), &extra, 1) != 0) return Status::kCorrupt;  // more than declared, or a bad checksum
  out = std::move(bytes);
  return Status::kOk;
}

// Defined here to keep libzip's file type out of the header; the members below are defaulted after
// it because unique_ptr needs the whole type to delete it.
struct ZipReader::Stream::File {
  std::unique_ptr<zip_file_t, FileCloser> file;
};

ZipReader::Stream::Stream() = default;
ZipReader::Stream::~Stream() = default;
ZipReader::Stream::Stream(Stream&&) noexcept = default;
ZipReader::Stream& ZipReader::Stream::operator=(Stream&&) noexcept = default;

std::int64_t ZipReader::Stream::Read(std::uint8_t* out, std::size_t count) {
  // A stream never opened, or moved from, has no file.
  if (!file_ || !file_->file) return -1;
  const std::uint64_t want = std::min<std::uint64_t>(count, size_ - got_);
  if (want == 0) {
    // Nothing was asked for before the end, so there is nothing to check yet.
    if (got_ < size_) return 0;
    // At the declared end: nothing more may follow, and the checksum must hold.
    char extra;
    return ReadCounted(file_->file.get(), &extra, 1) == 0 ? 0 : -1;
  }
  // May give fewer bytes than wanted, so callers go on until 0. With bytes still due, an end of
  // data here is an error.
  const zip_int64_t n = ReadCounted(file_->file.get(), out, want);
  if (n <= 0) return -1;
  got_ += static_cast<std::uint64_t>(n);
  return n;
}

ZipReader::Status ZipReader::OpenEntry(const std::string& name, std::uint64_t maxBytes, Stream& out) const {
  std::uint64_t index = 0, size = 0;
  const Status status = Locate(name, maxBytes, index, size);
  if (status != Status::kOk) return status;
  // Built aside, so `out` keeps what it had when the entry cannot be opened.
  Stream stream;
  stream.file_ = std::make_unique<Stream::File>();
  stream.file_->file.reset(zip_fopen_index(archive_, index, 0));
  if (!stream.file_->file) return Status::kCorrupt;
  stream.size_ = size;
  out = std::move(stream);
  return Status::kOk;
}

}  // namespace colvaro
