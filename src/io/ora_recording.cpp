/*
 * Packs a document's recording into an archive entry and, on reading, sets up a function that
 * delivers its bytes on demand. Without a kept archive the entry is read and checked at once and
 * the function holds the bytes. With one, only the header is checked and the function holds the
 * archive, opening it again at each call. A recording that fails its check costs a note, not the
 * document.
 */
#include "io/ora_recording.h"

#include <limits>
#include <span>

#include "app/language.h"
#include "document/document.h"
#include "document/recording.h"
#include "io/ora_format.h"
#include "io/zip_archive.h"

namespace colvaro {

std::vector<OraExtraEntry> OraRecordingEntries(const Document& doc) {
  std::string bytes = RecordingFileBytes(doc);
  if (bytes.empty()) return {};
  return {{kOraRecording, std::make_shared<const std::string>(std::move(bytes))}};
}

namespace {

// The entry read whole and its records' frames checked.
bool ReadWhole(const ZipReader& zip, std::string& bytes, std::string& error) {
  std::string_view records;
  std::vector<RecordView> views;
  if (zip.Read(kOraRecording, kMaxRecordingBytes, bytes) != ZipReader::Status::kOk) {
    error = "the entry cannot be read";
    return false;
  }
  return RecordsAfterHeader(bytes, records, error) && SplitRecords(records, views, error);
}

// The entry's header alone, and its declared size.
bool ReadHeader(const ZipReader& zip, std::uint64_t& size, std::string& error) {
  ZipReader::Stream stream;
  if (zip.OpenEntry(kOraRecording, kMaxRecordingBytes, stream) != ZipReader::Status::kOk) {
    error = "the entry cannot be read";
    return false;
  }
  size = stream.Size();
  std::string header(kRecordingHeaderBytes, '\0');
  std::size_t got = 0;
  while (got < header.size()) {
    const std::int64_t n = stream.Read(reinterpret_cast<std::uint8_t*>(header.data() + got), header.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  // Cut to what really came, so that a short entry is judged by its own bytes and not by the zeros
  // the buffer was filled with.
  header.resize(got);
  std::string_view records;
  return RecordsAfterHeader(header, records, error);
}

}  // namespace

void ReadOraRecording(const ZipReader& zip, std::shared_ptr<const std::string> archive, OraDocument& out) {
  // An archive without a recording is ordinary and gets no note.
  if (!zip.Has(kOraRecording)) return;
  std::string error;
  if (archive == nullptr) {
    auto bytes = std::make_shared<std::string>();
    if (ReadWhole(zip, *bytes, error)) {
      out.recordingBytes = bytes->size();
      out.recording = [bytes = std::shared_ptr<const std::string>(std::move(bytes))](std::string& to, std::string&) {
        to = *bytes;
        return true;
      };
      return;
    }
  } else if (std::uint64_t size = 0; ReadHeader(zip, size, error)) {
    out.recordingBytes = size;
    // Holding the archive keeps the span below valid; the caller's reader is not captured, so a
    // new one is opened.
    out.recording = [archive = std::move(archive)](std::string& bytes, std::string& why) {
      ZipReader reader;
      ZipReader::Refusal refusal = ZipReader::Refusal::kNone;
      std::string detail;
      const std::span<const std::uint8_t> span{reinterpret_cast<const std::uint8_t*>(archive->data()), archive->size()};
      if (!reader.Open(span, std::numeric_limits<std::uint64_t>::max(), refusal, detail)) {
        why = "the archive cannot be read again";
        return false;
      }
      // The records' frames are checked only here, so a recording whose header passed can still
      // fail, with the reason in `why`.
      return ReadWhole(reader, bytes, why);
    };
    return;
  }
  out.notes.push_back(LookUpText("rec_ignored", {error}));
}

}  // namespace colvaro
