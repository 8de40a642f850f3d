#include "io/ora_read.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <new>
#include <vector>

#include "app/language.h"
#include "document/blend_modes.h"
#include "io/limit_messages.h"
#include "io/ora_recording.h"
#include "io/ora_reference.h"
#include "io/ora_stack.h"
#include "io/ora_tree.h"
#include "io/zip_archive.h"
#include "platform/codecs/png_codec.h"
#include "platform/parallel.h"

namespace colvaro {

namespace {

constexpr std::uint64_t kMaxEntries = 4096;
constexpr std::uint64_t kMaxStackXmlBytes = std::uint64_t{16} << 20;
// Room for pictures of other writers too (16 bits a channel).
constexpr std::uint64_t kMaxLayerPngBytes = std::uint64_t{512} << 20;
static_assert(kMaxLayerPngBytes >= MaxPngBytes(DocumentPixelBytes(kMaxOraSide, kMaxOraSide, 1)));
// Layer pictures decoded at once (each may take up to kMaxImageBytes).
constexpr int kDecodeThreads = 8;

std::string WithoutTrailingSpace(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

// No composite-op is the normal one.
bool IsKnownOp(const std::string& op) { return op.empty() || IsBlendModeCompositeOp(op); }

// Lays `picture` at (x, y) into the transparent layer, cut to its edges.
void Place(const Image& picture, int x, int y, Image& layer) {
  const Rect r = Intersect(layer.Bounds(), Rect{x, y, picture.width, picture.height});
  if (r.Empty()) return;
  const Color fill = picture.depth == 32 ? 0u : 0xFF000000u;  // a picture without alpha is opaque
  for (int row = r.y; row < r.y + r.h; ++row) {
    const Color* from = picture.Row(row - y) + (r.x - x);
    Color* to = layer.Row(row) + r.x;
    for (int k = 0; k < r.w; ++k) to[k] = from[k] | fill;
  }
}

// Why the archive was refused, in the interface's language.
std::string RefusalText(ZipReader::Refusal why, const std::string& detail) {
  switch (why) {
    case ZipReader::Refusal::kNotZip:
      return LookUpText("ora_notZip", {detail});
    case ZipReader::Refusal::kTooManyEntries:
      return LookUpText("ora_tooManyEntries");
    case ZipReader::Refusal::kNameLeavesArchive:
      return LookUpText("ora_nameLeaves");
    default:
      return detail;
  }
}

// The texts the decoding threads may give, looked up before they start (the
// language table is the main thread's).
struct DecodeTexts {
  std::string entryUnreadable = LookUpText("ora_entryUnreadable");
  std::string noMemory = LookUpText("ora_noMemory");
};

// Decodes one layer picture straight out of the archive and lays it on a
// transparent layer of the document's size. A layer picture may be no larger
// than the largest document: what lies past the document is cut off anyway,
// and this bounds what the decoders running side by side hold at once.
DecodeResult DecodeLayer(const ZipReader& reader, bool opened, const OraStackEntry& entry, Image& layer, int width,
                         int height, const DecodeTexts& texts, bool& documentSized) {
  ZipReader::Stream stream;
  if (!opened || reader.OpenEntry(entry.source, kMaxLayerPngBytes, stream) != ZipReader::Status::kOk) {
    return {false, texts.entryUnreadable};
  }
  Image picture;
  const DecodeResult result = DecodePngStream(
      [&stream](std::uint8_t* out, std::size_t n) { return stream.Read(out, n); }, stream.Size(), kMaxOraSide, picture);
  if (!result.ok) return result;
  documentSized = picture.width == width && picture.height == height;
  layer.width = width;
  layer.height = height;
  layer.depth = 32;
  layer.pixels.assign(static_cast<std::size_t>(width) * height, 0u);
  Place(picture, entry.x, entry.y, layer);
  return result;
}

bool DecodeOraUnguarded(std::span<const std::uint8_t> bytes, std::shared_ptr<const std::string> owner, OraDocument& out,
                        std::string& error) {
  ZipReader zip;
  ZipReader::Refusal refusal = ZipReader::Refusal::kNone;
  std::string detail;
  if (!zip.Open(bytes, kMaxEntries, refusal, detail)) {
    error = RefusalText(refusal, detail);
    return false;
  }
  std::string text;
  if (zip.Read("mimetype", 256, text) == ZipReader::Status::kOk && WithoutTrailingSpace(text) != "image/openraster") {
    error = LookUpText("ora_notOra");
    return false;
  }
  switch (zip.Read("stack.xml", kMaxStackXmlBytes, text)) {
    case ZipReader::Status::kOk:
      break;
    case ZipReader::Status::kMissing:
      error = LookUpText("ora_noStackXml");
      return false;
    default:
      error = LookUpText("ora_stackXmlUnreadable");
      return false;
  }
  OraStack stack;
  if (!ParseStackXml(text, kMaxOraLayers, stack, error)) return false;
  if (stack.width < 1 || stack.height < 1 || stack.width > kMaxOraSide || stack.height > kMaxOraSide) {
    error = LookUpText("ora_badSize", {std::to_string(kMaxOraSide)});
    return false;
  }
  // The entries in the order of the stack, top first; the document wants them
  // bottom first, and the places of groups and masked entries turn with them.
  std::reverse(stack.entries.begin(), stack.entries.end());
  const std::size_t count = stack.entries.size();
  for (OraStackEntry& e : stack.entries) {
    if (e.info.parent >= 0) e.info.parent = static_cast<int>(count) - 1 - e.info.parent;
  }
  const auto hasPixels = [](const OraStackEntry& e) {
    return e.info.kind == LayerKind::kPaint || e.info.kind == LayerKind::kMask;
  };
  const auto pictures = static_cast<int>(std::ranges::count_if(stack.entries, hasPixels));

  // What the program could not have made, or the memory cannot hold, is
  // refused before a layer is made: the layers, and the pictures being
  // decoded beside them (each about a layer).
  const int layers = std::max(1, pictures);
  const std::uint64_t layerBytes = DocumentPixelBytes(stack.width, stack.height, 1);
  const std::uint64_t decoding = layerBytes * static_cast<std::uint64_t>(std::min(layers, kDecodeThreads));
  const LimitCheck fit = CheckDocument(stack.width, stack.height, layers,
                                       DocumentPixelBytes(stack.width, stack.height, layers) + decoding);
  if (!fit.Fits()) {
    error = LimitText(fit);
    return false;
  }

  // Every layer picture is there and declares a size within bounds before any
  // is read. A mask that is missing is passed over: its entry opens without it.
  std::vector<bool> dropped(count, false);
  std::vector<std::string> notes = std::move(stack.notes);
  const auto ownerName = [&stack](const OraStackEntry& mask) { return stack.entries[mask.info.parent].info.name; };
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const OraStackEntry& entry = stack.entries[i];
    if (!hasPixels(entry)) continue;
    ZipReader::Stream stream;
    const ZipReader::Status status = zip.OpenEntry(entry.source, kMaxLayerPngBytes, stream);
    if (status == ZipReader::Status::kMissing && entry.info.kind == LayerKind::kMask) {
      dropped[i] = true;
      notes.push_back(LookUpText("ora_maskMissing", {entry.source, ownerName(entry)}));
      continue;
    }
    if (status == ZipReader::Status::kMissing) {
      error = LookUpText("ora_layerMissing", {entry.source});
      return false;
    }
    if (status != ZipReader::Status::kOk) {
      error = LookUpText("ora_layerUnreadable", {entry.source});
      return false;
    }
    total += stream.Size();
    if (total > kMaxLayerPngBytesInAll) {
      error = LookUpText("ora_tooLarge");
      return false;
    }
  }

  // The pictures are decoded as they are inflated, on several threads, each
  // with a reader of its own: no entry is held whole, and one that is not the
  // PNG it claims to be is refused after its first bytes.
  std::vector<std::size_t> toDecode;
  for (std::size_t i = 0; i < count; ++i) {
    if (hasPixels(stack.entries[i]) && !dropped[i]) toDecode.push_back(i);
  }
  OraDocument doc;
  doc.width = stack.width;
  doc.height = stack.height;
  doc.layers.resize(count);
  std::vector<DecodeResult> results(count, DecodeResult{true, {}});
  std::vector<char> documentSized(count, 1);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  const DecodeTexts texts;
  const int threads = static_cast<int>(std::min<std::size_t>(toDecode.size(), kDecodeThreads));
  ParallelFor(
      threads,
      [&](int) {
        ZipReader reader;
        ZipReader::Refusal openRefusal = ZipReader::Refusal::kNone;
        std::string openDetail;
        const bool opened = reader.Open(bytes, kMaxEntries, openRefusal, openDetail);
        for (std::size_t n = next++; n < toDecode.size() && !failed; n = next++) {
          const std::size_t i = toDecode[n];
          bool sized = true;
          try {
            results[i] = DecodeLayer(reader, opened, stack.entries[i], doc.layers[i].pixels, doc.width, doc.height,
                                     texts, sized);
          } catch (const std::bad_alloc&) {
            results[i] = {false, texts.noMemory};
          }
          documentSized[i] = sized ? 1 : 0;
          if (!results[i].ok) failed = true;
        }
      },
      threads);
  for (std::size_t i = 0; i < count; ++i) {
    if (!results[i].ok) {
      error = LookUpText("ora_layerBroken", {stack.entries[i].source, results[i].error});
      return false;
    }
    // A mask covers the picture exactly; one of another size is passed over.
    if (stack.entries[i].info.kind == LayerKind::kMask && !dropped[i] && !documentSized[i]) {
      dropped[i] = true;
      doc.layers[i].pixels = Image{};
      notes.push_back(LookUpText("ora_maskSize", {stack.entries[i].source, ownerName(stack.entries[i])}));
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    OraStackEntry& e = stack.entries[i];
    doc.layers[i].info = std::move(e.info);
    if (e.selected && doc.selected < 0) doc.selected = static_cast<int>(i);
    doc.layers[i].info.blendMode = BlendModeFromCompositeOp(e.compositeOp);
    if (!IsKnownOp(e.compositeOp)) {
      ++doc.otherBlendLayers;
      doc.layers[i].info.otherCompositeOp = std::move(e.compositeOp);
    }
  }
  DropEntries(doc, dropped);
  if (!OraTreeIsSound(doc.layers)) {
    error = LookUpText("ora_badTree");
    return false;
  }
  doc.notes = std::move(notes);
  doc.imageAttributes = std::move(stack.imageAttributes);
  doc.stackAttributes = std::move(stack.stackAttributes);
  doc.reference = ReadOraReference(zip);
  ReadOraRecording(zip, std::move(owner), doc);
  out = std::move(doc);
  return true;
}

}  // namespace

bool DecodeOra(std::span<const std::uint8_t> bytes, OraDocument& out, std::string& error) {
  try {
    return DecodeOraUnguarded(bytes, nullptr, out, error);
  } catch (const std::bad_alloc&) {
    error = LookUpText("ora_noMemory");
    return false;
  }
}

bool DecodeOra(std::shared_ptr<const std::string> bytes, OraDocument& out, std::string& error) {
  try {
    const std::span<const std::uint8_t> span{reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()};
    return DecodeOraUnguarded(span, std::move(bytes), out, error);
  } catch (const std::bad_alloc&) {
    error = LookUpText("ora_noMemory");
    return false;
  }
}

}  // namespace colvaro
