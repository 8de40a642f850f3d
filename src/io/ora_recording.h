// The painting's recording as an entry of its OpenRaster archive, in the
// program's own folder that other readers pass over.
#pragma once

#include <memory>
#include <string>

#include "io/ora_reference.h"

namespace colvaro {

class Document;
struct OraDocument;

inline constexpr const char* kOraRecording = "colvaro/recording.bin";
// The largest recording entry read.
constexpr std::uint64_t kMaxRecordingBytes = std::uint64_t{2} << 30;

// The entry that holds `doc`'s recording (none when it has none).
std::vector<OraExtraEntry> OraRecordingEntries(const Document& doc);
// The recording an archive holds into `out.recording`; one that is not a
// recording of this program's version is left out with a note. With the
// archive's bytes kept (`archive`), only the entry's header is read now and
// the rest when the recording is first needed; without, it is read whole.
void ReadOraRecording(const ZipReader& zip, std::shared_ptr<const std::string> archive, OraDocument& out);

}  // namespace colvaro
