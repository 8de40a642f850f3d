#include "document/document_replay.h"

#include <utility>
#include <vector>

#include "document/canvas_reference.h"

namespace colvaro {

namespace {

// Until paintings record themselves: the finished picture alone.
class FinishedPicture final : public FrameSource {
 public:
  explicit FinishedPicture(const Document& doc) : width_(doc.width), height_(doc.height) {
    for (const Layer& layer : doc.layers) layers_.push_back(layer);
  }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  std::uint64_t TotalWork() const override { return 1; }
  std::uint64_t WorkDone() const override { return done_; }
  bool AdvanceTo(std::uint64_t work) override {
    if (work > 0) done_ = 1;
    return true;
  }
  void Compose(Image& picture) const override {
    picture = done_ == 0 ? ComposeLayersReference({}, width_, height_, 0)
                         : ComposeLayersReference(layers_, width_, height_, 0);
  }

 private:
  int width_, height_;
  std::vector<Layer> layers_;
  std::uint64_t done_ = 0;
};

}  // namespace

std::unique_ptr<FrameSource> MakeDocumentReplay(const Document& doc, const ReplayOptions&) {
  return std::make_unique<FinishedPicture>(doc);
}

}  // namespace colvaro
