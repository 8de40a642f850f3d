#include "document/recording.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

#include "document/document.h"
#include "document/layer_stack_state.h"
#include "paint/brush.h"
#include "platform/random.h"

namespace colvaro {

namespace {

// A sealed part is let go by the recording once it passes this many bytes.
constexpr std::size_t kPartBytes = std::size_t{1} << 20;

struct Run {
  bool on = true;
  std::uint64_t limit = kDefaultRecordingLimit;
  std::uint32_t cause = 0;
  std::uint64_t era = 0;  // one more each time recording is turned on again
};

Run& R() {
  static Run run;
  return run;
}

struct PendingStroke {
  std::string start;   // the stroke's start, written
  std::string events;  // its events, written
  LayerId layer = 0;
  std::uint64_t serial = 0;
};

}  // namespace

struct Recording::State {
  bool started = false;
  std::uint64_t era = 0;  // the run's era it was started in
  std::deque<std::shared_ptr<const std::string>> sealed;
  std::deque<bool> sealedIsCheckpoint;  // each sealed part: begins with a checkpoint
  std::string open;
  bool openIsCheckpoint = false;
  std::uint64_t bytes = 0;                     // all of it
  std::uint64_t sinceCheckpoint = 0;           // since the last snapshot
  std::unordered_set<std::uint64_t> pictures;  // the brush pictures stored
  std::uint64_t randomEra = 0;                 // the generator's era of the last random record (0: none)
  std::uint64_t randomBase = 0;                // its draw count then
  std::shared_ptr<const Selection> selection;  // the selection last written
  std::optional<PendingStroke> stroke;
  std::uint64_t strokeSerial = 0;  // the step the last stroke was painted in
  bool cutNotice = false;
  // A recording read from a file when first needed, to go before the rest:
  // its source, the layers' ids as it was adopted, its declared size.
  RecordingSource pending;
  std::vector<LayerId> pendingIds;
  std::uint64_t pendingBytes = 0;
  // The last record's kind and framed size (it ends the last part).
  RecordKind lastKind = RecordKind::kSnapshot;
  std::size_t lastRecordBytes = 0;
};

namespace {

void Seal(Recording::State& s) {
  if (s.open.empty()) return;
  s.sealed.push_back(std::make_shared<const std::string>(std::move(s.open)));
  s.sealedIsCheckpoint.push_back(s.openIsCheckpoint);
  s.open.clear();
  s.openIsCheckpoint = false;
}

// One record: its frame, then what `write` puts.
template <typename Write>
void Append(Recording::State& s, RecordKind kind, Write&& write) {
  std::string& out = s.open;
  const std::size_t start = out.size();
  out.push_back(static_cast<char>(kind));
  out.append(4, '\0');
  ByteWriter w(out);
  write(w);
  const auto length = static_cast<std::uint32_t>(out.size() - start - kRecordFrameBytes);
  std::memcpy(out.data() + start + 1, &length, 4);
  const std::uint64_t added = out.size() - start;
  s.lastKind = kind;
  s.lastRecordBytes = static_cast<std::size_t>(added);
  s.bytes += added;
  s.sinceCheckpoint += added;
  if (out.size() >= kPartBytes) Seal(s);
}

void WriteSnapshot(Recording::State& s, const Document& doc) {
  Seal(s);
  s.openIsCheckpoint = true;
  s.sinceCheckpoint = 0;
  s.pictures.clear();  // what is cut off before a checkpoint is stored again after it
  s.randomEra = 0;
  const LayerStackState stack = CaptureLayerStack(doc);
  Append(s, RecordKind::kSnapshot, [&](ByteWriter& w) {
    WriteStackState(w, stack, nullptr);
    for (const Layer& layer : doc.layers) WriteImage(w, layer.pixels);
  });
  s.selection = stack.selection;
  s.started = true;
}

// Past the limit: the parts before the newest checkpoint that leaves the rest within it go.
void Cut(Recording::State& s) {
  if (s.bytes <= R().limit) return;
  std::uint64_t dropped = 0;
  std::size_t cut = 0;
  std::uint64_t running = 0;
  for (std::size_t i = 0; i < s.sealed.size(); ++i) {
    if (i > 0 && s.sealedIsCheckpoint[i]) {
      cut = i;
      dropped = running;
      if (s.bytes - running <= R().limit) break;
    }
    running += s.sealed[i]->size();
  }
  if (s.openIsCheckpoint && s.bytes - s.open.size() > 0 && (cut == 0 || s.bytes - dropped > R().limit)) {
    cut = s.sealed.size();
    dropped = s.bytes - s.open.size();
  }
  if (cut == 0) return;
  s.sealed.erase(s.sealed.begin(), s.sealed.begin() + static_cast<std::ptrdiff_t>(cut));
  s.sealedIsCheckpoint.erase(s.sealedIsCheckpoint.begin(),
                             s.sealedIsCheckpoint.begin() + static_cast<std::ptrdiff_t>(cut));
  s.bytes -= dropped;
  s.cutNotice = true;
}

bool Recordable(Recording::State& s) {
  if (!R().on) return false;
  if (s.started && s.era != R().era) {
    s = Recording::State{};  // turned off and on again meanwhile: a gap, so afresh
  }
  return true;
}

void EnsureStarted(Recording::State& s, const Document& doc) {
  if (s.started) return;
  s = Recording::State{};
  s.era = R().era;
  WriteSnapshot(s, doc);
}

// The records of a file's recording (begins with a snapshot, ends with the
// layers' ids at the save) and the ids each of those becomes among `now`.
bool ReadFileRecording(std::string_view bytes, const std::vector<LayerId>& now, std::string_view& records,
                       std::vector<std::pair<LayerId, LayerId>>& ids, std::string& error) {
  std::vector<RecordView> views;
  if (!RecordsAfterHeader(bytes, records, error) || !SplitRecords(records, views, error)) return false;
  if (views.empty() || views.front().kind != RecordKind::kSnapshot) {
    error = "the recording does not begin with a snapshot";
    return false;
  }
  if (views.back().kind == RecordKind::kRelabel) {
    ByteReader r(views.back().payload);
    const std::uint32_t n = r.GetCount(8);
    for (std::uint32_t i = 0; i < n && !r.Failed(); ++i) {
      const auto from = r.Get<LayerId>();
      r.Get<LayerId>();
      if (i < now.size()) ids.emplace_back(from, now[i]);
    }
    if (r.Failed() || n != now.size()) ids.clear();
  }
  if (ids.empty()) {
    error = "the recording does not end on the file's layers";
    return false;
  }
  return true;
}

void WriteRelabel(Recording::State& s, const std::vector<std::pair<LayerId, LayerId>>& ids) {
  Append(s, RecordKind::kRelabel, [&](ByteWriter& w) {
    w.Put(static_cast<std::uint32_t>(ids.size()));
    for (const auto& [from, to] : ids) {
      w.Put(from);
      w.Put(to);
    }
  });
}

// The file's recording read now and put before what was recorded since it
// was adopted; false, with the reason, and the recording started again from
// `doc` as it stands, when it is not a sound one.
bool TakePending(Recording::State& s, const Document& doc, std::string& error) {
  if (!s.pending) return true;
  const RecordingSource source = std::exchange(s.pending, nullptr);
  std::string bytes;
  std::string_view records;
  std::vector<std::pair<LayerId, LayerId>> ids;
  if (!source(bytes, error) || !ReadFileRecording(bytes, s.pendingIds, records, ids, error)) {
    s = Recording::State{};
    EnsureStarted(s, doc);
    return false;
  }
  // Ids that stay as they were need no record: a file opened and saved
  // again keeps its recording as it came.
  Recording::State relabel;
  if (!std::ranges::all_of(ids, [](const auto& p) { return p.first == p.second; })) WriteRelabel(relabel, ids);
  const bool nothingSince = s.sealed.empty() && s.open.empty();
  bytes.erase(0, static_cast<std::size_t>(records.data() - bytes.data()));  // the header goes
  s.bytes = s.bytes - s.pendingBytes + bytes.size() + relabel.open.size();
  s.sinceCheckpoint = s.sinceCheckpoint - s.pendingBytes + bytes.size() + relabel.open.size();
  if (nothingSince) {
    s.lastKind = relabel.open.empty() ? RecordKind::kRelabel : relabel.lastKind;
    s.lastRecordBytes = relabel.open.empty() ? kRecordFrameBytes + 4 + 8 * ids.size() : relabel.lastRecordBytes;
  }
  if (!relabel.open.empty()) {
    s.sealed.push_front(std::make_shared<const std::string>(std::move(relabel.open)));
    s.sealedIsCheckpoint.push_front(false);
  }
  s.sealed.push_front(std::make_shared<const std::string>(std::move(bytes)));
  s.sealedIsCheckpoint.push_front(true);
  s.pendingIds.clear();
  s.pendingBytes = 0;
  return true;
}

std::uint64_t StorePicture(Recording::State& s, const Image& image) {
  const std::uint64_t hash = PictureHash(image);
  if (hash == 0 || s.pictures.contains(hash)) return hash;
  s.pictures.insert(hash);
  Append(s, RecordKind::kPicture, [&](ByteWriter& w) {
    w.Put(hash);
    WriteImage(w, image);
  });
  return hash;
}

// Whether preparing the brush from its source now gives the engine's
// prepared brush. The answer is kept while nothing it depends on changed (the
// engine prepared nothing since), and the check prepares with an engine of
// its own whose shape cache stays: a recolour, not a resize.
bool PreparedFromSource(const BrushEngine& engine, const StrokeSettings& st, std::uint64_t sourceHash) {
  struct Known {
    const BrushEngine* engine = nullptr;
    std::uint64_t count = 0, source = 0;
    Color mixed = 0;
    int alpha = 0, size = 0, w = 0, h = 0;
    bool answer = false;
    bool operator==(const Known&) const = default;
  };
  thread_local Known last;
  thread_local BrushEngine checker;
  Known now{&engine,       engine.preparedCount, sourceHash,           engine.mixedColor,
            st.brushAlpha, st.brushSize,         st.brushWidthPercent, st.brushHeightPercent,
            false};
  Known asked = last;
  asked.answer = false;
  if (last.engine != nullptr && asked == now) return last.answer;
  if (checker.source.width != engine.source.width || checker.source.height != engine.source.height ||
      checker.source.pixels != engine.source.pixels) {
    checker.source = engine.source;
  }
  checker.mixedColor = engine.mixedColor;
  PrepareBrush(checker, st);
  now.answer = checker.prepared.width == engine.prepared.width && checker.prepared.height == engine.prepared.height &&
               checker.prepared.pixels == engine.prepared.pixels;
  last = now;
  return now.answer;
}

void FinishStroke(Recording::State& s, const Document& doc, std::uint32_t dabs, const Rect& changed) {
  if (!s.stroke) return;
  PendingStroke p = std::move(*s.stroke);
  s.stroke.reset();
  StrokeEnd end;
  end.dabs = dabs;
  end.changed = changed;
  const Layer* layer = doc.FindLayer(p.layer);
  end.hash = layer != nullptr && !layer->pixels.pixels.empty() ? AreaHash(layer->pixels, changed) : 0;
  Append(s, RecordKind::kStroke, [&](ByteWriter& w) {
    w.PutBytes(p.start.data(), p.start.size());
    WriteStrokeEnd(w, end);
    w.PutBytes(p.events.data(), p.events.size());
  });
}

}  // namespace

Recording::Recording() : state_(std::make_unique<State>()) {}
Recording::~Recording() = default;
Recording::Recording(const Recording&) : Recording() {}
Recording& Recording::operator=(const Recording& other) {
  if (this != &other) state_ = std::make_unique<State>();
  return *this;
}
Recording::Recording(Recording&& other) noexcept : state_(std::move(other.state_)) {
  other.state_ = std::make_unique<State>();
}
Recording& Recording::operator=(Recording&& other) noexcept {
  if (this != &other) std::swap(state_, other.state_);
  return *this;
}

void SetRecordingOn(bool on) {
  if (on && !R().on) ++R().era;
  R().on = on;
}
bool RecordingOn() { return R().on; }
void SetRecordingLimit(std::uint64_t bytes) { R().limit = std::max<std::uint64_t>(bytes, 1 << 20); }
std::uint64_t RecordingLimit() { return R().limit; }
void SetRecordingCause(std::uint32_t command) { R().cause = command; }

void RecordChangeBegins(Document& doc, bool checkpointAllowed) {
  Recording::State& s = doc.recording.Get();
  if (!Recordable(s)) return;
  if (!s.started) {
    EnsureStarted(s, doc);
    return;
  }
  // A checkpoint every half of the limit, so that a cut keeps at least that much.
  if (checkpointAllowed && !s.stroke && s.sinceCheckpoint > R().limit / 2) {
    std::string error;
    TakePending(s, doc, error);  // what a cut may let go is all there
    WriteSnapshot(s, doc);
    Cut(s);
  }
}

void RecordStepEffect(Document& doc, RecordKind kind, const StepEffect& effect) {
  Recording::State& s = doc.recording.Get();
  if (!Recordable(s) || !s.started) return;
  const bool strokeStep = kind == RecordKind::kCommit && effect.serial != 0 && effect.serial == s.strokeSerial;
  Append(s, kind, [&](ByteWriter& w) {
    w.Put(effect.serial);
    w.Put(R().cause);
    w.Put(
        static_cast<std::uint8_t>((effect.stack != nullptr ? 1 : 0) | (effect.merged ? 2 : 0) | (strokeStep ? 4 : 0)));
    if (effect.stack != nullptr) WriteStackState(w, *effect.stack, &s.selection);
    // The pixels a stroke of the step changed are made again by its replay.
    const std::size_t count = strokeStep ? 0 : effect.pixels.size();
    w.Put(static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
      const LayerPixelsChange& change = effect.pixels[i];
      const Layer* layer = doc.FindLayer(change.layer);
      w.Put(change.layer);
      w.Put(static_cast<std::uint8_t>(change.whole ? 1 : 0));
      if (change.whole) {
        WriteImage(w, layer != nullptr ? layer->pixels : Image());
        continue;
      }
      std::vector<Color> bytes;
      std::vector<Rect> tiles;
      for (const Rect& t : change.tiles) {
        if (layer == nullptr) break;
        const Rect r = Intersect(t, layer->pixels.Bounds());
        if (r.Empty()) continue;
        tiles.push_back(r);
        for (int y = r.y; y < r.y + r.h; ++y) {
          bytes.insert(bytes.end(), layer->pixels.Row(y) + r.x, layer->pixels.Row(y) + r.x + r.w);
        }
      }
      w.Put(static_cast<std::uint32_t>(tiles.size()));
      for (const Rect& r : tiles) {
        for (int v : {r.x, r.y, r.w, r.h}) w.Put(static_cast<std::int32_t>(v));
      }
      w.PutPacked(bytes.data(), bytes.size() * sizeof(Color));
    }
  });
  if (effect.stack != nullptr) s.selection = effect.stack->selection;
  if (strokeStep) s.strokeSerial = 0;
}

void RecordStrokeBegins(Document& doc, StrokeStart start, const BrushEngine& engine) {
  Recording::State& s = doc.recording.Get();
  if (!Recordable(s)) return;
  EnsureStarted(s, doc);
  if (s.stroke) FinishStroke(s, doc, 0, {});
  if (s.randomEra != RandomEra()) {
    s.randomEra = RandomEra();
    s.randomBase = RandomDraws();
    const std::string state = RandomStateText();
    Append(s, RecordKind::kRandom, [&](ByteWriter& w) { w.PutText(state); });
  }
  start.draws = RandomDraws() - s.randomBase;
  start.source = StorePicture(s, engine.source);
  start.mixedColor = engine.mixedColor;
  start.viscosityCounter = engine.viscosityCounter;
  // The prepared brush is stored only when preparing it from the source now would not give it.
  const bool same = PreparedFromSource(engine, start.settings, start.source);
  start.prepared = same ? 0 : StorePicture(s, engine.prepared);
  if (!same && start.prepared == 0) start.prepared = 1;  // none: an empty prepared brush, stored as such
  PendingStroke& p = s.stroke.emplace();
  p.layer = start.layer;
  p.serial = start.serial;
  ByteWriter w(p.start);
  WriteStrokeStart(w, start);
  s.strokeSerial = start.serial;
}

void RecordStrokeEvent(Document& doc, const StrokeEvent& event) {
  Recording::State& s = doc.recording.Get();
  if (!s.stroke || !R().on) return;
  ByteWriter w(s.stroke->events);
  WriteStrokeEvent(w, event);
}

void RecordStrokeEnds(Document& doc, std::uint32_t dabs, const Rect& changed) {
  Recording::State& s = doc.recording.Get();
  if (!R().on) return;
  FinishStroke(s, doc, dabs, changed);
}

void StartRecordingFrom(Document& doc) {
  Recording::State& s = doc.recording.Get();
  s = Recording::State{};
  if (!R().on) return;
  EnsureStarted(s, doc);
}

void RecordRelabel(Document& doc, const std::vector<std::pair<LayerId, LayerId>>& ids) {
  Recording::State& s = doc.recording.Get();
  if (!Recordable(s) || !s.started) return;
  WriteRelabel(s, ids);
}

std::uint64_t RecordingParts::Bytes() const {
  std::uint64_t n = 0;
  for (const auto& p : parts) n += p->size();
  return n;
}

RecordingParts RecordingOf(const Document& doc) {
  Recording::State& s = doc.recording.Get();  // a file's recording is read now if it was not yet
  RecordingParts out;
  if (!R().on || !s.started || s.era != R().era) return out;
  std::string error;
  TakePending(s, doc, error);
  out.parts.assign(s.sealed.begin(), s.sealed.end());
  if (!s.open.empty()) out.parts.push_back(std::make_shared<const std::string>(s.open));
  return out;
}

std::string RecordingFileBytes(const Document& doc) {
  const RecordingParts parts = RecordingOf(doc);
  if (parts.parts.empty()) return {};
  std::string out = RecordingHeader();
  out.reserve(out.size() + parts.Bytes() + 64);
  for (const auto& p : parts.parts) out += *p;
  // The layers' ids as they stand, in order: an opened file numbers its
  // layers afresh, and this says which new id each recorded one becomes.
  Recording::State ids;
  Append(ids, RecordKind::kRelabel, [&](ByteWriter& w) {
    w.Put(static_cast<std::uint32_t>(doc.layers.size()));
    for (const Layer& layer : doc.layers) {
      w.Put(layer.id);
      w.Put(layer.id);
    }
  });
  // Once is enough when the recording ends with these very ids already.
  const Recording::State& s = doc.recording.Get();
  const bool endsWithThem = s.lastKind == RecordKind::kRelabel && s.lastRecordBytes == ids.open.size() &&
                            std::string_view(out).ends_with(ids.open);
  if (!endsWithThem) out += ids.open;
  return out;
}

bool AdoptRecording(Document& doc, std::string_view bytes, std::string& error) {
  const auto copy = std::make_shared<const std::string>(bytes);
  AdoptRecordingLater(
      doc,
      [copy](std::string& out, std::string&) {
        out = *copy;
        return true;
      },
      bytes.size());
  Recording::State& s = doc.recording.Get();
  if (!s.pending) return true;  // recording is off
  return TakePending(s, doc, error);
}

void AdoptRecordingLater(Document& doc, RecordingSource source, std::uint64_t declaredBytes) {
  Recording::State& s = doc.recording.Get();
  s = Recording::State{};
  if (!R().on) return;
  s.started = true;
  s.era = R().era;
  s.pending = std::move(source);
  for (const Layer& layer : doc.layers) s.pendingIds.push_back(layer.id);
  s.pendingBytes = declaredBytes;
  s.bytes = declaredBytes;
  s.sinceCheckpoint = declaredBytes;
  // The selection the recording ends with is not known without reading it
  // all: the next stack written says its own.
  s.selection = nullptr;
}

std::uint64_t RecordingBytes(const Document& doc) { return doc.recording.Get().bytes; }

bool TakeRecordingCutNotice(Document& doc) {
  Recording::State& s = doc.recording.Get();
  return std::exchange(s.cutNotice, false);
}

}  // namespace colvaro
