// Numbered PNG frames in a folder, each written atomically by the program's
// own PNG writer; an export left unfinished takes its frames away again.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/codecs/frame_encoder_internal.h"
#include "platform/codecs/png_codec.h"
#include "platform/paths.h"

namespace colvaro {

namespace {

// Encodes each added frame in memory, writes it as a file of its own and records the path, so that
// the destructor can delete every recorded file unless Finish succeeded. OpenPngFramesEncoder
// checks the folder first and builds the encoder only on a directory it may write in. Add and
// Finish both return false at once when result_ already holds a failure.
class PngFramesEncoder final : public FrameEncoder {
 public:
  PngFramesEncoder(const FrameEncoderSettings& settings, std::string folder)
      : settings_(settings), folder_(std::move(folder)) {}
  ~PngFramesEncoder() override {
    if (finished_) return;
    for (const std::string& file : written_) ::unlink(file.c_str());
  }

  bool Add(const Image& frame) override {
    if (!result_.ok) return false;
    if (frame.width != settings_.width || frame.height != settings_.height) return Fail("frame of another size");
    PngWriteOptions options;
    options.threads = settings_.threads;
    options.level = 6;  // a frame among hundreds: speed over the last bytes
    std::string bytes;
    const EncodeResult encoded = EncodePng(frame, bytes, options);
    if (!encoded.ok) return Fail(encoded.error, encoded.fileError);
    // The count of files written so far numbers the next one: the first frame passes 0, the fourth
    // passes 3.
    const std::string file = folder_ + "/" + PngFrameName(static_cast<int>(written_.size()));
    std::string error;
    int errorNumber = 0;
    if (!WriteFileAtomically(file, bytes, &error, &errorNumber)) return Fail(error, errorNumber);
    // Recorded only after the write succeeded, so the destructor never unlinks a path this encoder
    // did not write.
    written_.push_back(file);
    return true;
  }

  bool Finish() override {
    if (!result_.ok) return false;
    finished_ = true;
    return true;
  }

 private:
  FrameEncoderSettings settings_;
  std::string folder_;  // the system's own path
  std::vector<std::string> written_;
  bool finished_ = false;
};

}  // namespace

std::unique_ptr<FrameEncoder> OpenPngFramesEncoder(const FrameEncoderSettings& settings, EncodeResult& result) {
  // A path starting with '/' is used as it is, any other goes through NativePath. Trailing slashes
  // are then dropped, "/out//" becoming "/out", while "/" alone stays.
  std::string folder =
      !settings.path.empty() && settings.path.front() == '/' ? settings.path : NativePath(settings.path);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  struct stat info {};
  if (folder.empty() || ::stat(folder.c_str(), &info) != 0) {
    // With an empty folder stat is never called and errno means nothing, so ENOENT stands in.
    const int e = folder.empty() ? ENOENT : errno;
    result = {false, "no folder " + settings.path + ": " + std::strerror(e), e};
    return nullptr;
  }
  if (!S_ISDIR(info.st_mode)) {
    result = {false, "not a folder: " + settings.path, ENOTDIR};
    return nullptr;
  }
  if (::access(folder.c_str(), W_OK) != 0) {
    const int e = errno;
    result = {false, "cannot write in " + settings.path + ": " + std::strerror(e), e};
    return nullptr;
  }
  result = {true, {}, 0};
  return std::make_unique<PngFramesEncoder>(settings, std::move(folder));
}

}  // namespace colvaro
