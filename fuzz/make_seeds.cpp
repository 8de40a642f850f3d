// Writes a small seed corpus for the fuzzers: valid pictures of many kinds
// and settings files, one folder per fuzzer.
#include <tiffio.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "platform/codecs/jpeg_codec.h"
#include "platform/codecs/png_codec.h"

namespace fs = std::filesystem;
using colvaro::Color;
using colvaro::Image;

namespace {

// Creates the folder on demand, so the first call under the root also makes the root itself.
// Binary mode keeps the line endings inside the settings seeds as given.
void Save(const fs::path& folder, const std::string& name, const std::string& bytes) {
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

std::string Raw(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// Low byte first, as BMP and TGA both store numbers: 0x1234 becomes 34 12.
void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 255);
  s += static_cast<char>((v >> 8) & 255);
}
void Put32(std::string& s, unsigned v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// The caller's pixels must already hold their row padding to four bytes. Masks and then palette
// follow the 40-byte header and count towards the pixel offset: pal8.bmp has 16 palette bytes, so
// its pixels start at 14 + 56 = 70.
std::string Bmp(int w, int h, int bpp, unsigned compression, const std::vector<unsigned>& masks, int paletteSize,
                const std::string& pixels) {
  std::string dib;
  Put32(dib, 40);
  Put32(dib, static_cast<unsigned>(w));
  // A negative height means rows stored top down; the cast keeps it as two's complement, -2
  // becoming 0xFFFFFFFE.
  Put32(dib, static_cast<unsigned>(h));
  Put16(dib, 1);
  Put16(dib, static_cast<unsigned>(bpp));
  Put32(dib, compression);
  Put32(dib, static_cast<unsigned>(pixels.size()));
  Put32(dib, 2835);
  Put32(dib, 2835);
  Put32(dib, static_cast<unsigned>(paletteSize));
  Put32(dib, 0);
  for (unsigned m : masks) Put32(dib, m);
  for (int i = 0; i < paletteSize; ++i) Put32(dib, static_cast<unsigned>(i * 0x102030));
  std::string file = "BM";
  Put32(file, static_cast<unsigned>(14 + dib.size() + pixels.size()));
  Put32(file, 0);
  Put32(file, static_cast<unsigned>(14 + dib.size()));
  return file + dib + pixels;
}

// When mapLength is not zero, rest must begin with the colour map, because it is appended straight
// after the 18-byte header and the pixels come behind the map.
std::string Tga(int type, int w, int h, int bits, int descriptor, int mapLength, int mapBits, const std::string& rest) {
  std::string s = Raw({0, mapLength ? 1 : 0, type, 0, 0});
  Put16(s, static_cast<unsigned>(mapLength));
  s += static_cast<char>(mapBits);
  Put32(s, 0);
  Put16(s, static_cast<unsigned>(w));
  Put16(s, static_cast<unsigned>(h));
  s += static_cast<char>(bits);
  s += static_cast<char>(descriptor);
  return s + rest;
}

Image Painted(int w, int h, int depth) {
  Image image;
  image.width = w;
  image.height = h;
  image.depth = depth;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // With depth 32 the alpha is 0 along the top row and left column and wraps further in: at
      // (15, 15), 900 & 255 gives 132.
      image.pixels.push_back(colvaro::RGBA(x * 16, y * 16, (x ^ y) * 8, depth == 32 ? (x * y * 4) & 255 : 255));
    }
  }
  return image;
}

std::string ProgressiveJpeg(bool grey) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // The library allocates the buffer and may replace it as it grows, so pointer and size are final
  // after jpeg_finish_compress, and freeing it is left to this function.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = 16;
  cinfo.image_height = 16;
  cinfo.input_components = grey ? 1 : 3;
  cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on the input colour space, so that is set first; the progressive scan
  // script then replaces the sequential default.
  jpeg_set_defaults(&cinfo);
  jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(16 * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<JSAMPLE>(i * 5 + cinfo.next_scanline * 9);
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

std::string Tiff(const fs::path& temp, int samples, int compression) {
  TIFF* tif = TIFFOpen(temp.c_str(), "w");
  if (!tif) return {};
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 8);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 4);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
  // RGB accounts for three samples, so the fourth has to be declared, here as alpha not multiplied
  // into the colours.
  if (samples == 4) {
    std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
  }
  std::vector<std::uint8_t> row(8 * samples);
  for (int y = 0; y < 4; ++y) {
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<std::uint8_t>(i * 11 + y * 40);
    TIFFWriteScanline(tif, row.data(), y, 0);
  }
  // Closing writes the directory and any data still buffered, so the file is read back after it.
  TIFFClose(tif);
  std::ifstream in(temp, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];

  const fs::path bmp = root / "bmp";
  Save(bmp, "rgb24.bmp", Bmp(4, 2, 24, 0, {}, 0, std::string(24, '\x40')));
  // Nine bytes of pixels a row are padded to 12, hence 24 for two rows.
  Save(bmp, "topdown24.bmp", Bmp(3, -2, 24, 0, {}, 0, std::string(24, '\x41')));
  Save(bmp, "pal8.bmp", Bmp(4, 2, 8, 0, {}, 4, Raw({0, 1, 2, 3, 3, 2, 1, 0})));
  Save(bmp, "pal4.bmp", Bmp(5, 1, 4, 0, {}, 16, Raw({0x12, 0x34, 0x50, 0})));
  Save(bmp, "pal1.bmp", Bmp(9, 1, 1, 0, {}, 2, Raw({0xA5, 0x80, 0, 0})));
  // Read low byte first, the pixels are 0xF81F, full red and blue, and 0x0020, the lowest green
  // bit.
  Save(bmp, "rgb565.bmp", Bmp(2, 1, 16, 3, {0xF800, 0x07E0, 0x001F}, 0, Raw({0x1F, 0xF8, 0x20, 0x00})));
  Save(bmp, "rgb555.bmp", Bmp(2, 1, 16, 0, {}, 0, Raw({0x1F, 0x7C, 0xE0, 0x03})));
  Save(bmp, "rgb32.bmp", Bmp(2, 1, 32, 3, {0xFF0000, 0xFF00, 0xFF}, 0, Raw({1, 2, 3, 4, 5, 6, 7, 8})));
  // A run of three 1s, end of line, three literal indices with a pad byte, a jump one row on, a
  // single 3, end of bitmap.
  Save(bmp, "rle8.bmp", Bmp(4, 3, 8, 1, {}, 4, Raw({3, 1, 0, 0, 0, 3, 2, 3, 1, 0, 0, 2, 0, 1, 1, 3, 0, 1})));
  Save(bmp, "rle4.bmp", Bmp(5, 2, 4, 2, {}, 4, Raw({5, 0x12, 0, 0, 0, 5, 0x30, 0x21, 0x10, 0, 0, 1})));

  const fs::path tga = root / "tga";
  Save(tga, "rgb24.tga", Tga(2, 2, 2, 24, 0, 0, 0, std::string(12, '\x50')));
  Save(tga, "rgba32top.tga", Tga(2, 2, 1, 32, 0x28, 0, 0, Raw({1, 2, 3, 4, 5, 6, 7, 8})));
  Save(tga, "rgb16.tga", Tga(2, 2, 1, 16, 0x21, 0, 0, Raw({0x00, 0xFC, 0xE0, 0x03})));
  Save(tga, "grey8.tga", Tga(3, 2, 2, 8, 0, 0, 0, Raw({0, 80, 160, 255})));
  Save(tga, "mapped.tga", Tga(1, 2, 2, 8, 0x20, 3, 24, Raw({0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 1, 2, 0})));
  // After the nine map bytes, 0x83 repeats index 1 four times, so the run crosses from the first
  // row of three into the second; 0x01 then gives two literal indices.
  Save(tga, "mappedrle.tga", Tga(9, 3, 2, 8, 0x20, 3, 24, Raw({0, 0, 255, 0, 255, 0, 255, 0, 0, 0x83, 1, 0x01, 2, 0})));
  Save(tga, "rgbrle.tga", Tga(10, 3, 2, 24, 0x20, 0, 0, Raw({0x02, 0, 0, 255, 0, 255, 0, 255, 0, 0, 0x82, 9, 9, 9})));
  Save(tga, "greyrle.tga", Tga(11, 2, 2, 8, 0, 0, 0, Raw({0x81, 9, 0x01, 50, 60})));

  const fs::path pictures = root / "picture";
  std::string bytes;
  if (colvaro::EncodePng(Painted(16, 16, 32), bytes).ok) Save(pictures, "rgba.png", bytes);
  if (colvaro::EncodePng(Painted(7, 5, 24), bytes).ok) Save(pictures, "rgb.png", bytes);
  if (colvaro::EncodeJpeg(Painted(16, 16, 24), 10, bytes).ok) Save(pictures, "q10.jpg", bytes);
  if (colvaro::EncodeJpeg(Painted(24, 17, 24), 90, bytes).ok) Save(pictures, "q90.jpg", bytes);
  Save(pictures, "progressive.jpg", ProgressiveJpeg(false));
  Save(pictures, "grey.jpg", ProgressiveJpeg(true));
  // Kept in the root, outside the corpus folders, and overwritten by each Tiff call.
  const fs::path temp = root / "temp.tif";
  Save(pictures, "rgb.tif", Tiff(temp, 3, COMPRESSION_NONE));
  Save(pictures, "rgba_lzw.tif", Tiff(temp, 4, COMPRESSION_LZW));
  Save(pictures, "grey_packbits.tif", Tiff(temp, 1, COMPRESSION_PACKBITS));
  fs::remove(temp);
  // The extensions keep the BMP and TGA names apart in the shared folder. copy_file throws when
  // its target exists, so the picture folder must not hold these names beforehand.
  for (const auto& e : fs::directory_iterator(bmp)) fs::copy_file(e.path(), pictures / e.path().filename());
  for (const auto& e : fs::directory_iterator(tga)) fs::copy_file(e.path(), pictures / e.path().filename());

  const fs::path settings = root / "settings_file";
  Save(settings, "options.ini",
       "[general]\r\nLanguage = fr\r\nDoc_width = 1024\r\n; comment\r\n\r\n[brush]\r\nP_size = 12\r\nColor_FG = "
       "255\r\nBrush_dir = brush\\quillmor\r\n");
  // The literal is split after \x89 because the hex escape would take the following d as another
  // digit. This seed mixes line endings and has none after its last value.
  Save(settings, "marked.ini",
       "\xEF\xBB\xBF[Menu]\nFile = Fichier\nEdit = \xC3\x89"
       "dition\n[brush]\r\nP_size=5");
  Save(settings, "cr.ini", "[general]\rLanguage=eng\r  [brush]\r P_size = -7\r");
  return 0;
}
