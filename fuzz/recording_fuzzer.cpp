// The recording's reader and its replay on arbitrary entry bytes: refused
// with a reason, or replayed (a bounded part of it) without a crash, the
// replay's picture of the document's size.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "document/document.h"
#include "document/document_replay.h"
#include "document/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  colvaro::Document doc;
  doc.width = 64;
  doc.height = 48;
  colvaro::Layer layer;
  layer.id = doc.NewLayerId();
  if (!colvaro::MakeImage(layer.pixels, doc.width, doc.height, 32)) return 0;
  doc.layers.push_back(std::move(layer));
  doc.activeLayer = doc.layers.back().id;
  std::string error;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!colvaro::AdoptRecording(doc, bytes, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  const auto replay = colvaro::MakeReplay(doc, colvaro::ReplayOptions{size % 2 == 0});
  replay->AdvanceTo(std::min<std::uint64_t>(replay->TotalWork(), 20000));
  replay->AdvanceToOperation(std::min<std::size_t>(replay->Operations(), 200));
  if (!replay->Error().empty()) return 0;
  colvaro::Image picture;
  replay->Compose(picture);
  if (picture.width != doc.width || picture.height != doc.height) std::abort();
  return 0;
}
