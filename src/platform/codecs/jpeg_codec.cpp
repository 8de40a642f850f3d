// JPEG through libjpeg. The library reports errors through error_exit, which
// here jumps back to a setjmp; as with libpng, each setjmp sits in a small
// function whose frame holds no object with a destructor, and the library
// state is owned by RAII holders in the callers' frames.
#include "platform/codecs/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "platform/codecs/codec_common.h"

namespace colvaro {

namespace {

// A corrupt file keeps warning; one or two warnings are common in real photos.
constexpr int kMaxWarnings = 20;
// A progressive file of more scans than this is taken as hostile (each scan is
// a full pass over the coefficients).
constexpr int kMaxScans = 1000;
// Bound on the decoder's own working memory (the whole-image coefficient buffer
// of a progressive file, chiefly).
constexpr long kMaxWorkingMemory = 512L << 20;

// libjpeg knows only the jpeg_error_mgr it is handed, so pub has to stay the first member: the
// callbacks cast cinfo->err back to ErrorManager to reach the jump target, the warning count and
// the message.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  int warnings;
  char message[JMSG_LENGTH_MAX];
};

// Formats the message first, because the jump abandons the libjpeg frames that raised it. The
// buffer lives in the holder, so Error() can still read it after Decompress or Compress has
// returned false.
[[noreturn]] void OnErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Warnings (level -1) are counted; a premature end of the data, which libjpeg
// would pad with grey, is an error: the file is truncated.
void OnMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  // The count is raised before the comparison, so 20 warnings pass and the 21st ends the decode.
  // The warning's own text becomes the error message.
  if (cinfo->err->msg_code == JWRN_JPEG_EOF || ++err->warnings > kMaxWarnings) OnErrorExit(cinfo);
}

// Does nothing, which keeps libjpeg from printing to stderr.
void OnOutputMessage(j_common_ptr) {}

void InitErrors(ErrorManager& err) {
  // Fills every callback with its default, so the replacements below must come after it.
  jpeg_std_error(&err.pub);
  err.pub.error_exit = OnErrorExit;
  err.pub.emit_message = OnMessage;
  err.pub.output_message = OnOutputMessage;
  err.warnings = 0;
  err.message[0] = '\0';
}

// libjpeg calls this during long passes, which makes it the place to stop a file while its scans
// are still being read. Scan 1000 passes and scan 1001 jumps out. The is_decompressor test guards
// the cast to j_decompress_ptr.
void OnProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxScans) {
    std::snprintf(reinterpret_cast<ErrorManager*>(cinfo->err)->message, JMSG_LENGTH_MAX, "too many scans");
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
  }
}

// --- Reading ------------------------------------------------------------------------

struct DecodeJob {
  // Borrowed from the caller of DecodeJpeg; the bytes must outlive the Decompress call.
  const std::uint8_t* data;
  std::size_t size;
  Image* image;
  // Set when the size check refuses the picture, where libjpeg has raised no error and left no
  // message.
  bool tooLarge;
};

// Owns the libjpeg state in the frame above the setjmp, so a jump never skips its destructor. It
// cannot be copied, because cinfo_ points into the object's own err_.
class Decompressor {
 public:
  Decompressor() {
    std::memset(&cinfo_, 0, sizeof(cinfo_));
    std::memset(&progress_, 0, sizeof(progress_));
    InitErrors(err_);
    cinfo_.err = &err_.pub;
    progress_.progress_monitor = OnProgress;
  }
  ~Decompressor() {
    // mem stays null until jpeg_create_decompress has set up the memory manager; before that there
    // is nothing to destroy.
    if (cinfo_.mem) jpeg_destroy_decompress(&cinfo_);
  }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  j_decompress_ptr cinfo() { return &cinfo_; }
  ErrorManager& err() { return err_; }
  jpeg_progress_mgr* progress() { return &progress_; }
  const char* Error() const { return err_.message[0] ? err_.message : "corrupt JPEG file"; }

 private:
  jpeg_decompress_struct cinfo_;
  ErrorManager err_;
  jpeg_progress_mgr progress_;
};

// CMYK as Adobe writes it (inverted) or plain, to RGB.
void CmykRowToColors(const JSAMPLE* cmyk, Color* out, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4) {
    std::uint32_t c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    // The product below needs ink values where 255 means no ink, which is how the inverted form
    // already stores them. Inverted c = 200, k = 128 gives red 200 * 128 / 255 = 100; plain c =
    // 55, k = 127 is flipped to the same pair and gives the same red.
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    out[x] = RGBA(c * k / 255, m * k / 255, y * k / 255, 255);
  }
}

bool Decompress(j_decompress_ptr cinfo, ErrorManager* err, jpeg_progress_mgr* progress, DecodeJob* job) {
  // Errors from any libjpeg call below land here, with the message already written. The jump runs
  // no destructors, so this function may hold only plain values and pointers.
  if (setjmp(err->jump)) return false;
  jpeg_create_decompress(cinfo);
  cinfo->mem->max_memory_to_use = kMaxWorkingMemory;
  // Set after jpeg_create_decompress, which clears the struct apart from err and client_data; set
  // earlier, the scan limit would be lost.
  cinfo->progress = progress;
  jpeg_mem_src(cinfo, job->data, static_cast<unsigned long>(job->size));
  jpeg_read_header(cinfo, TRUE);

  bool cmyk = false;
  switch (cinfo->jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
      cinfo->out_color_space = JCS_EXT_RGBA;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      // libjpeg turns YCCK into CMYK but not into RGB, so both kinds come out as CMYK and
      // CmykRowToColors finishes the work.
      cinfo->out_color_space = JCS_CMYK;
      cmyk = true;
      break;
    default:
      std::snprintf(err->message, JMSG_LENGTH_MAX, "unsupported JPEG colour space");
      return false;
  }
  // Must precede jpeg_start_decompress and PrepareImage, which allocate according to these sides.
  if (!codec::DecodedSizeAllowed(cinfo->image_width, cinfo->image_height)) {
    job->tooLarge = true;
    return false;
  }
  jpeg_start_decompress(cinfo);
  // Rows are written straight into the image at four bytes a pixel, so any other output shape
  // would run past the row.
  if (cinfo->output_components != 4 || cinfo->output_width != cinfo->image_width ||
      cinfo->output_height != cinfo->image_height) {
    std::snprintf(err->message, JMSG_LENGTH_MAX, "unexpected JPEG output");
    return false;
  }
  // May throw std::bad_alloc; no libjpeg frame is active here, so it unwinds normally to
  // DecodeJpeg and the Decompressor is destroyed on the way.
  codec::PrepareImage(*job->image, static_cast<int>(cinfo->output_width), static_cast<int>(cinfo->output_height), 24);
  // Taken from libjpeg's image pool, which is released with the library state, so no exit path has
  // to free it.
  JSAMPARRAY cmykRow =
      cmyk ? (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, cinfo->output_width * 4, 1)
           : nullptr;
  while (cinfo->output_scanline < cinfo->output_height) {
    const int y = static_cast<int>(cinfo->output_scanline);
    Color* row = job->image->Row(y);
    if (cmyk) {
      if (jpeg_read_scanlines(cinfo, cmykRow, 1) != 1) return false;
      CmykRowToColors(cmykRow[0], row, cinfo->output_width, cinfo->saw_Adobe_marker);
    } else {
      JSAMPROW target = reinterpret_cast<JSAMPROW>(row);
      // JCS_EXT_RGBA matches the byte layout of Color and sets alpha to 255, so no conversion pass
      // is needed. A return other than 1 means no progress and would otherwise loop forever.
      if (jpeg_read_scanlines(cinfo, &target, 1) != 1) return false;
    }
  }
  // What follows the last row (trailing markers, garbage) is not the picture's concern.
  jpeg_abort_decompress(cinfo);
  return true;
}

// --- Writing ------------------------------------------------------------------------

constexpr std::size_t kChunkBytes = 64 * 1024;

// pub comes first so that cinfo->dest can be cast back to Destination. libjpeg fills chunk, and
// the callbacks move it into bytes.
struct Destination {
  jpeg_destination_mgr pub;
  std::string* bytes;
  JOCTET chunk[kChunkBytes];
};

// Turns a failed allocation into false, because a C++ exception must not travel through libjpeg's
// C frames. The callers raise a libjpeg error instead, which jumps back to Compress.
bool AppendChunk(Destination* dest, std::size_t count) {
  try {
    dest->bytes->append(reinterpret_cast<const char*>(dest->chunk), count);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void InitDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
  dest->pub.next_output_byte = dest->chunk;
  dest->pub.free_in_buffer = kChunkBytes;
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
  // Writes the whole chunk whatever free_in_buffer says: libjpeg calls this when the buffer is
  // full and does not keep that field current here.
  if (!AppendChunk(dest, kChunkBytes)) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
  dest->pub.next_output_byte = dest->chunk;
  dest->pub.free_in_buffer = kChunkBytes;
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
  // Only the used part is left to write: with 60000 bytes free of 65536, 5536 are appended.
  if (!AppendChunk(dest, kChunkBytes - dest->pub.free_in_buffer)) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
}

struct EncodeJob {
  const Image* image;
  int quality;
};

// The encoding counterpart of Decompressor. The string passed in is borrowed and must outlive it,
// and the 64 KiB chunk is part of the object.
class Compressor {
 public:
  explicit Compressor(std::string* bytes) {
    std::memset(&cinfo_, 0, sizeof(cinfo_));
    InitErrors(err_);
    cinfo_.err = &err_.pub;
    std::memset(&dest_.pub, 0, sizeof(dest_.pub));
    dest_.bytes = bytes;
    dest_.pub.init_destination = InitDestination;
    dest_.pub.empty_output_buffer = EmptyOutputBuffer;
    dest_.pub.term_destination = TermDestination;
  }
  ~Compressor() {
    if (cinfo_.mem) jpeg_destroy_compress(&cinfo_);
  }
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;

  j_compress_ptr cinfo() { return &cinfo_; }
  ErrorManager& err() { return err_; }
  Destination* dest() { return &dest_; }
  const char* Error() const { return err_.message[0] ? err_.message : "JPEG encoding failed"; }

 private:
  jpeg_compress_struct cinfo_;
  ErrorManager err_;
  Destination dest_;
};

bool Compress(j_compress_ptr cinfo, ErrorManager* err, Destination* dest, const EncodeJob* job) {
  if (setjmp(err->jump)) return false;
  jpeg_create_compress(cinfo);
  // Like progress when reading, dest must follow the create call, which clears it.
  cinfo->dest = &dest->pub;
  cinfo->image_width = static_cast<JDIMENSION>(job->image->width);
  cinfo->image_height = static_cast<JDIMENSION>(job->image->height);
  cinfo->input_components = 3;
  cinfo->in_color_space = JCS_RGB;
  // Picks its settings from in_color_space, so that is set first; it also sets a default quality,
  // so jpeg_set_quality comes after.
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, job->quality, FALSE);
  jpeg_start_compress(cinfo, TRUE);
  JSAMPARRAY rgb =
      (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, cinfo->image_width * 3, 1);
  while (cinfo->next_scanline < cinfo->image_height) {
    const Color* row = job->image->Row(static_cast<int>(cinfo->next_scanline));
    JSAMPLE* p = rgb[0];
    for (JDIMENSION x = 0; x < cinfo->image_width; ++x, p += 3) {
      p[0] = static_cast<JSAMPLE>(Red(row[x]));
      p[1] = static_cast<JSAMPLE>(Green(row[x]));
      p[2] = static_cast<JSAMPLE>(Blue(row[x]));
    }
    // The result can be ignored: EmptyOutputBuffer never asks libjpeg to suspend, and the loop
    // follows next_scanline.
    jpeg_write_scanlines(cinfo, rgb, 1);
  }
  // Calls TermDestination; without it the last partial chunk would never reach the string.
  jpeg_finish_compress(cinfo);
  return true;
}

DecodeResult DecodeJpegUnguarded(std::span<const std::uint8_t> bytes, Image& out) {
  if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF) {
    return codec::Fail("not a JPEG file");
  }
  Decompressor d;
  Image image;
  DecodeJob job{bytes.data(), bytes.size(), &image, false};
  if (!Decompress(d.cinfo(), &d.err(), d.progress(), &job)) {
    return codec::Fail(job.tooLarge ? "picture too large" : d.Error());
  }
  // Reached only on success, so a failed decode leaves the caller's image as it was.
  out = std::move(image);
  return codec::Ok();
}

}  // namespace

DecodeResult DecodeJpeg(std::span<const std::uint8_t> bytes, Image& out) {
  try {
    return DecodeJpegUnguarded(bytes, out);
  } catch (const std::bad_alloc&) {
    return codec::Fail("out of memory");
  }
}

namespace {

EncodeResult EncodeJpegUnguarded(const Image& image, int quality, std::string& bytesOut) {
  // Compress reads width pixels from every row without further checks, so the pixel count must
  // match the sides exactly.
  if (image.width < 1 || image.height < 1 || image.pixels.size() != std::size_t(image.width) * image.height) {
    return {false, "empty image"};
  }
  if (quality < 0 || quality > 100) return {false, "quality out of range"};
  std::string bytes;
  Compressor c(&bytes);
  EncodeJob job{&image, quality};
  if (!Compress(c.cinfo(), &c.err(), c.dest(), &job)) return {false, c.Error()};
  bytesOut = std::move(bytes);
  return {true, {}};
}

}  // namespace

EncodeResult EncodeJpeg(const Image& image, int quality, std::string& bytesOut) {
  try {
    return EncodeJpegUnguarded(image, quality, bytesOut);
  } catch (const std::bad_alloc&) {
    return EncodeResult{false, "out of memory"};
  }
}

}  // namespace colvaro
