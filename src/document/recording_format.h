// The records of a painting's recording (docs/recording.md): what each holds
// and how it is written and read. The recorder (recording.h) writes them as
// the painter works; the replay (document_replay.h) reads them back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/layer.h"
#include "document/recording_bytes.h"
#include "paint/stroke_settings.h"
#include "paint/surface.h"

namespace colvaro {

struct LayerStackState;
class Selection;

inline constexpr char kRecordingMagic[4] = {'C', 'V', 'R', 'C'};
inline constexpr std::uint16_t kRecordingVersion = 1;
inline constexpr std::size_t kRecordingHeaderBytes = 8;  // magic, version, 2 bytes kept at 0
inline constexpr std::size_t kRecordFrameBytes = 5;      // a kind byte and the payload's u32 length

enum class RecordKind : std::uint8_t {
  kSnapshot = 1,  // the whole document: the stack and every layer's pixels
  kCommit = 2,    // a history step as it committed: its effect
  kUndo = 3,      // an undo: its effect, and the step it undid
  kRedo = 4,      // a redo, the same
  kPicture = 5,   // a brush picture, by its hash, stored once
  kRandom = 6,    // the random generator's state the next strokes count their draws from
  kStroke = 7,    // a stroke: its settings, the engine's state and its pointer events
  kRelabel = 8,   // the layers renumbered (an opened document numbers them afresh)
};
constexpr bool KnownRecordKind(std::uint8_t kind) { return kind >= 1 && kind <= 8; }

// A step's effect: the stack it left (when it changed), and for each layer
// whose pixels changed, its changed tiles' new bytes or its whole new image.
struct LayerPixelsChange {
  LayerId layer = 0;
  bool whole = false;
  std::vector<Rect> tiles;  // not whole: the tiles, their bytes packed together
};
struct StepEffect {
  std::uint64_t serial = 0;                // the history step's
  const LayerStackState* stack = nullptr;  // the stack after it; null: unchanged
  std::vector<LayerPixelsChange> pixels;
  bool merged = false;  // joined the step before it
};

// A stroke's start.
enum class SamplerKind : std::uint8_t { kPointer = 0, kDab = 1, kMask = 2 };
struct StrokeStart {
  std::uint64_t serial = 0;
  LayerId layer = 0;
  SamplerKind sampler = SamplerKind::kPointer;
  bool keepAlpha = false;
  bool selection = false;  // painted through the document's selection
  StrokeSettings settings;
  Color mixedColor = 0;
  std::int32_t viscosityCounter = 0;
  std::uint64_t source = 0;    // the brush picture's hash (0: none)
  std::uint64_t prepared = 0;  // the prepared brush's hash (0: prepared from the source as the stroke begins)
  std::uint64_t draws = 0;     // random draws since the last random state
};

// A pointer event of a stroke.
enum class StrokeEventKind : std::uint8_t { kBegin = 0, kPress = 1, kFollow = 2, kRelease = 3 };
struct StrokeEvent {
  StrokeEventKind kind = StrokeEventKind::kFollow;
  float x = 0.0f, y = 0.0f, pressure = 1.0f;
  // Where the pointer was for the colour mix's pointer sample (the event's pixel when not told).
  bool pointerTold = false;
  std::int32_t pointerX = 0, pointerY = 0;
};
// What the stroke came to: its dabs, and a hash of the changed part of its layer.
struct StrokeEnd {
  std::uint32_t dabs = 0;
  Rect changed;
  std::uint64_t hash = 0;
};

void WriteStackState(ByteWriter& w, const LayerStackState& state, const std::shared_ptr<const Selection>* sameAs);
// `previous`: the selection of the stack read before (a stack may say it kept it).
bool ReadStackState(ByteReader& r, LayerStackState& state, const std::shared_ptr<const Selection>& previous);
void WriteSettings(ByteWriter& w, const StrokeSettings& s);
StrokeSettings ReadSettings(ByteReader& r);
void WriteStrokeStart(ByteWriter& w, const StrokeStart& s);
StrokeStart ReadStrokeStart(ByteReader& r);
void WriteStrokeEvent(ByteWriter& w, const StrokeEvent& e);
StrokeEvent ReadStrokeEvent(ByteReader& r);
void WriteStrokeEnd(ByteWriter& w, const StrokeEnd& e);
StrokeEnd ReadStrokeEnd(ByteReader& r);
void WriteImage(ByteWriter& w, const Image& image);
// An image of at most kMaxDocumentSide a side (depth 24 or 32).
bool ReadImage(ByteReader& r, Image& image);
// The hash of a picture's size and pixels (0 for none).
std::uint64_t PictureHash(const Image& image);
// A hash of part `r` of an image's pixels (every 8th row and the last row).
std::uint64_t AreaHash(const Image& image, const Rect& r);

// A record's place in the bytes.
struct RecordView {
  RecordKind kind;
  std::string_view payload;
};
// The records of a run of framed records (no header), their frames checked;
// false with a reason (in English, for the log) for anything else.
bool SplitRecords(std::string_view bytes, std::vector<RecordView>& out, std::string& error);
// The header of a recording's bytes checked: the records after it, or false with a reason.
bool RecordsAfterHeader(std::string_view bytes, std::string_view& records, std::string& error);
std::string RecordingHeader();

}  // namespace colvaro
