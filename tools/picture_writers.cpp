/*
 * Turns float pictures into 8-bit samples and writes them to disk as PNG or JPEG. A caller first
 * converts a Raster or AlphaMap to Pixels8, whose rows are packed with no padding, then hands that
 * to a writer; both encoders rely on the packing. Each writer opens the target, encodes into it
 * and flushes before returning, and reports failure by throwing. Fatal libjpeg errors arrive
 * through a callback, so its calls sit in a class that turns them into a false return.
 */
#include "picture_writers.h"

#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace colvaro::tools {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenForWriting(const std::filesystem::path& path) {
  // Missing parent folders come first, since fopen creates only the file itself.
  std::filesystem::create_directories(path.parent_path());
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot write " + path.string());
  return file;
}

struct JpegErrorJump {
  // Must stay the first member: JpegErrorExit casts the manager pointer held by libjpeg back to
  // the whole struct.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg requires error_exit not to return, and its default ends the process; this lands back in
// Write's setjmp instead.
void JpegErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrorJump*>(info->err)->jump, 1); }

// The compressor, destroyed whatever happens. Kept free of objects with
// destructors between setjmp and the calls that may jump back to it.
class JpegCompressor {
 public:
  JpegCompressor() {
    info_.err = jpeg_std_error(&error_.manager);
    error_.manager.error_exit = JpegErrorExit;
  }
  // Also runs after a jump out of Write, releasing what libjpeg had allocated by then.
  ~JpegCompressor() { jpeg_destroy_compress(&info_); }
  JpegCompressor(const JpegCompressor&) = delete;
  JpegCompressor& operator=(const JpegCompressor&) = delete;

  bool Write(std::FILE* file, const Pixels8& rgb, int quality) {
    if (setjmp(error_.jump) != 0) return false;
    jpeg_create_compress(&info_);
    jpeg_stdio_dest(&info_, file);
    info_.image_width = static_cast<JDIMENSION>(rgb.width);
    info_.image_height = static_cast<JDIMENSION>(rgb.height);
    info_.input_components = 3;
    info_.in_color_space = JCS_RGB;
    // Picks its defaults from in_color_space, so that is set above; the quality and sampling
    // choices follow because this call would overwrite them.
    jpeg_set_defaults(&info_);
    jpeg_set_quality(&info_, quality, TRUE);
    // Full-resolution colour: the interface bitmaps are small and sharp-edged.
    for (int i = 0; i < 3; ++i) {
      info_.comp_info[i].h_samp_factor = 1;
      info_.comp_info[i].v_samp_factor = 1;
    }
    info_.optimize_coding = TRUE;
    jpeg_start_compress(&info_, TRUE);
    while (info_.next_scanline < info_.image_height) {
      // libjpeg advances next_scanline as it accepts rows, so the loop keeps no counter. At width
      // 10, row 2 starts at sample 2 * 10 * 3 = 60.
      JSAMPROW row = const_cast<JSAMPROW>(&rgb.samples[static_cast<size_t>(info_.next_scanline) * rgb.width * 3]);
      jpeg_write_scanlines(&info_, &row, 1);
    }
    jpeg_finish_compress(&info_);
    return true;
  }

 private:
  jpeg_compress_struct info_{};
  JpegErrorJump error_{};
};

}  // namespace

// Clamping first keeps the result in 0..255; 0.5 becomes 127.5, which rounds to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

Pixels8 ToRgb(const Raster& raster) {
  Pixels8 out{raster.width(), raster.height(), 3, {}};
  out.samples.reserve(static_cast<size_t>(out.width) * out.height * 3);
  for (int y = 0; y < raster.height(); ++y) {
    for (int x = 0; x < raster.width(); ++x) {
      const Color& c = raster.at(x, y);
      out.samples.insert(out.samples.end(), {ToByte(c.r), ToByte(c.g), ToByte(c.b)});
    }
  }
  return out;
}

Pixels8 ToRgba(const Raster& raster) {
  Pixels8 out{raster.width(), raster.height(), 4, {}};
  out.samples.reserve(static_cast<size_t>(out.width) * out.height * 4);
  for (int y = 0; y < raster.height(); ++y) {
    for (int x = 0; x < raster.width(); ++x) {
      const Color& c = raster.at(x, y);
      out.samples.insert(out.samples.end(), {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
    }
  }
  return out;
}

Pixels8 BlackWithAlpha(const AlphaMap& alpha) {
  Pixels8 out{alpha.width(), alpha.height(), 4, {}};
  out.samples.reserve(static_cast<size_t>(out.width) * out.height * 4);
  for (int y = 0; y < alpha.height(); ++y) {
    for (int x = 0; x < alpha.width(); ++x) out.samples.insert(out.samples.end(), {0, 0, 0, ToByte(alpha.at(x, y))});
  }
  return out;
}

void WritePng(const std::filesystem::path& path, const Pixels8& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pixels.width);
  image.height = static_cast<png_uint_32>(pixels.height);
  image.format = pixels.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  File file = OpenForWriting(path);
  // The 0 after the sample pointer is the row stride, which tells libpng the rows are tightly
  // packed.
  const int ok = png_image_write_to_stdio(&image, file.get(), 0, pixels.samples.data(), 0, nullptr);
  png_image_free(&image);
  // The message is an array inside image, so it outlives png_image_free.
  if (!ok) throw std::runtime_error("cannot encode " + path.string() + ": " + image.message);
  // Pushes buffered bytes out while a failure can still be thrown; FileCloser ignores the result
  // of fclose.
  if (std::fflush(file.get()) != 0) throw std::runtime_error("cannot write " + path.string());
}

void WriteJpeg(const std::filesystem::path& path, const Pixels8& rgb, int quality) {
  // Checked before opening, so a wrong channel count leaves an existing file untouched.
  if (rgb.channels != 3) throw std::runtime_error("a JPEG picture needs three channels: " + path.string());
  File file = OpenForWriting(path);
  JpegCompressor compressor;
  if (!compressor.Write(file.get(), rgb, quality)) throw std::runtime_error("cannot encode " + path.string());
  if (std::fflush(file.get()) != 0) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace colvaro::tools
