// PNG read through libpng, and a writer of its own that deflates the rows on every
// core (the file it lays out is simple: a header, the data, the end). libpng reports errors by a long jump back to the
// setjmp in png_jmpbuf: every setjmp here sits in a small function whose frame
// holds no object with a destructor, and the library handles are owned by RAII
// holders in the callers' frames, which the jump never crosses.
#include "platform/codecs/png_codec.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "platform/codecs/codec_common.h"
#include "platform/codecs/png_filter.h"
#include "platform/codecs/png_internal.h"
#include "platform/codecs/zlib_parallel.h"

namespace colvaro {

namespace {

// Bound on any one ancillary chunk kept in memory (text, ICC profiles, ...).
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t{8} << 20;

constexpr std::uint64_t kMaxDeflateRatio = 1040;

struct MemoryInput {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
  if (count > in->size - in->at) png_error(png, "file is truncated");
  std::memcpy(out, in->data + in->at, count);
  in->at += count;
}

class ReadHandle {
 public:
  ReadHandle() {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error_, png::OnError, png::OnWarning);
    if (png_) info_ = png_create_info_struct(png_);
  }
  ~ReadHandle() {
    if (png_) png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
  }
  ReadHandle(const ReadHandle&) = delete;
  ReadHandle& operator=(const ReadHandle&) = delete;

  bool Valid() const { return png_ && info_; }
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }
  const char* Error() const { return error_.text[0] ? error_.text : "corrupt PNG file"; }

 private:
  png::ErrorText error_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

struct Header {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  bool alpha = false;
};

// Reads the chunks up to the image data and sets up the conversion of every
// colour type and bit depth to 8-bit RGBA rows.
bool ReadHeader(png_structp png, png_infop info, void* in, png_rw_ptr read, Header* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, in, read);
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_chunk_cache_max(png, 1000);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
  const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  header->width = width;
  header->height = height;
  header->alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || trns;

  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (trns) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_scale_16(png);
  if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  if (!header->alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return png_get_rowbytes(png, info) == std::size_t{width} * 4;
}

bool ReadRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

// Walks the chunks up to IEND: true when none declares more data than the file
// has left. libpng allocates a chunk's declared length before it reads it, so a
// lying length must never reach it.
bool ChunkLengthsFit(std::span<const std::uint8_t> bytes) {
  std::size_t at = 8;
  while (bytes.size() - at >= 8) {
    const std::uint32_t length = (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
                                 (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
    const bool end = std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0;
    at += 8;
    if (length > bytes.size() - at) return false;
    if (end) return true;
    at += length;
    at += std::min<std::size_t>(4, bytes.size() - at);  // the CRC
  }
  return true;
}

// Deflate packs at most about 1032 bytes into one: a file too short to hold
// the rows even at one bit a pixel is refused before the picture is allocated.
bool HoldsTheRows(const Header& header, std::uint64_t fileBytes) {
  const std::uint64_t leastRaw = std::uint64_t{header.height} * (1 + (std::uint64_t{header.width} + 7) / 8);
  return leastRaw <= fileBytes * kMaxDeflateRatio + 4096;
}

DecodeResult ReadPicture(const ReadHandle& handle, const Header& header, Image& out) {
  Image image;
  codec::PrepareImage(image, static_cast<int>(header.width), static_cast<int>(header.height), header.alpha ? 32 : 24);
  std::vector<png_bytep> rows(image.height);
  for (int y = 0; y < image.height; ++y) rows[y] = reinterpret_cast<png_bytep>(image.Row(y));
  if (!ReadRows(handle.png(), rows.data())) return codec::Fail(handle.Error());
  out = std::move(image);
  return codec::Ok();
}

DecodeResult DecodePngUnguarded(std::span<const std::uint8_t> bytes, Image& out) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return codec::Fail("not a PNG file");
  if (!ChunkLengthsFit(bytes)) return codec::Fail("corrupt PNG file");
  ReadHandle handle;
  if (!handle.Valid()) return codec::Fail("out of memory");
  MemoryInput in{bytes.data(), bytes.size(), 0};
  Header header;
  if (!ReadHeader(handle.png(), handle.info(), &in, ReadFromMemory, &header)) return codec::Fail(handle.Error());
  if (!codec::DecodedSizeAllowed(header.width, header.height)) return codec::Fail("picture too large");
  if (!HoldsTheRows(header, bytes.size())) return codec::Fail("file is truncated");
  return ReadPicture(handle, header, out);
}

// --- Decoding as the bytes come.

constexpr std::size_t kStreamPiece = std::size_t{64} << 10;

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// The bytes of the source a piece at a time, and where the chunks lie: every
// chunk header is checked as libpng reads it, so that a length past the end of
// the file never reaches it (it allocates what a chunk declares before reading it).
struct StreamInput {
  const PngByteSource* source = nullptr;
  std::uint64_t size = 0;  // the file's length
  std::vector<std::uint8_t> buffer;
  std::size_t at = 0;   // the next byte to hand out in `buffer`
  std::size_t end = 0;  // past the last byte held
  std::uint64_t consumed = 0;
  std::uint64_t nextChunk = 8;  // where the next chunk header begins
  std::uint8_t lastChunk[8] = {};
  bool failed = false;
};

// Holds at least `want` (at most kStreamPiece) unread bytes; false when the
// source ends first or fails.
bool Fill(StreamInput& in, std::size_t want) {
  if (in.end - in.at >= want) return true;
  std::memmove(in.buffer.data(), in.buffer.data() + in.at, in.end - in.at);
  in.end -= in.at;
  in.at = 0;
  while (in.end < want) {
    const std::int64_t n = (*in.source)(in.buffer.data() + in.end, in.buffer.size() - in.end);
    if (n < 0) in.failed = true;
    if (n <= 0) return false;
    in.end += static_cast<std::size_t>(n);
  }
  return true;
}

// libpng's read function. Nothing here owns anything: png_error jumps out.
void ReadFromStream(png_structp png, png_bytep out, png_size_t count) {
  auto* in = static_cast<StreamInput*>(png_get_io_ptr(png));
  if (count > in->size - in->consumed) png_error(png, "file is truncated");
  if (in->consumed == in->nextChunk && count == 8) {
    std::uint8_t header[8];
    if (!Fill(*in, 8)) png_error(png, in->failed ? "the data cannot be read" : "file is truncated");
    std::memcpy(header, in->buffer.data() + in->at, 8);
    const std::uint64_t length = BigEndian32(header);
    if (length + 12 > in->size - in->consumed) png_error(png, "corrupt PNG file");
    std::memcpy(in->lastChunk, header, 8);
    in->nextChunk = in->consumed + 12 + length;
  }
  std::size_t done = 0;
  while (done < count) {
    if (!Fill(*in, 1)) png_error(png, in->failed ? "the data cannot be read" : "file is truncated");
    const std::size_t n = std::min(count - done, in->end - in->at);
    std::memcpy(out + done, in->buffer.data() + in->at, n);
    in->at += n;
    done += n;
  }
  in->consumed += count;
}

// After the header: the first image data chunk must begin as a zlib stream
// (method 8, the check bits right) before the picture is allocated.
bool ImageDataBeginsWell(StreamInput& in) {
  if (std::memcmp(in.lastChunk + 4, "IDAT", 4) != 0 || BigEndian32(in.lastChunk) < 2) return true;
  if (!Fill(in, 2)) return false;
  const std::uint8_t cmf = in.buffer[in.at], flg = in.buffer[in.at + 1];
  return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && ((cmf << 8) | flg) % 31 == 0;
}

DecodeResult DecodePngStreamUnguarded(const PngByteSource& source, std::uint64_t size, int maxSide, Image& out) {
  StreamInput in;
  in.source = &source;
  in.size = size;
  in.buffer.resize(kStreamPiece);
  if (!Fill(in, 8)) return codec::Fail(in.failed ? "the data cannot be read" : "not a PNG file");
  if (png_sig_cmp(in.buffer.data(), 0, 8) != 0) return codec::Fail("not a PNG file");
  ReadHandle handle;
  if (!handle.Valid()) return codec::Fail("out of memory");
  Header header;
  if (!ReadHeader(handle.png(), handle.info(), &in, ReadFromStream, &header)) return codec::Fail(handle.Error());
  const auto side = static_cast<png_uint_32>(std::max(maxSide, 0));
  if (header.width > side || header.height > side) {
    return codec::Fail("larger than " + std::to_string(maxSide) + " pixels a side");
  }
  if (!codec::DecodedSizeAllowed(header.width, header.height)) return codec::Fail("picture too large");
  if (!HoldsTheRows(header, size)) return codec::Fail("file is truncated");
  if (!ImageDataBeginsWell(in)) return codec::Fail(in.failed ? "the data cannot be read" : "corrupt PNG file");
  return ReadPicture(handle, header, out);
}

}  // namespace

DecodeResult DecodePng(std::span<const std::uint8_t> bytes, Image& out) {
  try {
    return DecodePngUnguarded(bytes, out);
  } catch (const std::bad_alloc&) {
    return codec::Fail("out of memory");
  }
}

DecodeResult DecodePngStream(const PngByteSource& source, std::uint64_t size, int maxSide, Image& out) {
  try {
    return DecodePngStreamUnguarded(source, size, maxSide, out);
  } catch (const std::bad_alloc&) {
    return codec::Fail("out of memory");
  }
}

namespace {

// --- The parallel writer: the file laid out here, the rows deflated by pieces.

constexpr std::size_t kIdatBytes = std::size_t{1} << 16;  // the most image data one IDAT chunk holds

void AppendBigEndian32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void AppendChunk(std::string& out, const char* type, std::string_view data) {
  AppendBigEndian32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out.append(type, 4);
  out.append(data);
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + typeAt), static_cast<uInt>(data.size() + 4));
  AppendBigEndian32(out, static_cast<std::uint32_t>(crc));
}

// Row y's RGBA bytes: a 32-bit image's own, a 24-bit image's copied into
// `opaque` with alpha 255.
const std::uint8_t* RgbaRow(const Image& image, int y, std::vector<std::uint8_t>& opaque) {
  const auto* row = reinterpret_cast<const std::uint8_t*>(image.Row(y));
  if (image.depth == 32) return row;
  opaque.resize(4 * static_cast<std::size_t>(image.width));
  for (std::size_t k = 0; k < opaque.size(); ++k) opaque[k] = (k & 3) == 3 ? 0xFF : row[k];
  return opaque.data();
}

// The filtered image data from byte `begin` to `end`: every row is its filter
// type and its filtered RGBA bytes (FilterPngRow), a 24-bit image's with alpha
// 255. A row depends only on itself and the row above, so any range can be made
// on its own.
void FilteredBytes(const Image& image, std::size_t begin, std::size_t end, unsigned char* out) {
  const std::size_t rowBytes = 4 * static_cast<std::size_t>(image.width);
  const std::size_t stride = 1 + rowBytes;
  thread_local std::vector<std::uint8_t> filtered, opaqueRow, opaqueAbove;
  filtered.resize(stride);
  std::size_t at = begin;
  while (at < end) {
    const std::size_t y = at / stride, x0 = at % stride;
    const std::size_t rowEnd = std::min(end, (y + 1) * stride);
    const int row = static_cast<int>(y);
    FilterPngRow(RgbaRow(image, row, opaqueRow), row > 0 ? RgbaRow(image, row - 1, opaqueAbove) : nullptr, rowBytes,
                 filtered.data());
    std::memcpy(out, filtered.data() + x0, rowEnd - at);
    out += rowEnd - at;
    at = rowEnd;
  }
}

EncodeResult EncodePngUnguarded(const Image& image, std::string& bytesOut, const PngWriteOptions& options) {
  if (!png::EncodableImage(image)) return {false, "empty image"};
  const std::size_t stride = 1 + 4 * static_cast<std::size_t>(image.width);
  const std::size_t rowsPerPiece = options.rowsPerPiece > 0
                                       ? static_cast<std::size_t>(options.rowsPerPiece)
                                       : std::max<std::size_t>(1, (std::size_t{128} << 10) / stride);
  ParallelDeflateOptions deflate;
  deflate.pieceBytes = rowsPerPiece * stride;
  deflate.threads = options.threads;
  deflate.level = options.level;
  deflate.bytesDone = options.bytesDone;
  deflate.strategy = Z_FILTERED;  // as libpng deflates filtered rows
  std::string stream;
  if (!DeflateParallel(
          stride * static_cast<std::size_t>(image.height),
          [&image](std::size_t b, std::size_t e, unsigned char* out) { FilteredBytes(image, b, e, out); }, deflate,
          stream)) {
    return {false, "out of memory"};
  }

  std::string file;
  file.reserve(stream.size() + stream.size() / kIdatBytes * 12 + 64);
  file.append("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  AppendBigEndian32(header, static_cast<std::uint32_t>(image.width));
  AppendBigEndian32(header, static_cast<std::uint32_t>(image.height));
  header.append({8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, not interlaced
  AppendChunk(file, "IHDR", header);
  for (std::size_t at = 0; at < stream.size(); at += kIdatBytes) {
    AppendChunk(file, "IDAT", std::string_view(stream).substr(at, kIdatBytes));
  }
  AppendChunk(file, "IEND", {});
  bytesOut = std::move(file);
  return {true, {}};
}

}  // namespace

EncodeResult EncodePng(const Image& image, std::string& bytesOut, const PngWriteOptions& options) {
  try {
    return EncodePngUnguarded(image, bytesOut, options);
  } catch (const std::bad_alloc&) {
    return EncodeResult{false, "out of memory"};
  }
}

}  // namespace colvaro
