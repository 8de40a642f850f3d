// The composite of a stack with structure (groups, masks, clipping,
// adjustment layers), a rectangle at a time, with the rules and the bits of
// ComposeStackOntoReference (canvas_reference.h).
//
// The stack is first put as a plan (which entries each stack holds, their
// masks, what shows); a rectangle is then composed one row at a time, each
// entry's picture a row of scratch (or its pixels read in place where nothing
// scales them), so that no entry needs a picture of the whole rectangle. An
// adjustment that reads around a pixel (Blur, Pixelisation) needs what lies
// under it around the rectangle too: then the rectangle is grown by what
// every such adjustment reaches, composed whole, and cut back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/adjustments.h"
#include "document/layer.h"
#include "platform/image.h"

namespace colvaro {

// Where the composite reads an entry's pixels.
class StackPixels {
 public:
  virtual ~StackPixels() = default;
  // n pixels of row y of entry `index` from column x (all inside the
  // document): a pointer to them, either into the entry's own image or into
  // `scratch` (n pixels); nullptr where the entry has no pixels there.
  virtual const Color* Row(std::size_t index, int y, int x, int n, Color* scratch) const = 0;
};

// The pixels of a vector of layers, read in place (transparent past a
// layer's image).
class LayerVectorPixels : public StackPixels {
 public:
  explicit LayerVectorPixels(const std::vector<Layer>& layers) : layers_(layers) {}
  const Color* Row(std::size_t index, int y, int x, int n, Color* scratch) const override;

 private:
  const std::vector<Layer>& layers_;
};

struct StackPlan {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  struct Entry {
    std::size_t index = 0;     // in the layers
    std::size_t mask = kNone;  // its mask's index when it has one, enabled
    LayerKind kind = LayerKind::kPaint;
    bool shows = false;  // visible, opacity above 0
    bool clips = false;
    bool passThrough = false;
    std::uint32_t opacity = 255;
    int blendMode = 0;
    int contents = -1;  // a group: its stack in `stacks`
    Adjustment adjustment;
  };
  std::vector<std::vector<Entry>> stacks;  // [0]: the document's own
  // What the adjustments that read around a pixel reach, the topmost first.
  std::vector<Adjustment> reaching;
};

StackPlan MakeStackPlan(const std::vector<Layer>& layers);

// The rectangle of `bounds` whose composite under the plan's adjustments
// gives `area`'s exactly.
Rect NeededArea(const StackPlan& plan, const Rect& area, const Rect& bounds);

// The rectangle of `bounds` whose composite a change of the pixels of
// `changed` may change: what the adjustments reading around a pixel spread it to.
Rect ChangedArea(const StackPlan& plan, const Rect& changed, const Rect& bounds);

// `area` (inside `bounds`, the document) of the stack composed onto
// `backdrop`: row r of it to out + r * stride. With `under` (32-bit, bounds'
// size: what lies under the stack, composed onto `backdrop`) the stack is
// composed onto its pixels instead.
void ComposeStackArea(const StackPlan& plan, const StackPixels& pixels, const Rect& area, const Rect& bounds,
                      Color backdrop, Color* out, std::size_t stride, const Image* under = nullptr);

// The plan with `own` as the document's stack (the groups' stacks kept), and
// the adjustments reading around a pixel that it holds.
StackPlan PlanWithOwnStack(const StackPlan& plan, std::vector<StackPlan::Entry> own);

// The picture of entry `e` (a paint layer or an isolated group) over `area`,
// its mask applied: what it lays over what lies under it, before a base's
// alpha scales it. Row r of it to out + r * stride.
void ComposeEntryPicture(const StackPlan& plan, const StackPixels& pixels, const StackPlan::Entry& e, const Rect& area,
                         const Rect& bounds, Color* out, std::size_t stride);

// row[i]'s alpha scaled by base[i]'s (ScaleAlpha), i in 0..n-1: a clipping entry's picture.
void ScaleAlphasByBase(Color* row, const Color* base, int n);

// The same for the whole document, in bands of rows on all cores, into a
// 32-bit image of bounds' size.
void ComposeStackImage(const StackPlan& plan, const StackPixels& pixels, const Rect& bounds, Color backdrop,
                       Image& out);

}  // namespace colvaro
