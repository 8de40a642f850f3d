// H.264 in MP4 and VP9 in WebM through FFmpeg's libraries: each frame laid
// over white, turned into YUV 4:2:0 by libswscale (BT.601, limited range, as
// tagged), encoded and muxed into a temporary file beside the target, which
// takes its place at the end.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/codecs/frame_encoder_internal.h"
#include "platform/parallel.h"

namespace colvaro {

namespace {

// Turns a sequence of equally sized images into one video file. OpenVideoEncoder builds a
// VideoEncoder and runs Open, which sets up the output file, muxer, codec, stream, frame buffer
// and converter in that order, since later steps read what earlier ones settled. Each Add flattens
// and converts a picture into the one shared frame_, and Send passes it to the codec and moves
// finished packets to the muxer, whose bytes reach file_ through WritePacket and SeekFile. Finish
// drains the codec and commits the file.
const char* EncoderName(FrameFormat format) { return format == FrameFormat::kMp4 ? "libx264" : "libvpx-vp9"; }
const char* MuxerName(FrameFormat format) { return format == FrameFormat::kMp4 ? "mp4" : "webm"; }

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Deleters for the unique_ptr members. FFmpeg's free functions here take the address of a pointer
// and null it, which only touches the deleter's own copy.
struct CodecContextFree {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsFree {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
// The output context with its own I/O context (whose buffer FFmpeg may have replaced).
struct OutputFree {
  // avformat_free_context does not free a caller's I/O context, so that goes first. The buffer is
  // read from pb, not from the pointer Open allocated, which may be stale by now.
  void operator()(AVFormatContext* f) const {
    if (f->pb != nullptr) {
      av_freep(&f->pb->buffer);
      avio_context_free(&f->pb);
    }
    avformat_free_context(f);
  }
};

// FFmpeg's I/O on the atomic writer's temporary file.
int WritePacket(void* opaque, std::uint8_t* data, int size) {
  auto* file = static_cast<AtomicFileWriter*>(opaque);
  return file->Write(std::string_view(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size)))
             ? size
             : AVERROR(EIO);
}
std::int64_t SeekFile(void* opaque, std::int64_t offset, int whence) {
  auto* file = static_cast<AtomicFileWriter*>(opaque);
  // FFmpeg asks for the file size through this whence value; -1 says it is not supported.
  if (whence == AVSEEK_SIZE) return -1;
  // AVSEEK_FORCE is a flag added to whence; without it the plain SEEK_SET, SEEK_CUR or SEEK_END is
  // left.
  const std::int64_t at = file->Seek(offset, whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(EIO) : at;
}

class VideoEncoder final : public FrameEncoder {
 public:
  explicit VideoEncoder(const FrameEncoderSettings& settings) : settings_(settings) {}

  bool Open() {
    // This level is global to the process, so it affects every other use of FFmpeg too.
    av_log_set_level(AV_LOG_ERROR);  // the libraries' chatter stays off the program's error output
    if (!file_.Open(settings_.path)) return Fail(file_.Error(), file_.ErrorNumber());
    const AVCodec* codec = avcodec_find_encoder_by_name(EncoderName(settings_.format));
    if (codec == nullptr) return Fail(std::string("FFmpeg has no encoder ") + EncoderName(settings_.format));
    AVFormatContext* format = nullptr;
    int r = avformat_alloc_output_context2(&format, nullptr, MuxerName(settings_.format), nullptr);
    if (r < 0 || format == nullptr) return Fail("FFmpeg: " + AvError(r));
    format_.reset(format);
    constexpr int kBufferBytes = 1 << 16;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    if (buffer == nullptr) return Fail("FFmpeg: out of memory");
    // The address of file_ is kept as the callbacks' opaque pointer, so this object must stay
    // where it is once opened. From here the I/O context holds the buffer; only when its creation
    // fails is the buffer freed by hand.
    format_->pb = avio_alloc_context(buffer, kBufferBytes, 1, &file_, nullptr, WritePacket, SeekFile);
    if (format_->pb == nullptr) {
      av_free(buffer);
      return Fail("FFmpeg: out of memory");
    }

    codec_.reset(avcodec_alloc_context3(codec));
    if (!codec_) return Fail("FFmpeg: out of memory");
    AVCodecContext* c = codec_.get();
    c->width = settings_.width;
    c->height = settings_.height;
    // One tick is one frame, so pts can simply count frames: at 25 fps, pts 50 is shown at 2
    // seconds.
    c->time_base = AVRational{1, settings_.fps};
    c->framerate = AVRational{settings_.fps, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    // At most two seconds between keyframes, 60 frames at 30 fps, which bounds how far a player
    // must decode after a seek.
    c->gop_size = settings_.fps * 2;
    // These four tags only tell players how to read the samples. The conversion itself is done by
    // scaler_ with its default coefficients, so the two must be changed together.
    c->color_range = AVCOL_RANGE_MPEG;
    c->colorspace = AVCOL_SPC_SMPTE170M;
    c->color_primaries = AVCOL_PRI_SMPTE170M;
    c->color_trc = AVCOL_TRC_SMPTE170M;
    c->thread_count = settings_.threads > 0 ? settings_.threads : CoreCount();
    // Such containers keep the codec's headers once in the file header instead of in the stream.
    // The flag has to be set before avcodec_open2 to take effect.
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // The two crf values are on different scales, 0 to 51 for x264 and 0 to 63 for VP9, so 20 and
    // 32 cannot be compared directly.
    if (settings_.format == FrameFormat::kMp4) {
      av_opt_set(c->priv_data, "preset", "medium", 0);
      av_opt_set(c->priv_data, "crf", "20", 0);
    } else {
      // Constant quality; "good" at speed 4 with rows on their own threads.
      c->bit_rate = 0;
      av_opt_set(c->priv_data, "crf", "32", 0);
      av_opt_set(c->priv_data, "deadline", "good", 0);
      av_opt_set(c->priv_data, "cpu-used", "4", 0);
      av_opt_set(c->priv_data, "row-mt", "1", 0);
    }
    r = avcodec_open2(c, codec, nullptr);
    if (r < 0) return Fail("FFmpeg: " + AvError(r));

    stream_ = avformat_new_stream(format_.get(), nullptr);
    if (stream_ == nullptr) return Fail("FFmpeg: out of memory");
    stream_->time_base = c->time_base;
    stream_->avg_frame_rate = c->framerate;
    // Copied after avcodec_open2, because the codec's global headers exist only once it is open,
    // and before the file header that stores them.
    r = avcodec_parameters_from_context(stream_->codecpar, c);
    if (r < 0) return Fail("FFmpeg: " + AvError(r));
    r = avformat_write_header(format_.get(), nullptr);
    if (r < 0) return Fail("FFmpeg: " + AvError(r));

    frame_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    if (!frame_ || !packet_) return Fail("FFmpeg: out of memory");
    // av_frame_get_buffer works out the plane sizes from format, width and height, so they are set
    // first.
    frame_->format = c->pix_fmt;
    frame_->width = c->width;
    frame_->height = c->height;
    frame_->color_range = c->color_range;
    frame_->colorspace = c->colorspace;
    r = av_frame_get_buffer(frame_.get(), 0);
    if (r < 0) return Fail("FFmpeg: " + AvError(r));
    // Source and target sizes are equal, so this changes only the pixel format and the chroma
    // resolution.
    scaler_.reset(sws_getContext(c->width, c->height, AV_PIX_FMT_RGB0, c->width, c->height, AV_PIX_FMT_YUV420P,
                                 SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scaler_) return Fail("FFmpeg: cannot convert to YUV");
    flat_.resize(static_cast<std::size_t>(c->width) * c->height);
    return true;
  }

  bool Add(const Image& frame) override {
    if (!result_.ok) return false;
    if (frame.width != settings_.width || frame.height != settings_.height) return Fail("frame of another size");
    LayOverWhite(frame);
    // The encoder may still hold a reference to the previous picture for lookahead. This gives
    // frame_ a fresh buffer in that case, so that the conversion does not overwrite a queued
    // picture.
    int r = av_frame_make_writable(frame_.get());
    if (r < 0) return Fail("FFmpeg: " + AvError(r));
    const std::uint8_t* planes[1] = {reinterpret_cast<const std::uint8_t*>(flat_.data())};
    const int strides[1] = {settings_.width * 4};
    sws_scale(scaler_.get(), planes, strides, 0, settings_.height, frame_->data, frame_->linesize);
    frame_->pts = frames_++;
    return Send(frame_.get());
  }

  bool Finish() override {
    if (!result_.ok) return false;
    // The null frame makes the codec give up its delayed packets, which must be muxed before the
    // trailer. No frame can be sent after it.
    if (!Send(nullptr)) return false;
    const int r = av_write_trailer(format_.get());
    if (r < 0) return Fail("FFmpeg: " + AvError(r));
    // avio_flush returns nothing, so a failed last write shows only in pb->error. Commit comes
    // after that check, so an incomplete file does not replace the target.
    avio_flush(format_->pb);
    if (format_->pb->error < 0) return Fail("FFmpeg: " + AvError(format_->pb->error));
    if (!file_.Commit()) return Fail(file_.Error(), file_.ErrorNumber());
    return true;
  }

 private:
  // The frame laid over white (a 24-bit frame is opaque), as RGB0 for the converter.
  void LayOverWhite(const Image& frame) {
    // The loops run over flat_, sized in Open, so the frame must hold width times height pixels.
    const std::size_t n = flat_.size();
    const Color* in = frame.pixels.data();
    if (frame.depth != 32) {
      for (std::size_t i = 0; i < n; ++i) flat_[i] = in[i] | 0xFF000000u;
      return;
    }
    for (std::size_t i = 0; i < n; ++i) {
      const Color p = in[i];
      const std::int32_t a = static_cast<std::int32_t>(Alpha(p));
      // Equals 255 - a * (255 - c) / 255 before truncation. Alpha 0 gives 255, alpha 255 gives c,
      // and alpha 128 over black gives (-32640 + 65025) / 255 = 127. The sum never drops below 0,
      // but c - 255 does, hence the signed type.
      const auto over = [a](std::uint32_t c) {
        return static_cast<std::uint32_t>((a * (static_cast<std::int32_t>(c) - 255) + 65025) / 255);
      };
      flat_[i] = RGBA(over(Red(p)), over(Green(p)), over(Blue(p)), 255);
    }
  }

  // Hands a frame (null: the end) to the encoder and muxes what comes out.
  bool Send(AVFrame* frame) {
    int r = avcodec_send_frame(codec_.get(), frame);
    if (r < 0) return Fail("FFmpeg: " + AvError(r));
    for (;;) {
      r = avcodec_receive_packet(codec_.get(), packet_.get());
      // One frame may yield no packet or several. EAGAIN means the encoder wants more input, EOF
      // that it is drained; both end the call successfully. Draining each time leaves the encoder
      // ready for the next send.
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return Fail("FFmpeg: " + AvError(r));
      // avformat_write_header may replace the stream's time base. With WebM's milliseconds at 25
      // fps, pts 3 becomes 120.
      av_packet_rescale_ts(packet_.get(), codec_->time_base, stream_->time_base);
      packet_->stream_index = stream_->index;
      // The muxer takes over the packet's data and leaves packet_ blank, ready for the next
      // receive.
      r = av_interleaved_write_frame(format_.get(), packet_.get());
      // WritePacket can report only EIO to FFmpeg, so the file's own error is preferred when there
      // is one.
      if (r < 0) return Fail(file_.ErrorNumber() != 0 ? file_.Error() : "FFmpeg: " + AvError(r), file_.ErrorNumber());
    }
  }

  FrameEncoderSettings settings_;
  AtomicFileWriter file_;  // declared first: the contexts below write to it until they go
  std::unique_ptr<AVFormatContext, OutputFree> format_;
  std::unique_ptr<AVCodecContext, CodecContextFree> codec_;
  AVStream* stream_ = nullptr;  // the output context's
  std::unique_ptr<AVFrame, FrameFree> frame_;
  std::unique_ptr<AVPacket, PacketFree> packet_;
  std::unique_ptr<SwsContext, SwsFree> scaler_;
  std::vector<Color> flat_;
  std::int64_t frames_ = 0;
};

}  // namespace

// FFmpeg builds differ in what they include, so both the encoder and the muxer are looked up.
bool VideoEncoderAvailable(FrameFormat format) {
  return avcodec_find_encoder_by_name(EncoderName(format)) != nullptr &&
         av_guess_format(MuxerName(format), nullptr, nullptr) != nullptr;
}

std::unique_ptr<FrameEncoder> OpenVideoEncoder(const FrameEncoderSettings& settings, EncodeResult& result) {
  auto encoder = std::make_unique<VideoEncoder>(settings);
  if (!encoder->Open()) {
    result = encoder->Result();
    return nullptr;
  }
  result = {true, {}, 0};
  return encoder;
}

}  // namespace colvaro
