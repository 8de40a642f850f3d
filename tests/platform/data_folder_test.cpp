// Checks the data folder as shipped: every picture decodes with libpng or
// libjpeg at the size the program expects, the brush library is numbered
// without gaps, the settings file is in its normalised form and both language
// files hold every entry in their encodings.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/settings_file.h"

namespace {

namespace fs = std::filesystem;

// COLVARO_SOURCE_DIR must be defined by the build as a string literal. The tests read the data in
// the source tree, not an installed copy.
fs::path DataFolder() { return fs::path(COLVARO_SOURCE_DIR) / "data"; }

// Binary mode keeps the line ends as they are, which the CR LF checks depend on. A file that
// cannot be opened gives an empty string, so callers test for that or compare the whole content.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- Pictures -------------------------------------------------------------------

struct Picture {
  int width = 0;
  int height = 0;
  int channels = 0;           // of the file: 3 without alpha, 4 with
  std::vector<uint8_t> rgba;  // PNG only: every pixel as 8-bit RGBA

  // Valid only for a picture from ReadPng, since ReadJpeg leaves `rgba` empty. Rows are packed
  // without padding, four bytes a pixel with alpha last.
  uint8_t Alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

// Uses libpng's simplified interface in two steps: the first reads the header, the second converts
// the pixels to the format chosen in between. Returns nothing if either step fails.
std::optional<Picture> ReadPng(const fs::path& path) {
  png_image image{};
  // libpng refuses the structure unless the version is set before the first call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  Picture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  // This has to come before `format` is overwritten below, since until then it describes the file
  // itself. It tells only whether there is alpha: a grey picture without alpha also counts as 3.
  picture.channels = (image.format & PNG_FORMAT_FLAG_ALPHA) ? 4 : 3;
  image.format = PNG_FORMAT_RGBA;
  // The size macro depends on `format`, so the buffer can be sized only after RGBA has been
  // chosen: width * height * 4 bytes.
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 stands for tightly packed rows from the top, the layout that Alpha()
  // assumes. No background colour is needed because the alpha is kept.
  const bool ok = png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0;
  png_image_free(&image);
  if (!ok) return std::nullopt;
  return picture;
}

// `manager` must stay the first member: libjpeg knows only its address, and JpegErrorExit casts
// that address back to the whole structure.
struct JpegErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg does not allow this handler to return. The jump lands at the setjmp in JpegReader::Read,
// which then returns false. No destructors run on the way, so the frames it leaves must not own
// anything.
void JpegErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrorJump*>(info->err)->jump, 1); }

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Decodes the whole file; the decompressor is destroyed on every path.
class JpegReader {
 public:
  // The error manager has to be in place before the decompressor is created, because creation
  // itself can report an error through it.
  JpegReader() {
    info_.err = jpeg_std_error(&error_.manager);
    error_.manager.error_exit = JpegErrorExit;
  }
  // Also correct when creation never ran or failed: `info_` starts zeroed, and libjpeg releases
  // nothing when its memory manager is null.
  ~JpegReader() { jpeg_destroy_decompress(&info_); }
  // A copy's `info_.err` would still point into the original object, so copying is ruled out.
  JpegReader(const JpegReader&) = delete;
  JpegReader& operator=(const JpegReader&) = delete;

  // Fills `picture` with the size and component count; RGB samples go to `rgb`.
  bool Read(std::FILE* file, Picture& picture, std::vector<uint8_t>& rgb) {
    // Fatal libjpeg errors in the calls below come back here with a nonzero value. The jump is
    // valid only while Read is active, and `rgb` belongs to the caller, so an error cannot skip
    // its destructor.
    if (setjmp(error_.jump) != 0) return false;
    jpeg_create_decompress(&info_);
    jpeg_stdio_src(&info_, file);
    jpeg_read_header(&info_, TRUE);
    // Taken from the header before any conversion, so a grey JPEG reports 1 although its samples
    // are delivered as RGB.
    picture.channels = info_.num_components;
    // jpeg_read_header sets a default here and jpeg_start_decompress uses the value, so it can
    // only be changed between the two. The output dimensions below are valid only after the start.
    info_.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info_);
    picture.width = static_cast<int>(info_.output_width);
    picture.height = static_cast<int>(info_.output_height);
    rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
    // jpeg_read_scanlines advances `output_scanline` itself, which both ends the loop and selects
    // the next row of the buffer.
    while (info_.output_scanline < info_.output_height) {
      JSAMPROW row = &rgb[static_cast<size_t>(info_.output_scanline) * picture.width * 3];
      jpeg_read_scanlines(&info_, &row, 1);
    }
    jpeg_finish_decompress(&info_);
    return true;
  }

 private:
  jpeg_decompress_struct info_{};
  JpegErrorJump error_{};
};

// `rgb_out` is changed only on success. The file is declared before the reader, so it is closed
// after the decompressor that reads from it has been destroyed.
std::optional<Picture> ReadJpeg(const fs::path& path, std::vector<uint8_t>* rgb_out = nullptr) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  Picture picture;
  std::vector<uint8_t> rgb;
  JpegReader reader;
  if (!reader.Read(file.get(), picture, rgb)) return std::nullopt;
  if (rgb_out) *rgb_out = std::move(rgb);
  return picture;
}

// ---- Text files in the settings-file syntax ---------------------------------------

std::string Lower(std::string s) {
  // The parameter is an unsigned char because tolower is undefined for negative values, which
  // bytes above 0x7F would be where char is signed.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Removes spaces and tabs only, and a blank string becomes empty. For "  a b " the first kept
// index is 2 and the last 4, so 4 - 2 + 1 = 3 characters remain.
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Only the pair CR LF ends a line; a lone CR or LF stays in the text. "a\r\nb" gives two lines,
// while "a\r\n" gives one, without an empty line after it.
std::vector<std::string> SplitCrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Groups as the program reads them: names and keys without regard to case, the
// first group of a name and the first line of a key win. Duplicates are
// recorded, since a second one would silently be ignored.
struct IniFile {
  std::map<std::string, std::map<std::string, std::string>> groups;
  // Repeated groups are recorded as "[group]" and repeated keys as "group/key", in lower case.
  std::vector<std::string> duplicates;

  // The maps hold lower-case names, so the arguments are lowered as well. A missing entry gives no
  // value, which differs from an entry with empty text.
  std::optional<std::string> Value(const std::string& group, const std::string& key) const {
    const auto g = groups.find(Lower(group));
    if (g == groups.end()) return std::nullopt;
    const auto k = g->second.find(Lower(key));
    if (k == g->second.end()) return std::nullopt;
    return k->second;
  }
};

IniFile ParseIni(const std::string& text) {
  IniFile ini;
  // Null before the first group and inside a repeated one, where key lines are skipped. The
  // pointer stays valid while groups are added, because a std::map does not move its elements.
  std::map<std::string, std::string>* current = nullptr;
  std::string current_name;
  for (const auto& raw : SplitCrLfLines(text)) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // For "[menutop]" the bracket is at index 8, so 7 characters are taken from index 1.
      current_name = Lower(line.substr(1, line.find(']') - 1));
      const bool fresh = ini.groups.find(current_name) == ini.groups.end();
      if (!fresh) ini.duplicates.push_back("[" + current_name + "]");
      current = fresh ? &ini.groups[current_name] : nullptr;
      continue;
    }
    const auto equals = line.find('=');
    if (equals == std::string::npos || current == nullptr) continue;
    // The split is at the first equals sign, so a value may contain further ones. "lang = eng"
    // gives the key "lang" and the value "eng".
    const std::string key = Lower(Trim(line.substr(0, equals)));
    // emplace leaves an existing value alone and reports false, which makes the first line win and
    // exposes the repetition.
    if (!current->emplace(key, Trim(line.substr(equals + 1))).second) {
      ini.duplicates.push_back(current_name + "/" + key);
    }
  }
  return ini;
}

// The group and file key of every entry of the language table, in reading order.
struct LanguageEntry {
  const char* group;
  const char* key;
};

// Built on the first call and shared afterwards. The number of entries is also pinned in
// ExpectEveryLanguageEntry, so both change together.
const std::vector<LanguageEntry>& LanguageEntries() {
  static const std::vector<LanguageEntry> entries = {
      {"menutop", "0"},    {"menutop", "1"},    {"menutop", "2"},    {"menutop", "3"},
      {"menutop", "5"},    {"menutop", "6"},    {"menutop", "7"},    {"menutop", "8"},
      {"menutop", "9"},    {"1", "1"},          {"1", "2"},          {"1", "Recent"},
      {"1", "3"},          {"1", "3_1"},        {"1", "3_2"},        {"1", "3_3"},
      {"1", "6"},          {"1", "6_1"},        {"1", "6_2"},        {"1", "6_3"},
      {"1", "5"},          {"1", "7"},          {"1", "8"},          {"2", "1"},
      {"2", "2"},          {"2", "4"},          {"2", "5"},          {"2", "3"},
      {"3", "ResetView"},  {"3", "4"},          {"3", "2"},          {"3", "3"},
      {"3", "9"},          {"3", "10"},         {"3", "11"},         {"4", "ImageSize"},
      {"4", "CanvasSize"}, {"4", "Mode"},       {"4", "RGB"},        {"4", "ResizeImage"},
      {"5", "1"},          {"5", "2"},          {"5", "3"},          {"5", "4"},
      {"5", "5"},          {"5", "5_1"},        {"5", "5_2"},        {"5", "5_3"},
      {"5", "5_4"},        {"5", "5_5"},        {"5", "5_6"},        {"5", "5_7"},
      {"5", "6"},          {"5", "7"},          {"5", "8_1"},        {"5", "8_2"},
      {"6", "1"},          {"6", "1_1"},        {"6", "1_2"},        {"6", "1_3"},
      {"6", "1_4"},        {"6", "2"},          {"6", "2_1"},        {"6", "2_2"},
      {"6", "2_3"},        {"6", "2_4"},        {"6", "2_5"},        {"6", "3"},
      {"6", "CSh_no"},     {"6", "4_1"},        {"6", "4_2"},        {"6", "4_3"},
      {"6", "5_1"},        {"6", "5_2"},        {"7", "1"},          {"7", "1_1"},
      {"7", "1_2"},        {"7", "1_5"},        {"7", "2"},          {"7", "2_1"},
      {"7", "2_2"},        {"7", "2_3"},        {"7", "2_4"},        {"7", "2_5"},
      {"7", "3"},          {"7", "3_1"},        {"7", "3_2"},        {"7", "3_3"},
      {"7", "3_4"},        {"7", "4_1"},        {"7", "4_2"},        {"7", "5_1"},
      {"7", "5_2"},        {"7", "6_1"},        {"7", "6_2"},        {"7", "6_3"},
      {"9", "Pref"},       {"10", "4"},         {"10", "1"},         {"10", "2"},
      {"10", "3"},         {"Panel", "Layers"}, {"Panel", "Swatch"}, {"Panel", "Options"},
      {"Panel", "Infos"},  {"Panel", "Brush"},  {"Panel", "Preset"}, {"Panel", "Roughboard"},
      {"General", "1"},    {"General", "3"},    {"General", "3_1"},  {"General", "3_2"},
      {"General", "3_3"},  {"General", "3_4"},  {"General", "3_5"},  {"General", "3_6"},
      {"General", "5_1"},  {"Message", "1"},    {"button", "1_1"},   {"button", "1_2"},
  };
  return entries;
}

// ASSERT leaves only this function, so the first bad line end stops the scan while the calling
// test goes on. Each LF needs a CR before it and each CR an LF after it.
void ExpectCrLfOnly(const std::string& bytes, const std::string& name) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << name << ": bare LF at byte " << i;
    } else if (bytes[i] == '\r') {
      ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << name << ": bare CR at byte " << i;
    }
  }
  // Without this check the subtraction below would wrap around for a shorter text.
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << name << ": the last line has no end";
}

// Every entry is there with a text, no entry twice, the file opens with comments.
void ExpectEveryLanguageEntry(const std::string& bytes, const std::string& name) {
  const IniFile ini = ParseIni(bytes);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(ini.duplicates.empty()) << name << ": first of the repeated entries: " << ini.duplicates.front();
  for (const auto& entry : LanguageEntries()) {
    const auto value = ini.Value(entry.group, entry.key);
    ASSERT_TRUE(value.has_value()) << name << ": [" << entry.group << "] " << entry.key << " is missing";
    EXPECT_FALSE(value->empty()) << name << ": [" << entry.group << "] " << entry.key << " is empty";
  }
  // Guards the table itself: an entry dropped from it by accident would otherwise no longer be
  // looked for in either file.
  EXPECT_EQ(LanguageEntries().size(), 120u);
  // Searching backwards from position 0 can match only there, so this tests the first byte. A
  // byte-order mark must have been removed beforehand.
  EXPECT_EQ(bytes.rfind(';', 0), 0u) << name << " should open with a comment naming its purpose";
}

// Checks the pattern of lead and continuation bytes, not which characters they encode. Pure ASCII
// and empty text pass.
bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The number of continuation bytes follows from the leading bits: 0xC3 >> 5 is 6, so one
    // follows, and 0xE8 >> 4 is 0xE, so two follow. A continuation byte in the lead position gives
    // -1.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) return false;
    for (int k = 1; k <= extra; ++k) {
      // Catches a sequence cut off by the end of the text as well as a following byte outside 0x80
      // to 0xBF.
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    }
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

// ---- Tests --------------------------------------------------------------------------

TEST(DataFolderTest, InterfaceBitmapsAndTileAreRgbJpegsOfTheExpectedSizes) {
  const struct {
    const char* file;
    int width, height;
  } bitmaps[] = {
      {"ui/layer.jpg", 254, 25},      {"ui/layersel.jpg", 254, 25}, {"ui/layereye.jpg", 11, 9},
      {"ui/layerlocked.jpg", 25, 25}, {"ui/layerbtn1.jpg", 25, 25}, {"ui/layerbtn2.jpg", 25, 25},
      {"ui/layerbtn3.jpg", 25, 25},   {"ui/layerbtn4.jpg", 25, 25}, {"bg/bg1.jpg", 64, 64},
  };
  for (const auto& b : bitmaps) {
    SCOPED_TRACE(b.file);
    const auto picture = ReadJpeg(DataFolder() / b.file);
    ASSERT_TRUE(picture.has_value()) << "does not decode";
    EXPECT_EQ(picture->width, b.width);
    EXPECT_EQ(picture->height, b.height);
    // ReadJpeg converts its samples to RGB, so only this component count reveals a grey file.
    EXPECT_EQ(picture->channels, 3);
  }
}

// Layer names are drawn in white at (60, 4). The rows of inactive layers are
// first dimmed with grey 100 at alpha 50. White must stay readable on both.
TEST(DataFolderTest, LayerNamesInWhiteStayReadableOnBothRowBackgrounds) {
  // The sRGB transfer curve, from an 8-bit value to linear light between 0 and 1, as needed for
  // relative luminance.
  const auto linear = [](double v) {
    v /= 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  for (const bool dimmed : {true, false}) {
    const char* file = dimmed ? "ui/layer.jpg" : "ui/layersel.jpg";
    SCOPED_TRACE(file);
    std::vector<uint8_t> rgb;
    const auto picture = ReadJpeg(DataFolder() / file, &rgb);
    ASSERT_TRUE(picture.has_value());
    // For white text the brightest background pixel is the worst case, so the maximum counts and
    // not the average.
    double brightest = 0;
    for (int y = 4; y < 21; ++y) {
      for (int x = 60; x < 180; ++x) {
        double luminance = 0;
        const double weights[] = {0.2126, 0.7152, 0.0722};
        for (int c = 0; c < 3; ++c) {
          int v = rgb[(static_cast<size_t>(y) * picture->width + x) * 3 + c];
          // The blend weights 50 and 205 add up to 255. A value of 200 becomes (5000 + 41000) /
          // 255 = 180.
          if (dimmed) v = (100 * 50 + v * 205) / 255;
          luminance += weights[c] * linear(v);
        }
        brightest = std::max(brightest, luminance);
      }
    }
    // The WCAG contrast ratio with white, whose luminance is 1. The limit of 4.5 is met as long as
    // the brightest pixel stays at or below about 0.183.
    const double contrast = 1.05 / (brightest + 0.05);
    EXPECT_GE(contrast, 4.5) << "white text on the row background has too little contrast";
  }
}

TEST(DataFolderTest, RoughboardIsAnOpaquePngThatFillsItsImageControl) {
  const auto board = ReadPng(DataFolder() / "swatches/rb.png");
  ASSERT_TRUE(board.has_value());
  EXPECT_EQ(board->channels, 3) << "the roughboard has no alpha channel";
  EXPECT_EQ(board->width, 140);
  EXPECT_GE(board->height, 180);
  EXPECT_LE(board->height, 250);
}

TEST(DataFolderTest, BrushLibraryHoldsOnlyBrushPicturesNumberedWithoutGaps) {
  // The brush counter counts every *.png of the folder, so any other picture there
  // would make the next/previous brush commands load a file that does not exist.
  const fs::path folder = DataFolder() / "brush/quillmor";
  // Rules out zero and leading zeros. Case is ignored here so that a name such as "Brush4.PNG"
  // reaches the next check, which reports the case as the reason.
  const std::regex brush_name("brush([1-9][0-9]*)\\.png", std::regex::icase);
  std::set<int> numbers;
  int pictures = 0;
  for (const auto& item : fs::directory_iterator(folder)) {
    const std::string name = item.path().filename().string();
    if (Lower(item.path().extension().string()) != ".png") continue;
    ++pictures;
    std::smatch match;
    ASSERT_TRUE(std::regex_match(name, match, brush_name)) << name << " is not a brush file name";
    ASSERT_EQ(name, "brush" + match[1].str() + ".png") << "the brush file names are lower case";
    numbers.insert(std::stoi(match[1].str()));
  }
  // Also ensures that the set is not empty before its first and last elements are read.
  ASSERT_GE(pictures, 8);
  // Together these three checks prove the numbering: as many distinct numbers as pictures, the
  // lowest 1 and the highest equal to the count. Files 1, 2 and 4 would give a count of 3 but a
  // highest number of 4.
  EXPECT_EQ(static_cast<int>(numbers.size()), pictures);
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), pictures) << "the numbers have a gap";
  EXPECT_TRUE(numbers.count(4)) << "brush 4 is the start brush";
}

// A brush is an 8-bit RGBA square whose alpha is its shape: a visible body and
// a fully transparent outer edge, so a stamp never shows its square outline.
void ExpectBrushShape(const fs::path& path, int smallest, int largest, bool square) {
  SCOPED_TRACE(path.string());
  const auto brush = ReadPng(path);
  ASSERT_TRUE(brush.has_value()) << "does not decode";
  EXPECT_EQ(brush->channels, 4);
  if (square) {
    EXPECT_EQ(brush->width, brush->height);
  }
  EXPECT_GE(std::min(brush->width, brush->height), smallest);
  EXPECT_LE(std::max(brush->width, brush->height), largest);
  // `edge_max` is the highest alpha on the outermost pixels, where a single nonzero value fails
  // the brush. `solid` counts pixels that are at least half opaque.
  int edge_max = 0, solid = 0;
  for (int y = 0; y < brush->height; ++y) {
    for (int x = 0; x < brush->width; ++x) {
      const int a = brush->Alpha(x, y);
      if (x == 0 || y == 0 || x == brush->width - 1 || y == brush->height - 1) edge_max = std::max(edge_max, a);
      if (a >= 128) ++solid;
    }
  }
  EXPECT_EQ(edge_max, 0) << "the outer edge is not transparent";
  // At least a twentieth of the area must be solid, which is 204 pixels for a 64 x 64 brush.
  EXPECT_GE(solid, brush->width * brush->height / 20) << "too little of the brush is visible";
}

TEST(DataFolderTest, EveryBrushIsAnAlphaShapeOfAUsefulSize) {
  // Stops at the first missing number, so it relies on the numbering test above to report gaps or
  // an empty library.
  for (int n = 1; fs::exists(DataFolder() / ("brush/quillmor/brush" + std::to_string(n) + ".png")); ++n) {
    ExpectBrushShape(DataFolder() / ("brush/quillmor/brush" + std::to_string(n) + ".png"), 64, 256, true);
  }
}

TEST(DataFolderTest, AnimatedBrushFramesAreNumberedFromOne) {
  const fs::path folder = DataFolder() / "brush/brushAnim1";
  // The frames are counted first and then looked up by number, so a gap or a stray PNG with
  // another name makes one of the expected files missing.
  int frames = 0;
  for (const auto& item : fs::directory_iterator(folder)) {
    if (Lower(item.path().extension().string()) == ".png") ++frames;
  }
  ASSERT_GE(frames, 2);
  for (int n = 1; n <= frames; ++n) {
    const fs::path frame = folder / (std::to_string(n) + ".png");
    ASSERT_TRUE(fs::exists(frame)) << frame << " is missing: the frames have a gap";
    // Frames may be smaller than the library's brushes and need not be square.
    ExpectBrushShape(frame, 16, 256, false);
  }
}

TEST(DataFolderTest, SettingsFileIsInTheFormTheProgramWritesWithTheStartSettings) {
  const std::string bytes = ReadBytes(DataFolder() / "options.ini");
  const std::string expected =
      "[general]\r\nlang = eng\r\nversion = 0.156\r\nColor_FG = 0\r\nColor_BG = 16777215\r\n"
      "[brush]\r\nbrush_directory = brush\\quillmor\r\nbrush = 4\r\nspace = 10\r\nsize = 300\r\nsizeW = 100\r\n"
      "sizeH = 100\r\ntransparence = 255\r\ntool = 1\r\nsize_mini = 30\r\nviscosity = 100\r\nmix_ok = 1\r\n"
      "mix = 15\r\n";
  // Compared byte for byte, so the order of the groups and keys, the spacing and the final line
  // end all matter.
  EXPECT_EQ(bytes, expected);

  // What it names exists.
  const IniFile ini = ParseIni(bytes);
  // A missing value becomes an empty name, which makes the existence check fail instead of ending
  // the test early.
  const std::string language = ini.Value("general", "lang").value_or("");
  EXPECT_TRUE(fs::exists(DataFolder() / "txt/lang" / (language + ".ini"))) << language;
  std::string folder = ini.Value("brush", "brush_directory").value_or("");
  // The setting is stored with backslashes, which are ordinary characters in a POSIX path, so
  // "brush\quillmor" has to become "brush/quillmor".
  std::replace(folder.begin(), folder.end(), '\\', '/');
  const std::string brush = "brush" + ini.Value("brush", "brush").value_or("") + ".png";
  EXPECT_TRUE(fs::exists(DataFolder() / folder / brush)) << folder << "/" << brush;
}

TEST(DataFolderTest, FrenchTextsAreWindows1252WithoutMarkAndHoldEveryEntry) {
  const std::string bytes = ReadBytes(DataFolder() / "txt/lang/fr.ini");
  ASSERT_FALSE(bytes.empty());
  EXPECT_NE(bytes.rfind("\xEF\xBB\xBF", 0), 0u) << "fr.ini must not begin with a byte-order mark";
  // Bytes that Windows-1252 leaves undefined, and the control characters.
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    const bool undefined = c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
    const bool control = c < 0x20 && c != '\r' && c != '\n' && c != '\t';
    ASSERT_FALSE(undefined || control) << "byte " << static_cast<int>(c) << " at " << i;
  }
  // In UTF-8 the French accented letters mostly begin with 0xC3. Valid UTF-8 alone would not be
  // enough evidence, since a plain ASCII text is valid too.
  EXPECT_FALSE(IsValidUtf8(bytes) && bytes.find('\xC3') != std::string::npos) << "fr.ini looks UTF-8 encoded";
  ExpectCrLfOnly(bytes, "fr.ini");
  ExpectEveryLanguageEntry(bytes, "fr.ini");

  // Accented letters are single bytes.
  const IniFile ini = ParseIni(bytes);
  // The literal is split because the hexadecimal escape would otherwise take in the "d" as another
  // digit. The two below need no split, as "t" is not a hexadecimal digit.
  EXPECT_EQ(ini.Value("menutop", "1"),
            "\xC9"
            "dition");
  EXPECT_EQ(ini.Value("menutop", "6"), "Param\xE8tres");
  EXPECT_EQ(ini.Value("menutop", "8"), "Fen\xEAtre");
}

TEST(DataFolderTest, EnglishTextsHoldEveryEntry) {
  const std::string bytes = ReadBytes(DataFolder() / "txt/lang/eng.ini");
  ASSERT_FALSE(bytes.empty());
  // Both forms are accepted: with the mark the rest must be UTF-8, without it the text must be
  // plain ASCII.
  const bool marked = bytes.rfind("\xEF\xBB\xBF", 0) == 0;
  if (marked) {
    EXPECT_TRUE(IsValidUtf8(bytes.substr(3)));
  } else {
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        << "eng.ini without a byte-order mark is plain ASCII";
  }
  // The mark has to go before the shared checks, which expect the comment sign as the first byte.
  const std::string text = marked ? bytes.substr(3) : bytes;
  ExpectCrLfOnly(text, "eng.ini");
  ExpectEveryLanguageEntry(text, "eng.ini");
}

TEST(DataFolderTest, HelpPageIsAnHtmlDocument) {
  const std::string page = ReadBytes(DataFolder() / "help/colvaro.html");
  ASSERT_FALSE(page.empty());
  EXPECT_TRUE(IsValidUtf8(page));
  // The doctype is matched without regard to case, and only at the very start of the page.
  EXPECT_EQ(Lower(page).rfind("<!doctype html>", 0), 0u);
  EXPECT_NE(page.find("</html>"), std::string::npos);
  EXPECT_EQ(page.find("<<<<<<<"), std::string::npos) << "a merge's conflict lines";
  // Local files it refers to exist.
  const std::regex reference("(?:href|src)=\"([^\"#:]+)\"");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), reference); it != std::sregex_iterator(); ++it) {
    EXPECT_TRUE(fs::exists(DataFolder() / "help" / (*it)[1].str())) << (*it)[1].str();
  }
}

// The program's own settings-file reader sees every entry of both language
// files, and the French accents arrive as the letters they are.
TEST(DataFolderTest, SettingsReaderFindsEveryLanguageEntry) {
  for (const char* language : {"eng", "fr"}) {
    SCOPED_TRACE(language);
    colvaro::SettingsFile file;
    ASSERT_TRUE(file.Open((DataFolder() / "txt/lang" / (std::string(language) + ".ini")).string(),
                          colvaro::SettingsFile::MarkedText::kLatin1));
    for (const auto& entry : LanguageEntries()) {
      // ReadString looks in the selected group, so the selection has to precede each lookup.
      file.SelectGroup(entry.group);
      // The fallback begins with a control character, so no real text can equal it, and getting it
      // back shows that the entry was not found. It is split because "a" would be read as part of
      // the hexadecimal escape.
      EXPECT_NE(file.ReadString(entry.key,
                                "\x01"
                                "absent"),
                "\x01"
                "absent")
          << "[" << entry.group << "] " << entry.key;
    }
    if (std::string(language) == "fr") {
      file.SelectGroup("menutop");
      // The file stores this letter as the single byte 0xC9. Here the reader's result is compared
      // with the character itself, so the conversion is tested and not just the presence of the
      // entry.
      EXPECT_EQ(file.ReadString("1", ""), "\u00c9dition");
      file.SelectGroup("5");
      EXPECT_EQ(file.ReadString("8_2", ""), "Pr\u00e9server la transparence");
    }
    file.Close();
  }
}

}  // namespace
