/*
 * Turns layer stacks, stroke data and images into bytes and back, field by field with no tags, so
 * each Write and its Read must keep the same order and widths. Readers mark a bad value on the
 * ByteReader and mostly read on, so a caller has to look at Failed, or at the returned bool,
 * before using the result. Framing is separate from the payloads: RecordsAfterHeader strips the
 * header and SplitRecords cuts the rest into views, whose payloads the Read functions can take
 * apart.
 */
#include "document/recording_format.h"

#include "document/document_limits.h"
#include "document/layer_stack_state.h"
#include "document/selection.h"

namespace colvaro {

namespace {

// Bounds for the readers: a text over 65536 bytes or a layer with more than 4096 attributes fails
// the read, whatever a damaged length claims.
constexpr std::size_t kMostText = 1 << 16;
constexpr std::size_t kMostAttributes = 1 << 12;

// All the numbers are written whatever the kind is, so the block has one size and ReadAdjustment
// needs no case for each kind.
void WriteAdjustment(ByteWriter& w, const Adjustment& a) {
  w.Put(static_cast<std::uint8_t>(a.kind));
  for (int v : {a.black, a.white, a.gamma, a.brightness, a.contrast, a.saturation, a.radius, a.block}) {
    w.Put(static_cast<std::int32_t>(v));
  }
  for (const auto& range : a.balance) {
    for (int v : range) w.Put(static_cast<std::int32_t>(v));
  }
}

Adjustment ReadAdjustment(ByteReader& r) {
  Adjustment a;
  a.kind = static_cast<AdjustmentKind>(r.Get<std::uint8_t>());
  for (int* v : {&a.black, &a.white, &a.gamma, &a.brightness, &a.contrast, &a.saturation, &a.radius, &a.block}) {
    *v = r.Get<std::int32_t>();
  }
  for (auto& range : a.balance) {
    for (int& v : range) v = r.Get<std::int32_t>();
  }
  return a;
}

// Put takes its width from the field's type, while ReadInfo names the width itself. Changing a
// field's type in LayerInfo therefore shifts everything after it unless the reader changes too.
void WriteInfo(ByteWriter& w, const LayerInfo& l) {
  w.Put(l.id);
  w.PutText(l.name);
  w.Put(l.blendMode);
  w.Put(l.opacity);
  w.Put(l.locked);
  w.Put(l.visible);
  w.Put(l.keepAlpha);
  w.Put(static_cast<std::int8_t>(l.kind));
  w.Put(l.parent);
  w.Put(l.passThrough);
  w.Put(l.folded);
  w.Put(l.clip);
  w.Put(l.maskEnabled);
  WriteAdjustment(w, l.adjustment);
  w.PutText(l.otherCompositeOp);
  w.Put(static_cast<std::uint32_t>(l.otherAttributes.size()));
  for (const auto& [name, value] : l.otherAttributes) {
    w.PutText(name);
    w.PutText(value);
  }
}

LayerInfo ReadInfo(ByteReader& r) {
  LayerInfo l;
  l.id = r.Get<LayerId>();
  l.name = r.GetText(kMostText);
  l.blendMode = r.Get<std::int8_t>();
  l.opacity = r.Get<std::uint8_t>();
  l.locked = r.Get<std::int8_t>();
  l.visible = r.Get<std::int8_t>();
  l.keepAlpha = r.Get<std::int8_t>();
  const auto kind = r.Get<std::int8_t>();
  // The cast below still happens for a bad kind; ReadStackState then returns false, which tells
  // the caller not to use the layer.
  if (kind < 0 || kind > static_cast<std::int8_t>(LayerKind::kMask)) r.Fail();
  l.kind = static_cast<LayerKind>(kind);
  l.parent = r.Get<LayerId>();
  l.passThrough = r.Get<std::int8_t>();
  l.folded = r.Get<std::int8_t>();
  l.clip = r.Get<std::int8_t>();
  l.maskEnabled = r.Get<std::int8_t>();
  l.adjustment = ReadAdjustment(r);
  l.otherCompositeOp = r.GetText(kMostText);
  // An attribute takes at least 8 bytes, the two lengths of its texts, so 80 bytes left cannot
  // claim 11 of them.
  const std::uint32_t n = r.GetCount(8);
  if (n > kMostAttributes) r.Fail();
  for (std::uint32_t i = 0; i < n && !r.Failed(); ++i) {
    std::string name = r.GetText(kMostText);
    std::string value = r.GetText(kMostText);
    l.otherAttributes.emplace_back(std::move(name), std::move(value));
  }
  return l;
}

bool SideOk(int side) { return side >= 1 && side <= kMaxDocumentSide; }

}  // namespace

// Tag 1 is chosen by comparing pointers, not contents: an equal mask held in another object is
// stored again in full. With a null sameAs tag 1 is never written, so the stack can be read
// without knowing an earlier one.
void WriteStackState(ByteWriter& w, const LayerStackState& state, const std::shared_ptr<const Selection>* sameAs) {
  w.Put(state.docWidth);
  w.Put(state.docHeight);
  w.Put(state.activeLayer);
  w.Put(static_cast<std::uint32_t>(state.layers.size()));
  for (const LayerInfo& l : state.layers) WriteInfo(w, l);
  // The selection: 0 none, 1 the one before, 2 one of its own.
  if (!state.selection) {
    w.Put(std::uint8_t{0});
  } else if (sameAs != nullptr && *sameAs == state.selection) {
    w.Put(std::uint8_t{1});
  } else {
    const Selection& s = *state.selection;
    w.Put(std::uint8_t{2});
    w.Put(static_cast<std::int32_t>(s.Width()));
    w.Put(static_cast<std::int32_t>(s.Height()));
    w.PutPacked(s.Values().data(), s.Values().size());
  }
}

// Clears the state first and may leave it partly filled on false. The previous selection must be
// the one the writer compared with, or tag 1 brings back a different mask.
bool ReadStackState(ByteReader& r, LayerStackState& state, const std::shared_ptr<const Selection>& previous) {
  state = {};
  state.docWidth = r.Get<std::int16_t>();
  state.docHeight = r.Get<std::int16_t>();
  state.activeLayer = r.Get<LayerId>();
  // 40 is below the least a layer takes: its adjustment has 33 bytes before the balance, and its
  // two text lengths and attribute count add 12.
  const std::uint32_t n = r.GetCount(40);
  if (n > static_cast<std::uint32_t>(kMaxLayers) || !SideOk(state.docWidth) || !SideOk(state.docHeight)) r.Fail();
  for (std::uint32_t i = 0; i < n && !r.Failed(); ++i) state.layers.push_back(ReadInfo(r));
  // A reader that has already failed gives 0 here, so it passes through the case without a
  // selection and the return reports the failure.
  switch (r.Get<std::uint8_t>()) {
    case 0:
      break;
    case 1:
      state.selection = previous;
      break;
    case 2: {
      const auto width = r.Get<std::int32_t>(), height = r.Get<std::int32_t>();
      if (!SideOk(width) || !SideOk(height)) {
        r.Fail();
        break;
      }
      // Tested before any room is made: 1000 by 1000 needs 1000000 bytes, 968 after the division
      // by 1032, so it is refused with fewer than 904 bytes left.
      if (!r.CouldUnpackTo(static_cast<std::size_t>(width) * height)) break;
      auto s = std::make_shared<Selection>(width, height);
      std::vector<std::uint8_t> values(static_cast<std::size_t>(width) * height);
      if (!r.GetPacked(values.data(), values.size())) break;
      for (int y = 0; y < height; ++y) {
        std::copy_n(values.data() + static_cast<std::size_t>(y) * width, width, s->Row(y));
      }
      // Set only after every row is copied, so the breaks above leave no half-read selection in
      // the state.
      state.selection = std::move(s);
      break;
    }
    default:
      r.Fail();
  }
  return !r.Failed();
}

// A setting added here needs its Get at the same place in ReadSettings. It also changes the layout
// of the strokes, since nothing in the bytes marks where a field starts.
void WriteSettings(ByteWriter& w, const StrokeSettings& s) {
  w.Put(static_cast<std::uint8_t>(s.tool));
  w.Put(s.brushAlpha);
  w.Put(s.randomRotation);
  w.Put(s.brushRotation);
  w.Put(static_cast<std::uint8_t>(s.mixEnabled));
  w.Put(s.mixFactor);
  w.Put(s.colorFG);
  w.Put(s.eraserStrength);
  w.Put(s.eraserSize);
  w.Put(s.brushWidthPercent);
  w.Put(s.brushHeightPercent);
  w.Put(static_cast<std::uint8_t>(s.fixedSize));
  w.Put(s.viscosity);
  w.Put(s.brushSize);
  w.Put(s.space);
  w.Put(s.smoothing);
  w.Put(s.sizeMinPercent);
  w.Put(static_cast<std::uint8_t>(s.pressureSize));
  w.Put(static_cast<std::uint8_t>(s.pressureOpacity));
  w.Put(s.pressureGamma);
  w.Put(static_cast<std::uint8_t>(s.randomScatter));
  w.Put(s.brushScatter);
  w.Put(static_cast<std::uint8_t>(s.randomOpacity));
  w.Put(static_cast<std::uint8_t>(s.randomColor));
  w.Put(s.randomHue);
  w.Put(s.randomValue);
  w.Put(s.mirrorAxes);
}

StrokeSettings ReadSettings(ByteReader& r) {
  StrokeSettings s;
  const auto tool = r.Get<std::uint8_t>();
  // The fields after a bad tool are still asked for, but a failed reader gives zeros for them.
  if (tool > static_cast<std::uint8_t>(Tool::kBrushEraser)) r.Fail();
  s.tool = static_cast<Tool>(tool);
  s.brushAlpha = r.Get<std::uint8_t>();
  s.randomRotation = r.Get<std::int8_t>();
  s.brushRotation = r.Get<std::uint16_t>();
  s.mixEnabled = r.Get<std::uint8_t>() != 0;
  s.mixFactor = r.Get<float>();
  s.colorFG = r.Get<Color>();
  s.eraserStrength = r.Get<std::uint8_t>();
  s.eraserSize = r.Get<std::uint16_t>();
  s.brushWidthPercent = r.Get<std::int8_t>();
  s.brushHeightPercent = r.Get<std::int8_t>();
  s.fixedSize = r.Get<std::uint8_t>() != 0;
  s.viscosity = r.Get<std::int16_t>();
  s.brushSize = r.Get<std::uint16_t>();
  s.space = r.Get<std::int16_t>();
  s.smoothing = r.Get<std::int32_t>();
  s.sizeMinPercent = r.Get<std::int8_t>();
  s.pressureSize = r.Get<std::uint8_t>() != 0;
  s.pressureOpacity = r.Get<std::uint8_t>() != 0;
  s.pressureGamma = r.Get<std::int16_t>();
  s.randomScatter = r.Get<std::uint8_t>() != 0;
  s.brushScatter = r.Get<std::uint16_t>();
  s.randomOpacity = r.Get<std::uint8_t>() != 0;
  s.randomColor = r.Get<std::uint8_t>() != 0;
  s.randomHue = r.Get<std::uint8_t>();
  s.randomValue = r.Get<std::uint8_t>();
  s.mirrorAxes = r.Get<std::uint8_t>();
  // Past what the program paints with: not a recording it made.
  constexpr int kMostSize = 4096;
  if (s.brushSize > kMostSize || s.eraserSize > kMostSize) r.Fail();
  return s;
}

void WriteStrokeStart(ByteWriter& w, const StrokeStart& s) {
  w.Put(s.serial);
  w.Put(s.layer);
  w.Put(static_cast<std::uint8_t>(s.sampler));
  // Both set gives 3. Only the fact that a selection was used is kept here, not its mask.
  w.Put(static_cast<std::uint8_t>((s.keepAlpha ? 1 : 0) | (s.selection ? 2 : 0)));
  WriteSettings(w, s.settings);
  w.Put(s.mixedColor);
  w.Put(s.viscosityCounter);
  w.Put(s.source);
  w.Put(s.prepared);
  w.Put(s.draws);
}

StrokeStart ReadStrokeStart(ByteReader& r) {
  StrokeStart s;
  s.serial = r.Get<std::uint64_t>();
  s.layer = r.Get<LayerId>();
  const auto sampler = r.Get<std::uint8_t>();
  if (sampler > static_cast<std::uint8_t>(SamplerKind::kMask)) r.Fail();
  s.sampler = static_cast<SamplerKind>(sampler);
  const auto flags = r.Get<std::uint8_t>();
  s.keepAlpha = (flags & 1) != 0;
  s.selection = (flags & 2) != 0;
  s.settings = ReadSettings(r);
  s.mixedColor = r.Get<Color>();
  s.viscosityCounter = r.Get<std::int32_t>();
  s.source = r.Get<std::uint64_t>();
  s.prepared = r.Get<std::uint64_t>();
  s.draws = r.Get<std::uint64_t>();
  return s;
}

// An event: a byte (the kind in bits 0-1; bit 2: a pressure other than 1
// follows; bit 3: the pointer's pixel follows), then x and y for a press or a
// move, the pressure, the pointer.
void WriteStrokeEvent(ByteWriter& w, const StrokeEvent& e) {
  // Full pressure is left out because a fresh StrokeEvent already has 1. A press at 0.5 without a
  // pointer has the flags 1 | 4 = 5 and takes 13 bytes: flags, x, y and pressure. A begin at full
  // pressure takes one byte.
  const bool pressure = e.pressure != 1.0f;
  w.Put(static_cast<std::uint8_t>(static_cast<std::uint8_t>(e.kind) | (pressure ? 4 : 0) | (e.pointerTold ? 8 : 0)));
  // The x and y of a begin or a release are not kept; they read back as 0.
  if (e.kind == StrokeEventKind::kPress || e.kind == StrokeEventKind::kFollow) {
    w.Put(e.x);
    w.Put(e.y);
  }
  if (pressure) w.Put(e.pressure);
  if (e.pointerTold) {
    w.Put(e.pointerX);
    w.Put(e.pointerY);
  }
}

StrokeEvent ReadStrokeEvent(ByteReader& r) {
  StrokeEvent e;
  const auto flags = r.Get<std::uint8_t>();
  // The four bits in use reach 15 at most. The kind needs no check of its own, as two bits hold
  // exactly the four kinds.
  if (flags > 15) r.Fail();
  e.kind = static_cast<StrokeEventKind>(flags & 3);
  if (e.kind == StrokeEventKind::kPress || e.kind == StrokeEventKind::kFollow) {
    e.x = r.Get<float>();
    e.y = r.Get<float>();
  }
  if ((flags & 4) != 0) e.pressure = r.Get<float>();
  e.pointerTold = (flags & 8) != 0;
  if (e.pointerTold) {
    e.pointerX = r.Get<std::int32_t>();
    e.pointerY = r.Get<std::int32_t>();
  }
  return e;
}

void WriteStrokeEnd(ByteWriter& w, const StrokeEnd& e) {
  w.Put(e.dabs);
  for (int v : {e.changed.x, e.changed.y, e.changed.w, e.changed.h}) w.Put(static_cast<std::int32_t>(v));
  w.Put(e.hash);
}

StrokeEnd ReadStrokeEnd(ByteReader& r) {
  StrokeEnd e;
  e.dabs = r.Get<std::uint32_t>();
  for (int* v : {&e.changed.x, &e.changed.y, &e.changed.w, &e.changed.h}) *v = r.Get<std::int32_t>();
  e.hash = r.Get<std::uint64_t>();
  return e;
}

// An image without pixels still gets a packed block, a zlib stream of no bytes, which ReadImage
// has to take off as well.
void WriteImage(ByteWriter& w, const Image& image) {
  w.Put(static_cast<std::int32_t>(image.width));
  w.Put(static_cast<std::int32_t>(image.height));
  w.Put(static_cast<std::uint8_t>(image.depth));
  w.PutPacked(image.pixels.data(), image.pixels.size() * sizeof(Color));
}

bool ReadImage(ByteReader& r, Image& image) {
  const auto width = r.Get<std::int32_t>(), height = r.Get<std::int32_t>();
  const auto depth = r.Get<std::uint8_t>();
  // A reader that ran short gives zeros, which would pass for the empty image below; returning
  // here leaves the caller's image as it was.
  if (r.Failed()) return false;
  if (width == 0 && height == 0) {
    image = Image();
    return r.GetPacked(nullptr, 0);
  }
  // The order matters: the sides are bounded before they are multiplied, and MakeImage is reached
  // only when the bytes left could fill the picture.
  if (!SideOk(width) || !SideOk(height) || (depth != 24 && depth != 32) ||
      !r.CouldUnpackTo(static_cast<std::size_t>(width) * height * sizeof(Color)) ||
      !MakeImage(image, width, height, depth)) {
    r.Fail();
    return false;
  }
  return r.GetPacked(image.pixels.data(), image.pixels.size() * sizeof(Color));
}

std::uint64_t PictureHash(const Image& image) {
  if (image.pixels.empty()) return 0;
  // The size goes into the seed so that the same pixels laid out as 2 by 8 and as 4 by 4 start
  // from different values.
  const std::uint64_t seed = (static_cast<std::uint64_t>(image.width) << 40) ^
                             (static_cast<std::uint64_t>(image.height) << 16) ^ static_cast<std::uint64_t>(image.depth);
  return HashBytes(image.pixels.data(), image.pixels.size() * sizeof(Color), seed);
}

std::uint64_t AreaHash(const Image& image, const Rect& area) {
  // Clipping to the image first keeps the row pointers below inside its pixels.
  const Rect r = Intersect(area, image.Bounds());
  std::uint64_t h = 0x9e3779b97f4a7c15ull;
  // Every 8th row and the last: a stroke that went another way differs on
  // many rows, and the whole replay is compared byte for byte at its end.
  const auto row = [&](int y) { h = HashBytes(image.Row(y) + r.x, static_cast<std::size_t>(r.w) * 4, h); };
  if (r.Empty()) return 1;
  // Each row's hash seeds the next, so the order of rows counts. Of 20 rows the loop takes 0, 8
  // and 16 and the line after it adds 19; of 17 rows it already ends on the last, 16.
  for (int y = r.y; y < r.y + r.h; y += 8) row(y);
  if ((r.h - 1) % 8 != 0) row(r.y + r.h - 1);
  return h == 0 ? 1 : h;
}

// Appends to `out` without clearing it, and on false the records found so far stay there. The
// payloads are views into `bytes`, which must outlive them. Empty input is a valid run of no
// records.
bool SplitRecords(std::string_view bytes, std::vector<RecordView>& out, std::string& error) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (bytes.size() - at < kRecordFrameBytes) {
      error = "the recording ends inside a record";
      return false;
    }
    const auto kind = static_cast<std::uint8_t>(bytes[at]);
    std::uint32_t length;
    std::memcpy(&length, bytes.data() + at + 1, 4);
    at += kRecordFrameBytes;
    if (!KnownRecordKind(kind)) {
      error = "the recording holds a record of an unknown kind (" + std::to_string(kind) + ")";
      return false;
    }
    // Compared with what is left rather than by adding to the position, which a huge length could
    // overflow. A first record with a 12-byte payload puts the next frame at 17.
    if (length > bytes.size() - at) {
      error = "a record of the recording is longer than what is left of it";
      return false;
    }
    out.push_back({static_cast<RecordKind>(kind), bytes.substr(at, length)});
    at += length;
  }
  return true;
}

std::string RecordingHeader() {
  std::string header(kRecordingMagic, 4);
  ByteWriter w(header);
  w.Put(kRecordingVersion);
  w.Put(std::uint16_t{0});
  return header;
}

// `records` is set only on success and points into `bytes`. A header with nothing after it gives
// an empty view, which SplitRecords accepts.
bool RecordsAfterHeader(std::string_view bytes, std::string_view& records, std::string& error) {
  if (bytes.size() < kRecordingHeaderBytes || bytes.substr(0, 4) != std::string_view(kRecordingMagic, 4)) {
    error = "not a recording";
    return false;
  }
  std::uint16_t version;
  std::memcpy(&version, bytes.data() + 4, 2);
  // Only the exact version is read, newer and older ones alike refused, because the payloads carry
  // nothing that would show a changed layout.
  if (version != kRecordingVersion) {
    error = "a recording of another version (" + std::to_string(version) + ")";
    return false;
  }
  records = bytes.substr(kRecordingHeaderBytes);
  return true;
}

}  // namespace colvaro
