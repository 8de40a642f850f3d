// An animated WebP through libwebp's animation encoder: lossy frames with
// their alpha, assembled in memory and written atomically at the end.
#include <webp/encode.h>
#include <webp/mux.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/codecs/frame_encoder_internal.h"

namespace colvaro {

namespace {

// Lossy quality on libwebp's scale of 0 to 100; WebPConfigInit leaves lossless mode off, so this
// sets how much detail is lost.
constexpr float kQuality = 80.0f;

struct AnimEncoderFree {
  void operator()(WebPAnimEncoder* e) const { WebPAnimEncoderDelete(e); }
};

// A WebPPicture freed however the frame ends.
class Picture {
 public:
  // The init call fails when the header's ABI version does not match the linked library. picture_
  // is zeroed beforehand, so the destructor's free finds null buffers even then.
  Picture() { ok_ = WebPPictureInit(&picture_) != 0; }
  ~Picture() { WebPPictureFree(&picture_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool ok() const { return ok_; }
  WebPPicture* get() { return &picture_; }

 private:
  WebPPicture picture_{};
  bool ok_ = false;
};

class WebpEncoder final : public FrameEncoder {
 public:
  WebpEncoder(const FrameEncoderSettings& settings, std::unique_ptr<WebPAnimEncoder, AnimEncoderFree> encoder,
              const WebPConfig& config, std::unique_ptr<AtomicFileWriter> file)
      : settings_(settings), encoder_(std::move(encoder)), config_(config), file_(std::move(file)) {}

  // Encodes one frame at the next timestamp. Once result_ holds a failure, later calls return at
  // once, and Finish does the same.
  bool Add(const Image& frame) override {
    if (!result_.ok) return false;
    if (frame.width != settings_.width || frame.height != settings_.height) return Fail("frame of another size");
    Picture picture;
    if (!picture.ok()) return Fail("libwebp: version mismatch");
    WebPPicture* p = picture.get();
    // Set before the import, which then fills the ARGB buffer; the animation encoder works on ARGB
    // and would otherwise have to convert from YUV at some loss.
    p->use_argb = 1;
    p->width = frame.width;
    p->height = frame.height;
    // A pixel holds red in its low byte: in memory it is R, G, B, A.
    const bool imported =
        frame.depth == 32
            ? WebPPictureImportRGBA(p, reinterpret_cast<const std::uint8_t*>(frame.pixels.data()), frame.width * 4)
            : WebPPictureImportRGBX(p, reinterpret_cast<const std::uint8_t*>(frame.pixels.data()), frame.width * 4);
    if (!imported) return Fail("libwebp: out of memory");
    // The timestamp is the frame's start; libwebp takes durations from the differences. Each start
    // is computed afresh from the index, so rounding does not add up: at 30 fps frames 0 to 3
    // start at 0, 33, 66 and 100 ms.
    if (!WebPAnimEncoderAdd(encoder_.get(), p, Timestamp(frames_), &config_)) {
      return Fail(std::string("libwebp: ") + WebPAnimEncoderGetError(encoder_.get()));
    }
    ++frames_;
    return true;
  }

  bool Finish() override {
    if (!result_.ok) return false;
    // A null frame closes the animation and must precede the assembly. Its timestamp gives the
    // last frame its duration: three frames at 25 fps start at 0, 40 and 80 ms and end at 120.
    if (!WebPAnimEncoderAdd(encoder_.get(), nullptr, Timestamp(frames_), nullptr)) {
      return Fail(std::string("libwebp: ") + WebPAnimEncoderGetError(encoder_.get()));
    }
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAssemble(encoder_.get(), &data)) {
      WebPDataClear(&data);
      return Fail(std::string("libwebp: ") + WebPAnimEncoderGetError(encoder_.get()));
    }
    // Commit runs only after Write has succeeded. The assembled bytes belong to libwebp and are
    // released after both.
    const bool written =
        file_->Write(std::string_view(reinterpret_cast<const char*>(data.bytes), data.size)) && file_->Commit();
    WebPDataClear(&data);
    if (!written) return Fail(file_->Error(), file_->ErrorNumber());
    return true;
  }

 private:
  // Frame `n` starts at n / fps seconds, in whole milliseconds.
  int Timestamp(int n) const { return static_cast<int>(std::int64_t{n} * 1000 / settings_.fps); }

  FrameEncoderSettings settings_;
  std::unique_ptr<WebPAnimEncoder, AnimEncoderFree> encoder_;
  WebPConfig config_;
  std::unique_ptr<AtomicFileWriter> file_;  // its temporary made at the start, filled at the end
  // Frames accepted so far: the index of the next one and, in Finish, the end time.
  int frames_ = 0;
};

}  // namespace

// Every return sets `result`, and a null return goes with ok = false. The file is opened last, so
// a refused size or setting creates no temporary.
std::unique_ptr<FrameEncoder> OpenWebpEncoder(const FrameEncoderSettings& settings, EncodeResult& result) {
  if (settings.width > WEBP_MAX_DIMENSION || settings.height > WEBP_MAX_DIMENSION) {
    result = {false, "too large for WebP", 0};
    return nullptr;
  }
  WebPAnimEncoderOptions options;
  WebPConfig config;
  if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config)) {
    result = {false, "libwebp: version mismatch", 0};
    return nullptr;
  }
  // Zero repeats the animation forever.
  options.anim_params.loop_count = 0;
  options.anim_params.bgcolor = 0xFFFFFFFF;
  config.quality = kQuality;
  config.method = 4;
  config.thread_level = 1;
  if (!WebPValidateConfig(&config)) {
    result = {false, "libwebp: bad settings", 0};
    return nullptr;
  }
  std::unique_ptr<WebPAnimEncoder, AnimEncoderFree> encoder(
      WebPAnimEncoderNew(settings.width, settings.height, &options));
  if (!encoder) {
    result = {false, "libwebp: out of memory", 0};
    return nullptr;
  }
  auto file = std::make_unique<AtomicFileWriter>();
  if (!file->Open(settings.path)) {
    result = {false, file->Error(), file->ErrorNumber()};
    return nullptr;
  }
  result = {true, {}, 0};
  return std::make_unique<WebpEncoder>(settings, std::move(encoder), config, std::move(file));
}

}  // namespace colvaro
