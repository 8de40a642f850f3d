// TIFF through libtiff, read from memory through client procedures. libtiff
// reports errors by return values; its messages are silenced per handle, and
// every single allocation it makes is bounded.
#include "platform/codecs/tiff_decode.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/codecs/codec_common.h"

namespace colvaro {

namespace {

// 256 MiB. It is set in the open options before the file is opened, so it already holds while
// libtiff reads the directory.
constexpr tmsize_t kMaxSingleAllocation = tmsize_t{256} << 20;

// The handle libtiff passes back to the procedures below. It borrows the caller's bytes and must
// outlive the TIFF opened on it.
struct MemoryFile {
  const std::uint8_t* data = nullptr;
  toff_t size = 0;
  toff_t at = 0;
};

tmsize_t ReadProc(thandle_t handle, void* out, tmsize_t count) {
  auto* f = static_cast<MemoryFile*>(handle);
  // Gives a short count near the end of the data and 0 beyond it. The test also keeps the
  // subtraction below from wrapping, since SeekProc may leave `at` past the end.
  if (count <= 0 || f->at >= f->size) return 0;
  const toff_t n = std::min<toff_t>(static_cast<toff_t>(count), f->size - f->at);
  std::memcpy(out, f->data + f->at, n);
  f->at += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return 0; }

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(handle);
  toff_t base = 0;
  switch (whence) {
    case SEEK_SET:
      base = 0;
      break;
    case SEEK_CUR:
      base = f->at;
      break;
    case SEEK_END:
      base = f->size;
      break;
    default:
      return static_cast<toff_t>(-1);
  }
  // Offsets arrive as unsigned; a negative relative move wraps, which the sum undoes.
  const toff_t target = base + offset;
  // Refuses a relative move to before the start: from position 10, an offset of -20 wraps to a
  // huge target above base, while -4 gives 6 and passes.
  if (whence != SEEK_SET && static_cast<std::int64_t>(offset) < 0 && target > base) return static_cast<toff_t>(-1);
  f->at = target;  // past the end is allowed; reads there give nothing
  return f->at;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t handle) { return static_cast<MemoryFile*>(handle)->size; }
// Returning 0 declines memory mapping, so libtiff fetches the data through ReadProc and SeekProc.
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

// A non-zero return tells libtiff that the message is dealt with, which keeps it from the global
// handlers.
int SilentHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct OptionsDeleter {
  void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};
struct TiffDeleter {
  void operator()(TIFF* t) const { TIFFClose(t); }
};

// Pairs TIFFRGBAImageBegin with TIFFRGBAImageEnd on every way out of the decoder; begun_ keeps End
// from running when Begin failed or was not called.
class RgbaReader {
 public:
  RgbaReader() { std::memset(&img_, 0, sizeof(img_)); }
  ~RgbaReader() {
    if (begun_) TIFFRGBAImageEnd(&img_);
  }
  RgbaReader(const RgbaReader&) = delete;
  RgbaReader& operator=(const RgbaReader&) = delete;

  bool Begin(TIFF* tif, char* message) {
    // The 1 asks libtiff to stop at the first read error instead of going on with a partly filled
    // raster.
    begun_ = TIFFRGBAImageBegin(&img_, tif, 1, message) != 0;
    return begun_;
  }
  TIFFRGBAImage& img() { return img_; }

 private:
  TIFFRGBAImage img_;
  bool begun_ = false;
};

// Associated alpha (and whatever libtiff's RGBA interface hands out, which
// multiplies unassociated alpha itself) is premultiplied; the program's pixels
// are not.
void Unpremultiply(Image& image) {
  for (Color& c : image.pixels) {
    const std::uint32_t a = Alpha(c);
    if (a == 255) continue;
    // The colour cannot be recovered from alpha 0, and the division below needs a divisor other
    // than 0.
    if (a == 0) {
      c = 0;
      continue;
    }
    // Adding a / 2 rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. The cap is
    // for colour stored above its alpha: 200 at alpha 100 would give 510.
    const auto un = [a](std::uint32_t v) { return std::min<std::uint32_t>(255, (v * 255 + a / 2) / a); };
    c = RGBA(un(Red(c)), un(Green(c)), un(Blue(c)), a);
  }
}

// The layout read sample by sample, without the RGBA interface: 8-bit RGB or
// RGBA (associated or unassociated alpha), interleaved, top row first, in
// strips or tiles.
struct DirectLayout {
  int samples = 0;  // 3 or 4
  bool associated = false;
};

// False is not an error: DecodeTiffUnguarded then takes the RGBA interface. Planar files, other
// orientations and a fourth sample not marked as either kind of alpha go that way.
bool DirectLayoutOf(TIFF* tif, DirectLayout* layout) {
  std::uint16_t bits = 0, samples = 0, photometric = 0, planar = PLANARCONFIG_CONTIG, orientation = ORIENTATION_TOPLEFT;
  if (!TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits) ||
      !TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples) ||
      !TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) {
    return false;
  }
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
  if (bits != 8 || photometric != PHOTOMETRIC_RGB || planar != PLANARCONFIG_CONTIG ||
      orientation != ORIENTATION_TOPLEFT) {
    return false;
  }
  std::uint16_t extraCount = 0;
  std::uint16_t* extra = nullptr;
  if (!TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra)) extraCount = 0;
  if (samples == 3 && extraCount == 0) {
    layout->samples = 3;
    return true;
  }
  if (samples == 4 && extraCount == 1 && (extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA)) {
    layout->samples = 4;
    layout->associated = extra[0] == EXTRASAMPLE_ASSOCALPHA;
    return true;
  }
  return false;
}

// Copies `rows` x `columns` pixels of interleaved samples, `stride` bytes a
// row, to the picture at (x, y).
void PlaceSamples(const std::uint8_t* from, std::size_t stride, int samples, int columns, int rows, int x, int y,
                  Image& image) {
  // The stride is the row length of the buffer, not of the copied part: with 64-pixel RGB tiles on
  // a picture 100 pixels wide, the second tile copies 36 columns but steps 192 bytes a row.
  for (int r = 0; r < rows; ++r) {
    const std::uint8_t* p = from + std::size_t(r) * stride;
    Color* to = image.Row(y + r) + x;
    for (int c = 0; c < columns; ++c, p += samples) {
      to[c] = RGBA(p[0], p[1], p[2], samples == 4 ? p[3] : 255);
    }
  }
}

DecodeResult ReadDirect(TIFF* tif, const DirectLayout& layout, std::uint32_t width, std::uint32_t height, Image& out) {
  // No buffer may cost more than the decoded picture and a little.
  const std::uint64_t bound = std::uint64_t{width} * height * sizeof(Color) + (std::uint64_t{1} << 20);
  Image image;
  codec::PrepareImage(image, static_cast<int>(width), static_cast<int>(height), layout.samples == 4 ? 32 : 24);
  if (TIFFIsTiled(tif)) {
    std::uint32_t tw = 0, th = 0;
    if (!TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw) || !TIFFGetField(tif, TIFFTAG_TILELENGTH, &th) || tw == 0 ||
        th == 0) {
      return codec::Fail("corrupt TIFF file");
    }
    const std::uint64_t tileBytes = std::uint64_t{tw} * th * layout.samples;
    // For a 100 x 100 picture the bound is 40,000 + 1,048,576 bytes, so a 512 x 512 RGBA tile of
    // 1,048,576 bytes still fits. The size must also equal libtiff's own, because PlaceSamples
    // steps through the buffer by tw and the sample count.
    if (tileBytes > bound || TIFFTileSize64(tif) != tileBytes) return codec::Fail("corrupt TIFF file");
    std::vector<std::uint8_t> tile(tileBytes);
    for (std::uint32_t ty = 0; ty < height; ty += th) {
      for (std::uint32_t tx = 0; tx < width; tx += tw) {
        const tmsize_t got =
            TIFFReadEncodedTile(tif, TIFFComputeTile(tif, tx, ty, 0, 0), tile.data(), static_cast<tmsize_t>(tileBytes));
        // Tiles at the right and bottom edges are stored at full size too, so a short read is an
        // error even where only part of the tile is copied.
        if (got < 0 || static_cast<std::uint64_t>(got) != tileBytes) return codec::Fail("corrupt TIFF file");
        PlaceSamples(tile.data(), std::size_t{tw} * layout.samples, layout.samples,
                     static_cast<int>(std::min(tw, width - tx)), static_cast<int>(std::min(th, height - ty)),
                     static_cast<int>(tx), static_cast<int>(ty), image);
      }
    }
  } else {
    std::uint32_t rowsPerStrip = height;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    // The tag's default is the largest 32-bit value, meaning one strip for the whole picture. The
    // clamp turns that into height and keeps the loop's step from being 0.
    rowsPerStrip = std::clamp<std::uint32_t>(rowsPerStrip, 1, height);
    const std::uint64_t rowBytes = std::uint64_t{width} * layout.samples;
    if (TIFFScanlineSize64(tif) != rowBytes) return codec::Fail("corrupt TIFF file");
    std::vector<std::uint8_t> strip(rowBytes * rowsPerStrip);
    for (std::uint32_t y = 0; y < height; y += rowsPerStrip) {
      const std::uint32_t rows = std::min(rowsPerStrip, height - y);
      const tmsize_t got =
          TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, y, 0), strip.data(), static_cast<tmsize_t>(strip.size()));
      // The last strip may be shorter than the buffer: with 100 rows and 32 to a strip, the one at
      // y = 96 needs only 4 rows of data.
      if (got < 0 || static_cast<std::uint64_t>(got) < rowBytes * rows) return codec::Fail("corrupt TIFF file");
      PlaceSamples(strip.data(), rowBytes, layout.samples, static_cast<int>(width), static_cast<int>(rows), 0,
                   static_cast<int>(y), image);
    }
  }
  if (layout.associated) Unpremultiply(image);
  out = std::move(image);
  return codec::Ok();
}

DecodeResult DecodeTiffUnguarded(std::span<const std::uint8_t> bytes, Image& out) {
  if (bytes.size() < 8 || !((bytes[0] == 'I' && bytes[1] == 'I') || (bytes[0] == 'M' && bytes[1] == 'M'))) {
    return codec::Fail("not a TIFF file");
  }
  std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
  if (!options) return codec::Fail("out of memory");
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxSingleAllocation);
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), SilentHandler, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), SilentHandler, nullptr);

  // Declared before tif, and so destroyed after it: TIFFClose runs while the handle it was opened
  // on still exists.
  MemoryFile file{bytes.data(), bytes.size(), 0};
  std::unique_ptr<TIFF, TiffDeleter> tif(TIFFClientOpenExt("memory", "rm", &file, ReadProc, WriteProc, SeekProc,
                                                           CloseProc, SizeProc, MapProc, UnmapProc, options.get()));
  if (!tif) return codec::Fail("corrupt TIFF file");

  std::uint32_t width = 0, height = 0;
  if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height)) {
    return codec::Fail("corrupt TIFF file");
  }
  if (!codec::DecodedSizeAllowed(width, height)) return codec::Fail("picture too large");

  DirectLayout direct;
  if (DirectLayoutOf(tif.get(), &direct)) return ReadDirect(tif.get(), direct, width, height, out);

  // libtiff writes its reason here and expects room for 1024 characters; the caller gets the fixed
  // texts below instead.
  char message[1024] = {};
  if (!TIFFRGBAImageOK(tif.get(), message)) return codec::Fail("unsupported TIFF picture");
  RgbaReader reader;
  if (!reader.Begin(tif.get(), message)) return codec::Fail("unsupported TIFF picture");
  // Has to stand between Begin and TIFFRGBAImageGet: Begin chooses a bottom-left origin, which
  // would deliver the rows upside down.
  reader.img().req_orientation = ORIENTATION_TOPLEFT;
  // The raster below is sized from the tags read earlier, so the size libtiff works with has to
  // agree.
  if (reader.img().width != width || reader.img().height != height) return codec::Fail("corrupt TIFF file");

  const bool alpha = reader.img().alpha != 0;
  Image image;
  codec::PrepareImage(image, static_cast<int>(width), static_cast<int>(height), alpha ? 32 : 24);
  // The raster holds A<<24 | B<<16 | G<<8 | R, the program's own layout.
  static_assert(sizeof(Color) == sizeof(std::uint32_t));
  if (!TIFFRGBAImageGet(&reader.img(), reinterpret_cast<std::uint32_t*>(image.pixels.data()), width, height)) {
    return codec::Fail("corrupt TIFF file");
  }
  if (alpha) {
    Unpremultiply(image);
  } else {
    for (Color& c : image.pixels) c |= 0xFF000000u;
  }
  out = std::move(image);
  return codec::Ok();
}

}  // namespace

// libtiff reports failure by return values, so a bad_alloc here comes from the decoder's own
// buffers. Both decoding paths assign `out` last, so a failure leaves the caller's image
// unchanged.
DecodeResult DecodeTiff(std::span<const std::uint8_t> bytes, Image& out) {
  try {
    return DecodeTiffUnguarded(bytes, out);
  } catch (const std::bad_alloc&) {
    return codec::Fail("out of memory");
  }
}

}  // namespace colvaro
