/*
 * Shows the active entry's channels as small grey pictures and keeps them current. FollowChannels
 * compares a snapshot of the document's state with the last one and calls ShowChannels when they
 * differ. ShowChannels asks WhatToShow for the pixels, frees the gadgets it no longer needs and
 * fills the others through ChannelPicture. A click asks WhatToShow again, so it takes the first
 * picture for a mask by the same rule that drew it.
 */
#include "ui/channels_tab.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/language.h"
#include "app/numbers.h"
#include "document/history.h"
#include "document/layer_masks.h"
#include "document/layer_tree.h"
#include "document/workspace.h"
#include "platform/toolkit.h"

namespace colvaro {

namespace {

constexpr int kCaptionHeight = 16;
constexpr int kGap = 6;
constexpr int kPictureCount = 4;

std::uint32_t ChannelValue(Color p, int channel) {
  switch (channel) {
    case 0:
      return Red(p);
    case 1:
      return Green(p);
    case 2:
      return Blue(p);
    case 3:
      return Alpha(p);
    default:
      return MaskValue(p);
  }
}

// What the tab shows: the pixels and the channels to draw from them.
struct Shown {
  // Null when there is nothing to draw; otherwise it points into the current document, so use it
  // before the layers change.
  const Image* pixels = nullptr;
  bool mask = false;  // the pixels are a mask: one picture of its values
};

// The order of the tests decides: an active mask shows itself, an entry's own mask comes before
// its colours, and an entry with neither a mask nor pixels shows nothing.
Shown WhatToShow() {
  const Document& doc = CurrentDocument();
  const std::size_t active = doc.ActiveIndex();
  if (active == doc.layers.size()) return {};
  const Layer& entry = doc.layers[active];
  if (entry.kind == LayerKind::kMask) return {&entry.pixels, true};
  const std::size_t mask = MaskIndex(doc.layers, active);
  if (mask < doc.layers.size()) return {&doc.layers[mask].pixels, true};
  if (entry.pixels.pixels.empty()) return {};
  return {&entry.pixels, false};
}

void FreeFrom(int first) {
  for (int i = first; i < kPictureCount; ++i) {
    if (Tk().IsGadget(ctl::kChannelPicture + i)) Tk().FreeGadget(ctl::kChannelPicture + i);
    if (Tk().IsGadget(ctl::kChannelCaption + i)) Tk().FreeGadget(ctl::kChannelCaption + i);
  }
}

}  // namespace

Image ChannelPicture(const Image& source, int channel) {
  Image out;
  const int w = source.width, h = source.height;
  if (w <= 0 || h <= 0 || source.pixels.size() < static_cast<std::size_t>(w) * h) return out;
  // The width is filled first, and the height limits only when that comes out too tall: 400 x 200
  // gives 130 x 65, while 100 x 400 would give 130 x 520 and so becomes 25 x 100. The products are
  // 64-bit so that large sides cannot overflow.
  int sw = kChannelWidth, sh = static_cast<int>(static_cast<std::int64_t>(h) * kChannelWidth / w);
  if (sh > kChannelHeight) {
    sh = kChannelHeight;
    sw = static_cast<int>(static_cast<std::int64_t>(w) * kChannelHeight / h);
  }
  // Integer division can reach 0 for extreme shapes: 1000 x 2 gives a height of 260 / 1000 = 0,
  // raised here to 1.
  sw = std::clamp(sw, 1, kChannelWidth);
  sh = std::clamp(sh, 1, kChannelHeight);
  if (!MakeImage(out, sw, sh, 24)) return out;
  for (int y = 0; y < sh; ++y) {
    // Rounds down, so the last row stays inside the source: with h 200 and sh 65, row 64 reads row
    // 196.
    const int sy = static_cast<int>(static_cast<std::int64_t>(y) * h / sh);
    for (int x = 0; x < sw; ++x) {
      const int sx = static_cast<int>(static_cast<std::int64_t>(x) * w / sw);
      const std::uint32_t v = ChannelValue(source.At(sx, sy), channel);
      out.Row(y)[x] = RGB(v, v, v);
    }
  }
  return out;
}

void ShowChannels() {
  if (!Tk().IsGadget(ctl::kChannelsArea)) return;
  const Shown shown = WhatToShow();
  const int count = shown.pixels == nullptr ? 0 : shown.mask ? 1 : kPictureCount;
  // Comes before the return below, so that a tab with nothing to show is emptied too.
  FreeFrom(count);
  if (count == 0) return;
  const char* captions[] = {"chan_red", "chan_green", "chan_blue", "chan_alpha"};
  Tk().OpenGadgetList(ctl::kChannelsArea);
  int y = 2;
  for (int i = 0; i < count; ++i) {
    Image picture = ChannelPicture(*shown.pixels, shown.mask ? 4 : i);
    // Read now, because the picture is moved away on the next line.
    const int height = picture.height;
    if (!PutImage(img::kChannelPicture + i, std::move(picture))) break;
    Tk().TextGadget(ctl::kChannelCaption + i, 0, y, kChannelWidth, kCaptionHeight,
                    LookUpText(shown.mask ? "chan_mask" : captions[i]), kTextVCenter);
    y += kCaptionHeight;
    Tk().ImageGadget(ctl::kChannelPicture + i, 0, y, kChannelWidth, kChannelHeight, GetImage(img::kChannelPicture + i),
                     0);
    // Steps by the picture's real height, not the gadget's, so flat pictures stack closely: one 65
    // high puts the next caption 71 below this picture's top.
    y += std::max(height, 1) + kGap;
  }
  Tk().CloseGadgetList();
}

void FollowChannels() {
  struct Seen {
    std::uint64_t changes = 0;
    DocumentSerial document = 0;
    LayerId active = 0;
    std::size_t entries = 0;
    bool drawn = false;
    bool operator==(const Seen&) const = default;
  };
  static Seen last;
  const Document& doc = CurrentDocument();
  // `drawn` is true here but false in the initial `last`, so the first call draws whatever the
  // document holds.
  const Seen now{DocumentChanges(), CurrentSerial(), doc.activeLayer, doc.layers.size(), true};
  if (now == last) return;
  last = now;
  ShowChannels();
}

bool OnChannelsControl(ControlNumber n) {
  if (n < ctl::kChannelPicture || n >= ctl::kChannelPicture + kPictureCount) return false;
  if (n == ctl::kChannelPicture && WhatToShow().mask) {
    const Document& doc = CurrentDocument();
    if (!ActiveIsMask(doc)) TargetMask(MaskOwnerIndex(doc));
  }
  return true;
}

}  // namespace colvaro
