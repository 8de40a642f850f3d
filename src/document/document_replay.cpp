/*
 * Turns a recording into a list of operations with a share of work each, then runs them in small
 * steps on a private Document. A step starts the next operation or, while a stroke runs, feeds
 * that stroke one event, so no other record changes the layers under it. Order matters: stacks are
 * read against the last selection written, and strokes need earlier pictures and the count of
 * random draws. The first error stops the replay for good. CheckReplay takes the same path and
 * compares the outcome with the given document.
 */
#include "document/document_replay.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "document/canvas_reference.h"
#include "document/canvas_stack.h"
#include "document/layer_stack_state.h"
#include "document/recording_format.h"
#include "paint/brush.h"
#include "paint/stroke.h"
#include "platform/random.h"

namespace colvaro {

namespace {

constexpr Color kWhite = 0xFFFFFFFFu;

// One operation of the recording: a record that changes the painting.
struct Operation {
  RecordView record;
  std::uint64_t work = 1;  // a stroke's dabs, else 1
  bool skipped = false;    // left out (undone work), its records still read for what later ones refer to
};

// The composite over white at one pixel, as the canvas gives the colour mix.
class CompositeSampler : public ColourSampler {
 public:
  // Called once for a stroke: the stack cannot change before the stroke ends, so the plan holds
  // until then. The pixels are looked up anew in each Sample, which therefore sees the layers as
  // they are at that moment.
  void Bind(const Document* doc, bool atPointer) {
    doc_ = doc;
    atPointer_ = atPointer;
    plan_ = MakeStackPlan(doc->layers);
  }
  void PointAt(int x, int y) {
    px_ = x;
    py_ = y;
  }
  bool Sample(const DabPoint& at, Color& colour) const override {
    // In pointer mode the dabs of one event share the place set by PointAt; otherwise the dab's
    // own pixel counts. Outside the canvas there is no colour to give.
    const int x = atPointer_ ? px_ : DabPixelX(at), y = atPointer_ ? py_ : DabPixelY(at);
    if (x < 0 || y < 0 || x >= doc_->width || y >= doc_->height) return false;
    const LayerVectorPixels pixels(doc_->layers);
    ComposeStackArea(plan_, pixels, {x, y, 1, 1}, {0, 0, doc_->width, doc_->height}, kWhite, &colour, 1);
    return true;
  }

 private:
  const Document* doc_ = nullptr;
  bool atPointer_ = false;
  int px_ = 0, py_ = 0;
  StackPlan plan_;
};

// For a stroke on a mask: the mask's own value as a grey in place of the composite, so 128 gives
// RGB(128, 128, 128).
class MaskGreySampler : public ColourSampler {
 public:
  const Image* mask = nullptr;
  bool Sample(const DabPoint& at, Color& colour) const override {
    const int x = DabPixelX(at), y = DabPixelY(at);
    if (mask == nullptr || x < 0 || y < 0 || x >= mask->width || y >= mask->height) return false;
    const std::uint32_t v = MaskValue(mask->At(x, y));
    colour = RGB(v, v, v);
    return true;
  }
};

class Replay final : public DocumentReplay {
 public:
  Replay(RecordingParts parts, const ReplayOptions& options, int width, int height)
      : parts_(std::move(parts)), width_(width), height_(height) {
    Index(options);
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  std::uint64_t TotalWork() const override { return total_; }
  std::uint64_t WorkDone() const override { return done_; }
  std::string Error() const override { return error_; }
  std::size_t Operations() const override { return operations_.size(); }
  // next_ has already passed a stroke that is still running, so that one is taken off.
  std::size_t OperationsDone() const override { return next_ - (stroke_ ? 1 : 0); }
  const Document& Replayed() const override { return doc_; }
  std::size_t FirstDivergence() const override { return divergence_; }

  // May stop in the middle of a stroke, and may go beyond `work`, since one event can paint
  // several dabs. Records without work that follow the target wait for the next call.
  bool AdvanceTo(std::uint64_t work) override {
    UseRandomGenerator scope(random_);
    while (error_.empty() && done_ < work && (stroke_ || next_ < operations_.size())) Step();
    return error_.empty();
  }

  // Also finishes a stroke that AdvanceTo left running, even when n is already reached. An n past
  // the end is cut to the number of operations.
  bool AdvanceToOperation(std::size_t n) override {
    UseRandomGenerator scope(random_);
    while (error_.empty() && (stroke_ || next_ < std::min(n, operations_.size()))) Step();
    return error_.empty();
  }

  // The frame keeps the size given at the start, while the painting may differ on the way. A
  // painting of 800 x 600 in a frame of 1000 x 500 fills the left 800 columns, loses its lowest
  // 100 rows, and leaves the other columns transparent.
  void Compose(Image& picture) const override {
    MakeImage(picture, width_, height_, 32);
    std::fill(picture.pixels.begin(), picture.pixels.end(), Color{0});
    if (doc_.layers.empty()) return;
    Image own;
    ComposeStackImage(MakeStackPlan(doc_.layers), LayerVectorPixels(doc_.layers), {0, 0, doc_.width, doc_.height}, 0u,
                      own);
    const int w = std::min(width_, own.width), h = std::min(height_, own.height);
    for (int y = 0; y < h; ++y) std::copy_n(own.Row(y), w, picture.Row(y));
  }

 private:
  void Fail(const std::string& why) {
    if (error_.empty()) error_ = why;
  }

  // The operations, and which are left out: the steps whose last undo or
  // redo was an undo, with their strokes and their undos and redos.
  void Index(const ReplayOptions& options) {
    std::vector<RecordView> views;
    for (const auto& part : parts_.parts) {
      if (!SplitRecords(*part, views, error_)) return;
    }
    if (views.empty() || views.front().kind != RecordKind::kSnapshot) {
      Fail("the recording does not begin with a snapshot");
      return;
    }
    // A later record overwrites an earlier one for the same step: undo, redo, undo leaves kUndo,
    // so the step counts as undone, while undo, redo leaves kRedo and keeps it.
    std::unordered_map<std::uint64_t, RecordKind> last;
    for (const RecordView& v : views) {
      if (v.kind == RecordKind::kUndo || v.kind == RecordKind::kRedo) {
        ByteReader r(v.payload);
        last[r.Get<std::uint64_t>()] = v.kind;
      }
    }
    std::unordered_set<std::uint64_t> undone;
    if (options.leaveOutUndone) {
      for (const auto& [serial, kind] : last) {
        if (kind == RecordKind::kUndo) undone.insert(serial);
      }
    }
    for (const RecordView& v : views) {
      Operation op{v, 1, false};
      ByteReader r(v.payload);
      // Pictures and random states paint nothing and weigh nothing. A snapshot, a picture, a
      // stroke of 80 dabs and a commit come to 1 + 0 + 80 + 1 = 82.
      switch (v.kind) {
        case RecordKind::kPicture:
        case RecordKind::kRandom:
          op.work = 0;
          break;
        case RecordKind::kStroke: {
          const StrokeStart start = ReadStrokeStart(r);
          const StrokeEnd end = ReadStrokeEnd(r);
          op.work = end.dabs;
          op.skipped = start.serial != 0 && undone.contains(start.serial);
          break;
        }
        case RecordKind::kCommit:
        case RecordKind::kUndo:
        case RecordKind::kRedo:
          op.skipped = undone.contains(r.Get<std::uint64_t>());
          break;
        default:
          break;
      }
      if (r.Failed()) {
        Fail("a record of the recording is cut short");
        return;
      }
      // Left-out operations weigh nothing, so AdvanceTo passes them without using up the work it
      // was asked for.
      if (op.skipped) op.work = 0;
      total_ += op.work;
      operations_.push_back(op);
    }
  }

  void Step() {
    if (stroke_) {
      StrokeEvent();
      return;
    }
    // From here on next_ is this record's 1-based number, which the first-snapshot test, the error
    // text and the stroke's `operation` rely on.
    const Operation& op = operations_[next_++];
    ByteReader r(op.record.payload);
    switch (op.record.kind) {
      case RecordKind::kSnapshot:
        Snapshot(r, next_ == 1);
        break;
      case RecordKind::kCommit:
      case RecordKind::kUndo:
      case RecordKind::kRedo:
        Effect(r, op.skipped);
        break;
      case RecordKind::kPicture: {
        const auto hash = r.Get<std::uint64_t>();
        Image image;
        if (ReadImage(r, image)) pictures_[hash] = std::move(image);
        break;
      }
      case RecordKind::kRandom:
        // This acts on the generator in use, which is random_ because both Advance methods open a
        // UseRandomGenerator scope; Step must not run outside one.
        if (!SetRandomState(r.GetText(1 << 16))) r.Fail();
        break;
      case RecordKind::kStroke:
        if (!op.skipped) BeginStroke(r);
        break;
      case RecordKind::kRelabel:
        Relabel(r);
        break;
    }
    if (r.Failed()) Fail("record " + std::to_string(next_) + " of the recording cannot be read");
    // A stroke that has just begun adds nothing here, because StrokeEvent counts its dabs as they
    // are painted.
    if (!stroke_) done_ += op.work;
  }

  // The first snapshot makes the painting; a later one (a checkpoint) only
  // says what the next stacks may refer to.
  void Snapshot(ByteReader& r, bool first) {
    LayerStackState stack;
    if (!ReadStackState(r, stack, selection_)) return;
    selection_ = stack.selection;
    if (!first) return;
    ApplyStack(stack);
    for (Layer& layer : doc_.layers) {
      if (!ReadImage(r, layer.pixels)) return;
    }
  }

  // Layers are matched by id, so one that was moved or renamed keeps its pixels. A layer missing
  // from the new stack goes away with `old`, and one new to it stays empty until the caller reads
  // its pixels from the record.
  void ApplyStack(const LayerStackState& stack) {
    std::vector<Layer> old = std::move(doc_.layers);
    doc_.layers.clear();
    for (const LayerInfo& info : stack.layers) {
      Layer layer;
      static_cast<LayerInfo&>(layer) = info;
      for (Layer& was : old) {
        if (was.id == info.id) layer.pixels = std::move(was.pixels);
      }
      doc_.layers.push_back(std::move(layer));
    }
    doc_.activeLayer = stack.activeLayer;
    doc_.selection = stack.selection;
    doc_.width = stack.docWidth;
    doc_.height = stack.docHeight;
  }

  void Effect(ByteReader& r, bool skipped) {
    r.Get<std::uint64_t>();  // the step
    r.Get<std::uint32_t>();  // what made it
    const auto flags = r.Get<std::uint8_t>();
    if ((flags & 1) != 0) {
      LayerStackState stack;
      // Read even for a left-out step, because the next stack is read against selection_ and must
      // find the selection written here.
      if (!ReadStackState(r, stack, selection_)) return;
      selection_ = stack.selection;
      if (!skipped) ApplyStack(stack);
    }
    if (skipped) return;
    const std::uint32_t layers = r.GetCount(5);
    for (std::uint32_t i = 0; i < layers && !r.Failed(); ++i) {
      const auto id = r.Get<LayerId>();
      const bool whole = r.Get<std::uint8_t>() != 0;
      Layer* layer = doc_.FindLayer(id);
      if (whole) {
        Image image;
        // The image is read even when the layer does not exist, to bring the reader to the next
        // entry.
        if (ReadImage(r, image) && layer != nullptr) layer->pixels = std::move(image);
        continue;
      }
      const std::uint32_t tiles = r.GetCount(16);
      std::vector<Rect> rects(tiles);
      std::size_t pixels = 0;
      for (Rect& t : rects) {
        t.x = r.Get<std::int32_t>();
        t.y = r.Get<std::int32_t>();
        t.w = r.Get<std::int32_t>();
        t.h = r.Get<std::int32_t>();
        // The rows below are written through plain pointers, so a tile must lie wholly inside its
        // layer. The whole list is tested before a pixel of this layer changes.
        if (layer == nullptr || t.Empty() || Intersect(t, layer->pixels.Bounds()) != t) {
          r.Fail();
          return;
        }
        pixels += static_cast<std::size_t>(t.w) * t.h;
      }
      // The size follows from the tiles' own numbers, so the reader is asked before memory is
      // taken. Tiles of 64 x 64 and 64 x 10 need 4096 + 640 = 4736 pixels, and the second one's
      // rows start at 4096 in the unpacked data.
      if (!r.CouldUnpackTo(pixels * sizeof(Color))) return;
      std::vector<Color> bytes(pixels);
      if (!r.GetPacked(bytes.data(), bytes.size() * sizeof(Color))) return;
      std::size_t at = 0;
      for (const Rect& t : rects) {
        for (int y = t.y; y < t.y + t.h; ++y, at += static_cast<std::size_t>(t.w)) {
          std::copy_n(bytes.data() + at, t.w, layer->pixels.Row(y) + t.x);
        }
      }
    }
  }

  void Relabel(ByteReader& r) {
    const std::uint32_t n = r.GetCount(8);
    std::vector<std::pair<LayerId, LayerId>> ids;
    for (std::uint32_t i = 0; i < n && !r.Failed(); ++i) {
      const auto from = r.Get<LayerId>();
      ids.emplace_back(from, r.Get<LayerId>());
    }
    // Looks an id up once in the list, so a swap works: with 3 to 5 and 5 to 3, layer 3 becomes 5
    // and is not turned back. Ids not listed stay as they are.
    auto map = [&](LayerId id) {
      for (const auto& [from, to] : ids) {
        if (from == id) return to;
      }
      return id;
    };
    for (Layer& layer : doc_.layers) {
      layer.id = map(layer.id);
      layer.parent = map(layer.parent);
    }
    doc_.activeLayer = map(doc_.activeLayer);
  }

  const Image* Picture(std::uint64_t hash) {
    const auto it = pictures_.find(hash);
    if (it == pictures_.end()) {
      Fail("a stroke's brush picture is missing from the recording");
      return nullptr;
    }
    return &it->second;
  }

  // Filled by position in BeginStroke, so the order of the fields matters. workBefore is done_ at
  // the stroke's start, `dabs` counts what the replay paints, and `operation` is the 1-based
  // number reported as the divergence.
  struct RunningStroke {
    ByteReader events;
    StrokeEnd end;
    std::uint64_t workBefore = 0;
    std::uint32_t dabs = 0;
    LayerId layer = 0;
    std::size_t operation = 0;
  };

  void BeginStroke(ByteReader& r) {
    const StrokeStart start = ReadStrokeStart(r);
    const StrokeEnd end = ReadStrokeEnd(r);
    if (r.Failed()) return;
    engine_.source = Image();
    if (start.source != 0) {
      const Image* source = Picture(start.source);
      if (source == nullptr) return;
      engine_.source = *source;
    }
    engine_.mixedColor = start.mixedColor;
    engine_.viscosityCounter = start.viscosityCounter;
    // 0 prepares the brush again from the settings and 1 leaves the prepared image empty; other
    // values are the hash of a picture that an earlier record must have brought.
    if (start.prepared == 0) {
      PrepareBrush(engine_, start.settings);
    } else if (start.prepared == 1) {
      engine_.prepared = Image();
    } else {
      const Image* prepared = Picture(start.prepared);
      if (prepared == nullptr) return;
      engine_.prepared = *prepared;
    }
    // start.draws counts from the generator's beginning. Left-out strokes made no draws here, so
    // the generator may be behind: recorded at 1500 and now at 1200, it skips 300. It cannot go
    // back, so being ahead is an error.
    if (start.draws < RandomDraws()) {
      Fail("the recording's random draws go back");
      return;
    }
    SkipRandomDraws(start.draws - RandomDraws());
    Layer* layer = doc_.FindLayer(start.layer);
    // A stroke whose layer does not exist still needs an image to refer to: the empty none_.
    Image& pixels = layer != nullptr ? layer->pixels : none_;
    const ColourSampler* sampler = &composite_;
    if (start.sampler == SamplerKind::kMask) {
      mask_.mask = &pixels;
      sampler = &mask_;
    } else {
      composite_.Bind(&doc_, start.sampler == SamplerKind::kPointer);
    }
    const Selection* selected = start.selection ? doc_.ActiveSelection() : nullptr;
    // coverage_, like the samplers, is a member because paint_ is handed its address and goes on
    // painting after this method returns.
    coverage_ = selected != nullptr ? CoveragePlane{selected->Values().data(), selected->Width(), selected->Height()}
                                    : CoveragePlane{};
    paint_.Begin(engine_, {pixels, nullptr, sampler, selected != nullptr ? &coverage_ : nullptr, start.keepAlpha},
                 start.settings);
    // Comes last, so that the failures above leave no running stroke behind. The reader is copied
    // where it stands, at the first event.
    stroke_.emplace(RunningStroke{r, end, done_, 0, start.layer, next_});
  }

  void StrokeEvent() {
    RunningStroke& s = *stroke_;
    if (s.events.AtEnd()) {
      paint_.End();
      const Layer* layer = doc_.FindLayer(s.layer);
      const std::uint64_t hash =
          layer != nullptr && !layer->pixels.pixels.empty() ? AreaHash(layer->pixels, s.end.changed) : 0;
      // The changed area's hash and the number of dabs must both match the record. Only the first
      // difference is kept, since later ones may merely follow from it.
      if ((hash != s.end.hash || s.dabs != s.end.dabs) && divergence_ == 0) divergence_ = s.operation;
      // Takes the recorded number of dabs, whatever the replay painted, so that the work done
      // still adds up to total_.
      done_ = s.workBefore + s.end.dabs;
      stroke_.reset();
      return;
    }
    const colvaro::StrokeEvent e = ReadStrokeEvent(s.events);
    if (s.events.Failed()) {
      Fail("a stroke of the recording is cut short");
      stroke_.reset();
      return;
    }
    // Where the record tells no pointer position, the event's own position stands in for it.
    if (e.pointerTold) {
      composite_.PointAt(e.pointerX, e.pointerY);
    } else {
      composite_.PointAt(DabPixelX({e.x, e.y}), DabPixelY({e.x, e.y}));
    }
    const DabListener count = [&s](const DabChange&) { ++s.dabs; };
    switch (e.kind) {
      case StrokeEventKind::kPress:
        paint_.Press({e.x, e.y, e.pressure}, count);
        break;
      case StrokeEventKind::kFollow:
        paint_.Follow({e.x, e.y, e.pressure}, count);
        break;
      case StrokeEventKind::kRelease:
        paint_.Release(count);
        break;
      case StrokeEventKind::kBegin:
        break;
    }
    // Held at the recorded number: if 130 dabs are painted where 120 were recorded, the stroke
    // still counts as 120 and WorkDone stays within TotalWork.
    done_ = s.workBefore + std::min(s.dabs, s.end.dabs);
  }

  RecordingParts parts_;
  int width_, height_;
  std::vector<Operation> operations_;
  std::uint64_t total_ = 0;
  std::uint64_t done_ = 0;
  std::size_t next_ = 0;
  std::string error_;
  std::size_t divergence_ = 0;
  Document doc_;
  std::shared_ptr<const Selection> selection_;  // the selection the records last wrote
  std::unordered_map<std::uint64_t, Image> pictures_;
  RandomGenerator random_;
  BrushEngine engine_;
  Stroke paint_;
  std::optional<RunningStroke> stroke_;
  CompositeSampler composite_;
  MaskGreySampler mask_;
  CoveragePlane coverage_;
  Image none_;
};

// Compares field by field, so a field added to LayerInfo must be added here too, or CheckReplay
// will not notice when it differs.
bool SameInfo(const LayerInfo& a, const LayerInfo& b) {
  return a.id == b.id && a.name == b.name && a.blendMode == b.blendMode && a.opacity == b.opacity &&
         a.locked == b.locked && a.visible == b.visible && a.keepAlpha == b.keepAlpha && a.kind == b.kind &&
         a.parent == b.parent && a.passThrough == b.passThrough && a.clip == b.clip && a.maskEnabled == b.maskEnabled &&
         a.adjustment == b.adjustment;
}

}  // namespace

std::unique_ptr<DocumentReplay> MakeReplay(const Document& doc, const ReplayOptions& options) {
  RecordingParts parts = RecordingOf(doc);
  if (parts.parts.empty()) {
    // Nothing recorded: the painting as it stands is all there is.
    Document copy;
    copy.width = doc.width;
    copy.height = doc.height;
    copy.layers = doc.layers;
    copy.activeLayer = doc.activeLayer;
    copy.selection = doc.selection;
    StartRecordingFrom(copy);
    parts = RecordingOf(copy);
  }
  // Frames get the size the document has now, which may not be the size its recording began with.
  return std::make_unique<Replay>(std::move(parts), options, doc.width, doc.height);
}

std::unique_ptr<FrameSource> MakeDocumentReplay(const Document& doc, const ReplayOptions& options) {
  return MakeReplay(doc, options);
}

ReplayCheck CheckReplay(const Document& doc) {
  ReplayCheck check;
  check.recorded = !RecordingOf(doc).parts.empty();
  if (!check.recorded) return check;
  const auto replay = MakeReplay(doc, ReplayOptions{false});
  check.operations = replay->Operations();
  // Both calls are needed: AdvanceTo stops once the work is reached, which can leave the last
  // stroke without its closing check and records without work unread. AdvanceToOperation runs
  // those too.
  if (!replay->AdvanceTo(replay->TotalWork()) || !replay->AdvanceToOperation(replay->Operations())) {
    check.detail = replay->Error();
    return check;
  }
  check.firstDivergence = replay->FirstDivergence();
  const Document& got = replay->Replayed();
  if (got.width != doc.width || got.height != doc.height) {
    check.detail = "the replayed size differs";
  } else if (got.layers.size() != doc.layers.size()) {
    check.detail = "the replay has " + std::to_string(got.layers.size()) + " layers, the document " +
                   std::to_string(doc.layers.size());
  } else {
    for (std::size_t i = 0; i < doc.layers.size() && check.detail.empty(); ++i) {
      const Layer& a = got.layers[i];
      const Layer& b = doc.layers[i];
      if (!SameInfo(a, b)) {
        check.detail = "layer " + std::to_string(i + 1) + "'s attributes differ";
      } else if (a.pixels.width != b.pixels.width || a.pixels.height != b.pixels.height ||
                 a.pixels.pixels != b.pixels.pixels) {
        std::size_t differing = 0;
        if (a.pixels.pixels.size() == b.pixels.pixels.size()) {
          for (std::size_t k = 0; k < a.pixels.pixels.size(); ++k)
            differing += a.pixels.pixels[k] != b.pixels.pixels[k];
        }
        check.detail = "layer " + std::to_string(i + 1) + ": " + std::to_string(differing) + " pixels differ";
      }
    }
  }
  // Equal layers at the end are not enough: a stroke that came out differently may have been
  // painted over or undone later, and it still makes the check fail.
  check.equal = check.detail.empty() && check.firstDivergence == 0;
  if (check.detail.empty() && check.firstDivergence != 0) check.detail = "a stroke's pixels differed on the way";
  return check;
}

}  // namespace colvaro
