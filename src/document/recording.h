// A painting's recording: everything that made the document, kept with it,
// from which a replay makes it again byte for byte (document_replay.h).
//
// It starts with a snapshot of the document (its stack and every layer's
// pixels) taken before the first change it records. A stroke is kept as what
// it starts with (its settings, the engine's state, its brush pictures by
// hash, each stored once, the random generator's place) and its pointer
// events in document points with their pressure; every other change is kept
// as its history step's effect when it commits (the stack when it changed,
// the changed tiles' new bytes or a layer's whole new image), tagged with
// the command that made it; undo and redo as their own effects, naming the
// step they undo or redo. docs/recording.md describes the bytes.
//
// Longer than its limit, a recording keeps its newest part from a snapshot
// taken on the way (a checkpoint) and says so once (TakeRecordingCutNotice).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/recording_format.h"
#include "paint/brush_engine.h"

namespace colvaro {

class Document;

// What a document's recording holds. A copy starts empty: the recording
// belongs to the document it was made in.
class Recording {
 public:
  struct State;
  Recording();
  ~Recording();
  Recording(const Recording&);
  Recording& operator=(const Recording&);
  Recording(Recording&&) noexcept;
  Recording& operator=(Recording&&) noexcept;
  State& Get() const { return *state_; }

 private:
  std::unique_ptr<State> state_;
};

// The run's switches: recording on (the default) or off, and the bytes a
// recording may keep (256 MiB by default). Turned off, the documents'
// recordings are let go; turned on again, each starts afresh.
void SetRecordingOn(bool on);
bool RecordingOn();
void SetRecordingLimit(std::uint64_t bytes);
std::uint64_t RecordingLimit();
inline constexpr std::uint64_t kDefaultRecordingLimit = std::uint64_t{256} << 20;

// What made the steps that commit from now on (a command number; 0: a tool or nothing told).
void SetRecordingCause(std::uint32_t command);

// --- What the history and the stroke tell it ----------------------------------
// A change is about to begin (a step, an undo, a redo): the recording takes
// its first snapshot now, or a checkpoint when one is due.
void RecordChangeBegins(Document& doc, bool checkpointAllowed = true);
void RecordStepEffect(Document& doc, RecordKind kind, const StepEffect& effect);
// A stroke begins with `engine` (the one it paints with) on layer
// start.layer; source, prepared and draws are the recorder's to fill.
void RecordStrokeBegins(Document& doc, StrokeStart start, const BrushEngine& engine);
void RecordStrokeEvent(Document& doc, const StrokeEvent& event);
void RecordStrokeEnds(Document& doc, std::uint32_t dabs, const Rect& changed);
// The recording starts again from the document as it stands (an opened file without one).
void StartRecordingFrom(Document& doc);
// Layer ids renumbered (old, new), as an opened document's are.
void RecordRelabel(Document& doc, const std::vector<std::pair<LayerId, LayerId>>& ids);

// --- What the rest reads of it -------------------------------------------------
// The framed records, the sealed parts shared (a replay keeps them as they are).
struct RecordingParts {
  std::vector<std::shared_ptr<const std::string>> parts;
  std::uint64_t Bytes() const;
};
RecordingParts RecordingOf(const Document& doc);
// The bytes of the file entry (header and records; empty when there is nothing recorded).
std::string RecordingFileBytes(const Document& doc);
// The recording read from a file entry replaces the document's; false, with
// a reason and the recording started afresh from the document, for bytes that
// are not a sound recording.
bool AdoptRecording(Document& doc, std::string_view bytes, std::string& error);
// A recording read only when it is first needed (a replay, a check, a save,
// a cut): `source` gives the file entry's bytes then. Until then what is
// recorded goes after it; bytes that turn out not to be a sound recording
// are let go then and the recording starts again from the document as it
// stands. `declaredBytes`: the entry's size as its archive says.
using RecordingSource = std::function<bool(std::string& bytes, std::string& error)>;
void AdoptRecordingLater(Document& doc, RecordingSource source, std::uint64_t declaredBytes);
// The bytes recorded (an entry not read yet counted at its declared size).
std::uint64_t RecordingBytes(const Document& doc);
// True once after the recording was cut to its limit.
bool TakeRecordingCutNotice(Document& doc);

}  // namespace colvaro
