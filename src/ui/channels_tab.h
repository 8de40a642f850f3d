// The layer panel's Channels tab: the active entry's mask as a grey picture
// (for a mask, or a layer or group that has one), otherwise the red, green,
// blue and alpha of the active layer as four grey pictures, each scaled to
// fit the tab. A click on the mask's picture makes the mask what the tools
// paint on.
#pragma once

#include "platform/image.h"
#include "platform/toolkit.h"

namespace colvaro {

namespace ctl {
constexpr ControlNumber kChannelPicture = 3320;  // 3320 the mask's or the red; 3321 .. 3323 green, blue, alpha
constexpr ControlNumber kChannelCaption = 3325;  // 3325 .. 3328: the pictures' captions
}  // namespace ctl
namespace img {
constexpr ImageNumber kChannelPicture = 7320;  // 7320 .. 7323, as the controls
}  // namespace img

// The largest picture the tab shows of one channel.
constexpr int kChannelWidth = 130;
constexpr int kChannelHeight = 100;

// Draws the tab anew for the active entry of the current document.
void ShowChannels();
// After each event: the tab drawn anew when the document changed, or the
// active entry, or another document came forward, since it was last drawn.
void FollowChannels();
// A control of the tab was clicked; false when `n` is none of its controls.
bool OnChannelsControl(ControlNumber n);

// The picture of one channel of `source` (0 red, 1 green, 2 blue, 3 alpha,
// 4 the mask value) in grey, `source` scaled to fit kChannelWidth x
// kChannelHeight keeping its shape (the nearest pixel: the one whose span
// holds the scaled pixel's corner).
Image ChannelPicture(const Image& source, int channel);

}  // namespace colvaro
