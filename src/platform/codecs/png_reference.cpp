// The straightforward PNG writer: libpng lays the file out and deflates the rows
// on one thread. libpng reports errors by a long jump back to the setjmp in
// png_jmpbuf: the setjmp sits in a small function whose frame holds no object
// with a destructor, and the library handles are owned by an RAII holder in
// the caller's frame, which the jump never crosses.
#include "platform/codecs/png_reference.h"

#include <png.h>

#include <csetjmp>
#include <new>
#include <vector>

#include "platform/codecs/png_internal.h"

namespace colvaro {

namespace {

struct MemoryOutput {
  std::string* bytes = nullptr;
};

void WriteToMemory(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<MemoryOutput*>(png_get_io_ptr(png));
  bool grown = true;
  try {
    out->bytes->append(reinterpret_cast<const char*>(data), count);
  } catch (const std::bad_alloc&) {
    grown = false;
  }
  if (!grown) png_error(png, "out of memory");
}

void FlushMemory(png_structp) {}

class WriteHandle {
 public:
  WriteHandle() {
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error_, png::OnError, png::OnWarning);
    if (png_) info_ = png_create_info_struct(png_);
  }
  ~WriteHandle() {
    if (png_) png_destroy_write_struct(&png_, info_ ? &info_ : nullptr);
  }
  WriteHandle(const WriteHandle&) = delete;
  WriteHandle& operator=(const WriteHandle&) = delete;

  bool Valid() const { return png_ && info_; }
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }
  const char* Error() const { return error_.text[0] ? error_.text : "PNG encoding failed"; }

 private:
  png::ErrorText error_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// `opaqueRow` is a width-pixel scratch row used for 24-bit images, whose
// pixels are written with alpha 255.
bool WriteRows(png_structp png, png_infop info, MemoryOutput* out, const Image* image, Color* opaqueRow) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, WriteToMemory, FlushMemory);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image->width), static_cast<png_uint_32>(image->height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < image->height; ++y) {
    const Color* row = image->Row(y);
    if (image->depth != 32) {
      for (int x = 0; x < image->width; ++x) opaqueRow[x] = row[x] | 0xFF000000u;
      row = opaqueRow;
    }
    png_write_row(png, reinterpret_cast<png_const_bytep>(row));
  }
  png_write_end(png, nullptr);
  return true;
}

EncodeResult EncodePngReferenceUnguarded(const Image& image, std::string& bytesOut) {
  if (!png::EncodableImage(image)) return {false, "empty image"};
  WriteHandle handle;
  if (!handle.Valid()) return {false, "out of memory"};
  std::string bytes;
  MemoryOutput out{&bytes};
  std::vector<Color> opaqueRow(image.depth == 32 ? 0 : image.width);
  if (!WriteRows(handle.png(), handle.info(), &out, &image, opaqueRow.data())) return {false, handle.Error()};
  bytesOut = std::move(bytes);
  return {true, {}};
}

}  // namespace

EncodeResult EncodePngReference(const Image& image, std::string& bytesOut) {
  try {
    return EncodePngReferenceUnguarded(image, bytesOut);
  } catch (const std::bad_alloc&) {
    return EncodeResult{false, "out of memory"};
  }
}

}  // namespace colvaro
