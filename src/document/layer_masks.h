// Masks of layers and groups: adding one, applying it to its layer's alpha,
// deleting, disabling it, making it what the tools paint on, and the grey a
// colour paints on it.
//
// A mask is the entry directly under the layer or group it masks (its owner,
// its `parent`): pixels of the document's size, new ones opaque white. While
// it is the active entry the tools paint on it in greys (MaskGrey).
#pragma once

#include <cstddef>
#include <cstdint>

#include "document/document.h"
#include "document/document_limits.h"

namespace colvaro {

// The lightness a colour paints on a mask: floor((30 r + 59 g + 11 b + 50) / 100),
// the lightness the blend modes and the Saturation adjustment take.
constexpr std::uint32_t ColourLightness(Color c) { return (30 * Red(c) + 59 * Green(c) + 11 * Blue(c) + 50) / 100; }
// `c` as the grey of its lightness, its alpha kept.
constexpr Color MaskGrey(Color c) {
  const std::uint32_t l = ColourLightness(c);
  return (c & 0xFF000000u) | RGB(l, l, l);
}

// True when the active entry of `doc` is a mask.
bool ActiveIsMask(const Document& doc);
// The colour the tools paint with: `c` itself, or MaskGrey(c) while a mask is the active entry.
Color TargetColour(const Document& doc, Color c);

// The place of the entry the mask commands act on: the owner of the active
// mask, or the active entry itself; layers.size() without an active entry.
std::size_t MaskOwnerIndex(const Document& doc);

// What came of a mask command.
enum class MaskOutcome {
  kDone,
  kNoEntry,      // no active entry, or it has no mask (Apply, Delete, Disable)
  kHasMask,      // Add: the entry has a mask already
  kNotMaskable,  // Add: an adjustment layer is masked, a mask is not; Apply: the owner has no pixels (a group)
  kNoRoom,       // Add: CheckNewLayer refuses one more entry (see `limit`)
};

// A new opaque white mask under the current owner (MaskOwnerIndex), made the
// active entry; one undo step. `limit` is set when the outcome is kNoRoom.
MaskOutcome AddMask(LimitCheck* limit = nullptr);
// The owner's alpha multiplied by its mask (MaskValue, rounded to nearest),
// then the mask goes and the owner becomes active; one undo step. A disabled
// mask is applied too: the command names it. Only a paint layer has alpha to
// scale: a group's mask is refused (kNotMaskable), nothing changes.
MaskOutcome ApplyMask();
// The owner's mask goes and the owner becomes active; one undo step.
MaskOutcome DeleteMask();
// The owner's mask kept but no longer applied, or applied again; one undo step.
MaskOutcome ToggleMaskEnabled();

// The mask of the entry at `index` becomes the active entry (not an undo
// step: choosing is no change); false when the entry has no mask.
bool TargetMask(std::size_t index);
// The mask of the entry at `index` disabled, or enabled again; one undo step.
// False when the entry has no mask.
bool ToggleMaskOf(std::size_t index);

// The owner's alpha scaled by a mask, pixel by pixel: a = (a * MaskValue(m) + 127) / 255.
void ScaleAlphaByMask(Image& owner, const Image& mask);

}  // namespace colvaro
