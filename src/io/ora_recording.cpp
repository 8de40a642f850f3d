#include "io/ora_recording.h"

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

void ReadOraRecording(const ZipReader& zip, OraDocument& out) {
  if (!zip.Has(kOraRecording)) return;
  std::string bytes;
  std::string error;
  std::string_view records;
  std::vector<RecordView> views;
  if (zip.Read(kOraRecording, kMaxRecordingBytes, bytes) != ZipReader::Status::kOk) {
    error = "the entry cannot be read";
  } else if (RecordsAfterHeader(bytes, records, error) && SplitRecords(records, views, error)) {
    out.recording = std::move(bytes);
    return;
  }
  out.notes.push_back(LookUpText("rec_ignored", {error}));
}

}  // namespace colvaro
