// The time-lapse's encoders: every format writes a file that FFmpeg's or
// libwebp's own readers take back with the frames, size and duration asked
// for; the videos lay transparent pixels over white; an encoder left
// unfinished leaves nothing in the folder.
#include "platform/codecs/frame_encoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/codecs/png_codec.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
}
#include <webp/demux.h>

namespace colvaro {
namespace {

namespace fs = std::filesystem;

// Both sides are even because the video formats refuse odd ones. Twelve frames at 10 a second last
// 1.2 seconds, the duration each reader has to find.
constexpr int kWidth = 64, kHeight = 48, kFps = 10, kFrames = 12;

// Frame n: a grey that rises with n, half transparent on the right half.
Image TestFrame(int n) {
  Image frame;
  EXPECT_TRUE(MakeImage(frame, kWidth, kHeight, 32));
  // The last frame, n = 11, has grey 220. An n above 12 would no longer fit the 8 bits of a
  // channel.
  const std::uint32_t v = static_cast<std::uint32_t>(n * 20);
  for (int y = 0; y < kHeight; ++y) {
    // The right half is fully transparent and its hidden colour is black, so a video encoder that
    // dropped the alpha would show black there and not the white the test expects.
    for (int x = 0; x < kWidth; ++x) frame.Row(y)[x] = x < kWidth / 2 ? RGBA(v, v, v, 255) : RGBA(0, 0, 0, 0);
  }
  return frame;
}

// What a reader found in a finished file. The zeros stay when the file can't be opened, so the
// test's expectations fail on them. ReadWebp fills `last` with the whole canvas in RGBA, ReadVideo
// with just two luma samples.
struct ReadBack {
  int frames = 0;
  int width = 0, height = 0;
  double seconds = 0;
  Image last;  // the last frame decoded, 32-bit
};

// Demuxes and decodes the video with FFmpeg's libraries.
ReadBack ReadVideo(const std::string& path) {
  ReadBack out;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return out;
  avformat_find_stream_info(format, nullptr);
  const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index >= 0) {
    const AVStream* stream = format->streams[index];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* c = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(c, stream->codecpar);
    avcodec_open2(c, decoder, nullptr);
    out.width = stream->codecpar->width;
    out.height = stream->codecpar->height;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // The end of the latest frame seen, in the stream's time base until it is turned into seconds
    // below.
    std::int64_t end = 0;
    // One packet may give no frame or several, so this takes frames until the decoder has none
    // ready. It runs after each packet and once more after the flush.
    const auto drain = [&] {
      while (avcodec_receive_frame(c, frame) == 0) {
        ++out.frames;
        // A start time alone would miss the last frame's own length: the twelfth frame starts at
        // 1.1 s and lasts 0.1 s, which makes 1.2 s.
        end = std::max<std::int64_t>(end, frame->best_effort_timestamp + frame->pkt_duration);
        // The centre of each half, in luma (limited range: 16 is black, 235 white).
        MakeImage(out.last, 2, 1, 32);
        // Rows are linesize bytes apart, which can be more than the width because of padding.
        // Plane 0 holds the luma.
        const std::uint8_t* row = frame->data[0] + static_cast<std::ptrdiff_t>(frame->height / 2) * frame->linesize[0];
        // A bare luma value is stored here, not a colour, so the test compares the pixel as a
        // number and doesn't use Red or Alpha.
        out.last.pixels[0] = row[frame->width / 4];
        out.last.pixels[1] = row[frame->width * 3 / 4];
      }
    };
    while (av_read_frame(format, packet) >= 0) {
      if (packet->stream_index == index) avcodec_send_packet(c, packet);
      av_packet_unref(packet);
      drain();
    }
    // A null packet tells the decoder that the stream has ended. Without it, the frames it still
    // holds back for reordering would be missing from the count.
    avcodec_send_packet(c, nullptr);
    drain();
    out.seconds = static_cast<double>(end) * av_q2d(stream->time_base);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&c);
  }
  avformat_close_input(&format);
  return out;
}

// A file that can't be opened gives an empty string.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ReadBack ReadWebp(const std::string& path) {
  ReadBack out;
  // WebPData only points into this string, so it has to outlive the decoder.
  const std::string bytes = FileBytes(path);
  WebPData data{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  options.color_mode = MODE_RGBA;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  if (decoder == nullptr) return out;
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(decoder, &info);
  out.width = static_cast<int>(info.canvas_width);
  out.height = static_cast<int>(info.canvas_height);
  int timestamp = 0;
  while (WebPAnimDecoderHasMoreFrames(decoder)) {
    std::uint8_t* pixels = nullptr;
    // The timestamp is the time at which the frame ends, in milliseconds, so the last one is the
    // whole duration: 1200 for twelve frames of 100 ms. The pixels belong to the decoder and are
    // overwritten by the next call, hence the copy below.
    if (!WebPAnimDecoderGetNext(decoder, &pixels, &timestamp)) break;
    ++out.frames;
    MakeImage(out.last, out.width, out.height, 32);
    std::memcpy(out.last.pixels.data(), pixels, out.last.pixels.size() * 4);
  }
  out.seconds = timestamp / 1000.0;
  WebPAnimDecoderDelete(decoder);
  return out;
}

class FrameEncoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    folder_ = fs::temp_directory_path() / ("colvaro_frames_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "frames");
  }
  void TearDown() override { fs::remove_all(folder_); }

  FrameEncoderSettings Settings(FrameFormat format, const std::string& name) const {
    FrameEncoderSettings s;
    s.format = format;
    s.width = kWidth;
    s.height = kHeight;
    s.fps = kFps;
    // The PNG format takes an existing folder as its path and ignores `name`; the others take the
    // file to write.
    s.path = (format == FrameFormat::kPngFrames ? folder_ / "frames" : folder_ / name).string();
    return s;
  }

  // The files beside the outputs and in the frames' folder.
  std::vector<std::string> FolderEntries(const char* sub = "") const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_ / sub)) {
      // SetUp makes the "frames" folder itself, so it is left out: an empty list then means that
      // no encoder left anything.
      if (e.path().filename() != "frames") names.push_back(e.path().filename().string());
    }
    return names;
  }

  fs::path folder_;
};

// The name is both the output's file name and the trace label. It is empty for PNG frames, which
// go to a folder.
struct FormatCase {
  FrameFormat format;
  const char* name;
};
constexpr FormatCase kFormats[] = {{FrameFormat::kMp4, "out.mp4"},
                                   {FrameFormat::kWebm, "out.webm"},
                                   {FrameFormat::kWebp, "out.webp"},
                                   {FrameFormat::kPngFrames, ""}};

TEST_F(FrameEncoderTest, EveryFormatReadsBackWithItsFramesSizeAndDuration) {
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.name);
    if (!FrameFormatAvailable(c.format)) {
      ADD_FAILURE() << "the installed FFmpeg lacks the encoder";  // Debian's has both
      continue;
    }
    EncodeResult result;
    std::unique_ptr<FrameEncoder> encoder = OpenFrameEncoder(Settings(c.format, c.name), result);
    ASSERT_TRUE(encoder) << result.error;
    for (int n = 0; n < kFrames; ++n) ASSERT_TRUE(encoder->Add(TestFrame(n))) << encoder->Result().error;
    ASSERT_TRUE(encoder->Finish()) << encoder->Result().error;
    // The encoder is destroyed before the folder is looked at, so the checks see what remains
    // after its destructor too.
    encoder.reset();

    if (c.format == FrameFormat::kPngFrames) {
      EXPECT_EQ(FolderEntries("frames").size(), static_cast<std::size_t>(kFrames));
      for (int n : {0, kFrames - 1}) {
        const std::string bytes = FileBytes((folder_ / "frames" / PngFrameName(n)).string());
        Image back;
        ASSERT_TRUE(DecodePng({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, back).ok);
        EXPECT_EQ(back.pixels, TestFrame(n).pixels);  // exact, alpha kept
      }
      continue;
    }
    for (const std::string& entry : FolderEntries()) EXPECT_NE(entry[0], '.') << "a temporary left: " << entry;
    const std::string path = (folder_ / c.name).string();
    const ReadBack back = c.format == FrameFormat::kWebp ? ReadWebp(path) : ReadVideo(path);
    EXPECT_EQ(back.frames, kFrames);
    EXPECT_EQ(back.width, kWidth);
    EXPECT_EQ(back.height, kHeight);
    // The cast keeps the division from giving 1 in place of 1.2.
    EXPECT_NEAR(back.seconds, static_cast<double>(kFrames) / kFps, 0.002);
    if (c.format == FrameFormat::kWebp) {
      // Lossy colour, but the alpha is kept.
      EXPECT_EQ(Alpha(back.last.At(kWidth / 4, kHeight / 2)), 255u);
      EXPECT_EQ(Alpha(back.last.At(kWidth * 3 / 4, kHeight / 2)), 0u);
      // The last frame's grey is 11 * 20 = 220; the margin of 8 leaves room for lossy compression.
      EXPECT_NEAR(static_cast<int>(Red(back.last.At(kWidth / 4, kHeight / 2))), (kFrames - 1) * 20, 8);
    } else {
      // The opaque half's grey, and white where the frame was transparent (luma, limited range).
      const int grey = 16 + (kFrames - 1) * 20 * 219 / 255;
      // Full range 220 becomes 16 + 220 * 219 / 255 = 204 in limited range, with integer division.
      EXPECT_NEAR(static_cast<int>(back.last.pixels[0]), grey, 6);
      EXPECT_NEAR(static_cast<int>(back.last.pixels[1]), 235, 6);
    }
  }
}

TEST_F(FrameEncoderTest, AnUnfinishedEncoderLeavesNothingBehind) {
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.name);
    EncodeResult result;
    std::unique_ptr<FrameEncoder> encoder = OpenFrameEncoder(Settings(c.format, c.name), result);
    ASSERT_TRUE(encoder) << result.error;
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(encoder->Add(TestFrame(n)));
    // Destroyed without Finish, after frames have been added, the encoder has to remove whatever
    // it had begun to write.
    encoder.reset();
    EXPECT_TRUE(FolderEntries().empty());
    EXPECT_TRUE(FolderEntries("frames").empty());
  }
}

TEST_F(FrameEncoderTest, RefusesWhatItCannotWrite) {
  // Each case breaks one rule and keeps to the others, so a refusal can be put down to the reason
  // named in `what`.
  struct Case {
    const char* what;
    FrameFormat format;
    int width, height, fps;
    std::string path;
  };
  const std::string file = (folder_ / "x.mp4").string();
  const Case cases[] = {
      {"odd width for a video", FrameFormat::kMp4, 63, 48, 10, file},
      {"odd height for a video", FrameFormat::kWebm, 64, 47, 10, file},
      {"no rate", FrameFormat::kWebp, 64, 48, 0, file},
      {"no size", FrameFormat::kWebp, 0, 48, 10, file},
      {"past the largest picture", FrameFormat::kPngFrames, 100000, 48, 10, folder_.string()},
      {"no such folder", FrameFormat::kPngFrames, 64, 48, 10, (folder_ / "missing").string()},
      {"a folder as the file", FrameFormat::kMp4, 64, 48, 10, folder_.string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameEncoderSettings s{c.format, c.width, c.height, c.fps, c.path, 0};
    EncodeResult result;
    EXPECT_FALSE(OpenFrameEncoder(s, result));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
  }
  // A refused open must not leave an empty or partial x.mp4 either.
  EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(FrameEncoderTest, AFrameOfAnotherSizeIsRefused) {
  EncodeResult result;
  std::unique_ptr<FrameEncoder> encoder = OpenFrameEncoder(Settings(FrameFormat::kWebp, "a.webp"), result);
  ASSERT_TRUE(encoder);
  Image small;
  ASSERT_TRUE(MakeImage(small, 8, 8, 32));
  // The settings ask for 64 x 48, so an 8 x 8 frame is refused, and Finish then has to report
  // failure as well.
  EXPECT_FALSE(encoder->Add(small));
  EXPECT_FALSE(encoder->Finish());
}

}  // namespace
}  // namespace colvaro
