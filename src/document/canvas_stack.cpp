#include "document/canvas_stack.h"

#include <algorithm>
#include <unordered_map>

#include "document/adjustments_internal.h"
#include "document/blend_modes.h"
#include "document/canvas_reference.h"
#include "document/compose_row.h"
#include "document/layer_tree.h"
#include "platform/blend_alpha.h"
#include "platform/parallel.h"

namespace colvaro {

namespace {

using U = std::uint32_t;
using Entry = StackPlan::Entry;

// How far an adjustment reads around a pixel: Blur's three box filters each
// way; Pixelisation the side of its blocks (0: it reads the pixel alone).
int BlurReach(const Adjustment& a) { return a.kind == AdjustmentKind::kBlur ? 3 * adjust::BoxRadius(a.radius) : 0; }
int PixelBlock(const Adjustment& a) {
  return a.kind == AdjustmentKind::kPixelise ? std::clamp(a.block, 1, kMaxPixelBlock) : 1;
}

Image Buffer(int width, int height, Color fill) {
  Image image;
  image.width = width;
  image.height = height;
  image.depth = 32;
  image.pixels.assign(static_cast<std::size_t>(width) * height, fill);
  return image;
}

// What one composition works with: the area (on the document) its buffers hold.
struct Work {
  const StackPlan& plan;
  const StackPixels& pixels;
  Rect area;
};

// Row y (of the buffers) of entry `index`'s pixels into `to`.
void ReadRow(const Work& w, std::size_t index, int y, Color* to) {
  const Color* row = w.pixels.Row(index, w.area.y + y, w.area.x, w.area.w, to);
  if (row == nullptr) {
    std::fill_n(to, w.area.w, 0u);
  } else if (row != to) {
    std::copy(row, row + w.area.w, to);
  }
}

// ScaleAlpha and MaskValue as Div255 of sums below 66052, so that the loops
// run in vector lanes.
void ScaleRowByMask(Color* row, const Color* mask, int n) {
  for (int x = 0; x < n; ++x) {
    const U m = Div255(Red(mask[x]) * Alpha(mask[x]) + 127);
    row[x] = (row[x] & 0xFFFFFFu) | Div255(Alpha(row[x]) * m + 127) << 24;
  }
}

void ScaleRowByAlphas(Color* row, const Color* base, int n) {
  for (int x = 0; x < n; ++x) row[x] = (row[x] & 0xFFFFFFu) | Div255(Alpha(row[x]) * Alpha(base[x]) + 127) << 24;
}

void ScaleByMask(const Work& w, std::size_t mask, Image& p, std::vector<Color>& scratch) {
  scratch.resize(static_cast<std::size_t>(w.area.w));
  for (int y = 0; y < p.height; ++y) {
    const Color* m = w.pixels.Row(mask, w.area.y + y, w.area.x, w.area.w, scratch.data());
    Color* row = p.Row(y);
    if (m == nullptr) {
      for (int x = 0; x < p.width; ++x) row[x] &= 0xFFFFFFu;
      continue;
    }
    ScaleRowByMask(row, m, p.width);
  }
}

void ScaleByBase(Image& p, const Image& base) {
  ScaleRowByAlphas(p.pixels.data(), base.pixels.data(), static_cast<int>(p.pixels.size()));
}

void LayOver(Image& r, const Image& p, bool opaque, const Entry& e) {
  if (!opaque) {
    BlendLayerOverPicture(r, p, e.blendMode, static_cast<int>(e.opacity));
    return;
  }
  for (int y = 0; y < r.height; ++y) ComposeRowMode(p.Row(y), r.Row(y), r.Row(y), r.width, e.opacity, e.blendMode);
}

// An adjustment of `r` into `p` as the whole document's would be: a
// Pixelisation's blocks lie on the document's grid, so it is applied from the
// first corner of the grid inside the buffer (what lies before it is not
// needed, NeededArea saw to it).
void Adjust(const Work& w, const Adjustment& a, const Image& r, Image& p) {
  const int n = PixelBlock(a);
  const int ax = (n - w.area.x % n) % n, ay = (n - w.area.y % n) % n;
  if (ax == 0 && ay == 0) {
    ApplyAdjustment(a, r, p);
    return;
  }
  p = r;
  if (ax >= r.width || ay >= r.height) return;
  Image in = Buffer(r.width - ax, r.height - ay, 0u), out;
  for (int y = 0; y < in.height; ++y) std::copy_n(r.Row(y + ay) + ax, in.width, in.Row(y));
  ApplyAdjustment(a, in, out);
  for (int y = 0; y < in.height; ++y) std::copy_n(out.Row(y), in.width, p.Row(y + ay) + ax);
}

Color Mix(Color r, Color r2, U t) {
  if (t == 0 || r == r2) return r;
  if (t == 255) return r2;
  if ((r & r2) >> 24 == 255) {
    const auto m = [t](U c, U c2) { return Div255(c2 * t + c * (255 - t)); };
    return RGBA(m(Red(r), Red(r2)), m(Green(r), Green(r2)), m(Blue(r), Blue(r2)), 255);
  }
  return MixPixel(r, r2, t);
}

void ComposeOnto(const Work& w, int stack, Image& r, bool opaque, int depth);

// A group's contents composed onto transparent.
Image Isolated(const Work& w, const Entry& e, int depth) {
  Image p = Buffer(w.area.w, w.area.h, 0u);
  if (e.contents >= 0) ComposeOnto(w, e.contents, p, false, depth + 1);
  return p;
}

bool AllOpaque(const Image& r) {
  return std::all_of(r.pixels.begin(), r.pixels.end(), [](Color p) { return Alpha(p) == 255; });
}

// `opaque`: r is opaque (the row kernels of the opaque canvas may run); an
// operator, or a pass-through group holding one, may leave it translucent.
void ComposeOnto(const Work& w, int stack, Image& r, bool opaque, int depth) {
  if (depth > kMaxGroupDepth) return;  // a stack that holds itself: only a broken file's
  const std::vector<Entry>& entries = w.plan.stacks[static_cast<std::size_t>(stack)];
  Image base;  // the base's picture (its mask applied) while entries clip to it
  bool baseShows = false;
  std::vector<Color> scratch;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const Entry& e = entries[k];
    if (!e.clips) {
      baseShows = e.shows;
      base = Image{};
    }
    if (!baseShows || !e.shows) continue;
    const bool isBase = !e.clips && k + 1 < entries.size() && entries[k + 1].clips;
    if (e.kind == LayerKind::kGroup && e.passThrough) {
      Image inside = r;
      if (e.contents >= 0) ComposeOnto(w, e.contents, inside, opaque, depth + 1);
      Image t = Buffer(w.area.w, w.area.h, 0xFF000000u);  // the mix's weights in the alphas
      if (e.mask != StackPlan::kNone) ScaleByMask(w, e.mask, t, scratch);
      if (isBase) {
        base = Isolated(w, e, depth);
        if (e.mask != StackPlan::kNone) ScaleByMask(w, e.mask, base, scratch);
      }
      if (e.clips) ScaleByBase(t, base);
      for (std::size_t i = 0; i < r.pixels.size(); ++i)
        r.pixels[i] = Mix(r.pixels[i], inside.pixels[i], EffectiveAlpha(e.opacity, Alpha(t.pixels[i])));
      if (opaque) opaque = AllOpaque(r);
      continue;
    }
    if (e.kind == LayerKind::kPaint && opaque && !e.clips && !isBase && e.mask == StackPlan::kNone &&
        !IsCompositeOperator(e.blendMode)) {
      scratch.resize(static_cast<std::size_t>(w.area.w));
      for (int y = 0; y < r.height; ++y) {
        const Color* row = w.pixels.Row(e.index, w.area.y + y, w.area.x, w.area.w, scratch.data());
        if (row != nullptr) ComposeRowMode(row, r.Row(y), r.Row(y), r.width, e.opacity, e.blendMode);
      }
      continue;
    }
    Image p;
    switch (e.kind) {
      case LayerKind::kPaint:
        p = Buffer(w.area.w, w.area.h, 0u);
        for (int y = 0; y < p.height; ++y) ReadRow(w, e.index, y, p.Row(y));
        break;
      case LayerKind::kGroup:
        p = Isolated(w, e, depth);
        break;
      case LayerKind::kAdjustment:
        Adjust(w, e.adjustment, r, p);
        break;
      case LayerKind::kMask:
        continue;
    }
    if (e.mask != StackPlan::kNone) ScaleByMask(w, e.mask, p, scratch);
    if (e.clips) ScaleByBase(p, base);
    LayOver(r, p, opaque, e);
    if (IsCompositeOperator(e.blendMode)) opaque = false;
    if (isBase) base = std::move(p);
  }
}

// --- Row by row, where no adjustment reads around a pixel: each row of the
// area composed on its own, in rows of scratch taken and given back in
// order (no picture of the whole area for any entry).

struct RowWork {
  const StackPlan& plan;
  const StackPixels& pixels;
  int x = 0;
  int n = 0;
  std::vector<std::vector<Color>> rows;  // scratch rows; those below `taken` in use
  std::size_t taken = 0;
  std::unordered_map<std::size_t, ChannelTables> tables;         // the channel-wise adjustments', per entry
  std::unordered_map<std::uint32_t, ConstantAlphaBlend> blends;  // per opacity

  Color* Take() {
    if (taken == rows.size()) rows.emplace_back(static_cast<std::size_t>(n));
    return rows[taken++].data();
  }
  // Row y of entry `index`'s pixels (nullptr where it has none), read in
  // place where the pixels allow.
  const Color* Pixels(std::size_t index, int y, Color* scratch) const { return pixels.Row(index, y, x, n, scratch); }
};

void ScaleRowByMaskAt(RowWork& w, std::size_t mask, int y, Color* row) {
  Color* scratch = w.Take();
  const Color* m = w.Pixels(mask, y, scratch);
  if (m == nullptr) {
    for (int i = 0; i < w.n; ++i) row[i] &= 0xFFFFFFu;
  } else {
    ScaleRowByMask(row, m, w.n);
  }
  --w.taken;
}

// The adjustment of entry `e` of row `r` into `p`.
void AdjustRow(RowWork& w, const Entry& e, const Color* r, Color* p) {
  const Adjustment& a = e.adjustment;
  if (adjust::ChannelWise(a.kind)) {
    auto it = w.tables.find(e.index);
    if (it == w.tables.end()) it = w.tables.emplace(e.index, AdjustmentTables(a)).first;
    const ChannelTables& t = it->second;
    for (int i = 0; i < w.n; ++i) {
      const Color c = r[i];
      p[i] = t.table[0][Red(c)] | t.table[1][Green(c)] << 8 | static_cast<Color>(t.table[2][Blue(c)]) << 16 |
             (c & 0xFF000000u);
    }
    return;
  }
  if (a.kind == AdjustmentKind::kSaturation) {
    adjust::SaturateRow(a.saturation, r, p, w.n);
    return;
  }
  // The rest read the pixel alone here (no reach): as the whole picture's adjustment does it.
  Image in = Buffer(w.n, 1, 0u), out;
  std::copy_n(r, w.n, in.pixels.data());
  ApplyAdjustment(a, in, out);
  std::copy_n(out.pixels.data(), w.n, p);
}

// Row p laid over row r as LayOver lays a picture: in Normal over what
// carries alpha, the alpha-blend kernel of its opacity (made once an area).
void LayRowOver(RowWork& w, Color* r, const Color* p, bool opaque, const Entry& e) {
  if (opaque) {
    ComposeRowMode(p, r, r, w.n, e.opacity, e.blendMode);
  } else if (e.blendMode == kBlendNormal) {
    auto it = w.blends.find(e.opacity);
    if (it == w.blends.end()) it = w.blends.emplace(e.opacity, ConstantAlphaBlend(static_cast<int>(e.opacity))).first;
    it->second.Row(r, p, w.n, false);
  } else {
    ComposeRowModeOverPicture(p, r, r, w.n, e.opacity, e.blendMode);
  }
}

void ComposeRowOnto(RowWork& w, int stack, int y, Color* r, bool opaque, int depth) {
  if (depth > kMaxGroupDepth) return;
  const std::vector<Entry>& entries = w.plan.stacks[static_cast<std::size_t>(stack)];
  const std::size_t mark = w.taken;
  const Color* base = nullptr;  // the base's picture row (its mask applied) while entries clip to it
  bool baseShows = false;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const Entry& e = entries[k];
    if (!e.clips) {
      baseShows = e.shows;
      base = nullptr;
      w.taken = mark;
    }
    if (!baseShows || !e.shows) continue;
    const bool isBase = !e.clips && k + 1 < entries.size() && entries[k + 1].clips;
    if (e.kind == LayerKind::kGroup && e.passThrough) {
      if (isBase) {
        Color* b = w.Take();
        std::fill_n(b, w.n, 0u);
        if (e.contents >= 0) ComposeRowOnto(w, e.contents, y, b, false, depth + 1);
        if (e.mask != StackPlan::kNone) ScaleRowByMaskAt(w, e.mask, y, b);
        base = b;
      }
      if (e.opacity == 255 && e.mask == StackPlan::kNone && !e.clips) {  // R becomes R' itself
        if (e.contents >= 0) ComposeRowOnto(w, e.contents, y, r, opaque, depth + 1);
        continue;
      }
      const std::size_t before = w.taken;
      Color* inside = w.Take();
      std::copy_n(r, w.n, inside);
      if (e.contents >= 0) ComposeRowOnto(w, e.contents, y, inside, opaque, depth + 1);
      Color* t = w.Take();  // the mix's weights in the alphas
      std::fill_n(t, w.n, 0xFF000000u);
      if (e.mask != StackPlan::kNone) ScaleRowByMaskAt(w, e.mask, y, t);
      if (e.clips) ScaleRowByAlphas(t, base, w.n);
      for (int i = 0; i < w.n; ++i) r[i] = Mix(r[i], inside[i], EffectiveAlpha(e.opacity, Alpha(t[i])));
      w.taken = before;
      continue;
    }
    if (e.kind == LayerKind::kMask) continue;
    Color* p = w.Take();
    if (e.kind == LayerKind::kPaint) {
      const Color* row = w.Pixels(e.index, y, p);
      if (!e.clips && !isBase && e.mask == StackPlan::kNone) {  // laid straight from its pixels
        if (row != nullptr) LayRowOver(w, r, row, opaque, e);
        --w.taken;
        continue;
      }
      if (row == nullptr) {
        std::fill_n(p, w.n, 0u);
      } else if (row != p) {
        std::copy_n(row, w.n, p);
      }
    } else if (e.kind == LayerKind::kGroup) {
      std::fill_n(p, w.n, 0u);
      if (e.contents >= 0) ComposeRowOnto(w, e.contents, y, p, false, depth + 1);
    } else {
      AdjustRow(w, e, r, p);
    }
    if (e.mask != StackPlan::kNone) ScaleRowByMaskAt(w, e.mask, y, p);
    if (e.clips) ScaleRowByAlphas(p, base, w.n);
    LayRowOver(w, r, p, opaque, e);
    if (isBase) {
      base = p;
    } else {
      --w.taken;
    }
  }
  w.taken = mark;
}

}  // namespace

const Color* LayerVectorPixels::Row(std::size_t index, int y, int x, int n, Color* scratch) const {
  const Image& image = layers_[index].pixels;
  if (image.pixels.empty() || y >= image.height || x >= image.width) return nullptr;
  const Color* row = image.Row(y) + x;
  if (x + n <= image.width) return row;
  const int inside = image.width - x;
  std::copy_n(row, inside, scratch);
  std::fill_n(scratch + inside, n - inside, 0u);
  return scratch;
}

StackPlan MakeStackPlan(const std::vector<Layer>& layers) {
  StackPlan plan;
  plan.stacks.emplace_back();
  std::unordered_map<LayerId, int> stackOf{{0, 0}};
  const auto stackFor = [&](LayerId id) {
    const auto [it, added] = stackOf.try_emplace(id, static_cast<int>(plan.stacks.size()));
    if (added) plan.stacks.emplace_back();
    return it->second;
  };
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const Layer& layer = layers[i];
    if (layer.kind == LayerKind::kMask) continue;
    Entry e;
    e.index = i;
    e.kind = layer.kind;
    e.shows = layer.visible == 1 && layer.opacity > 0;
    e.clips = layer.clip == 1;
    e.passThrough = layer.passThrough == 1;
    e.opacity = layer.opacity;
    e.blendMode = ValidBlendMode(layer.blendMode);
    e.adjustment = layer.adjustment;
    const std::size_t mask = MaskIndex(layers, i);
    if (mask != layers.size() && layer.maskEnabled != 0) e.mask = mask;
    if (layer.kind == LayerKind::kGroup) e.contents = stackFor(layer.id);
    plan.stacks[static_cast<std::size_t>(stackFor(layer.parent))].push_back(e);
    if (layer.kind == LayerKind::kAdjustment && e.shows &&
        (BlurReach(layer.adjustment) > 0 || PixelBlock(layer.adjustment) > 1)) {
      plan.reaching.push_back(layer.adjustment);
    }
  }
  std::reverse(plan.reaching.begin(), plan.reaching.end());
  return plan;
}

namespace {

void GatherEntries(const StackPlan& plan, const std::vector<Entry>& stack, int depth, std::vector<const Entry*>& all) {
  if (depth > kMaxGroupDepth) return;
  for (const Entry& e : stack) {
    all.push_back(&e);
    if (e.contents >= 0) GatherEntries(plan, plan.stacks[static_cast<std::size_t>(e.contents)], depth + 1, all);
  }
}

}  // namespace

StackPlan PlanWithOwnStack(const StackPlan& plan, std::vector<StackPlan::Entry> own) {
  StackPlan part;
  part.stacks = plan.stacks;
  part.stacks[0] = std::move(own);
  std::vector<const Entry*> all;
  GatherEntries(part, part.stacks[0], 0, all);
  std::sort(all.begin(), all.end(), [](const Entry* a, const Entry* b) { return a->index > b->index; });
  for (const Entry* e : all) {
    if (e->kind == LayerKind::kAdjustment && e->shows &&
        (BlurReach(e->adjustment) > 0 || PixelBlock(e->adjustment) > 1)) {
      part.reaching.push_back(e->adjustment);
    }
  }
  return part;
}

namespace {

// The area grown by what the adjustment reads around a pixel: by the Blur's
// reach, out to the Pixelisation's grid (the document's corner is its grid's:
// bounds start at 0).
void Grow(const Adjustment& a, const Rect& bounds, int& x0, int& y0, int& x1, int& y1) {
  const int reach = BlurReach(a), n = PixelBlock(a);
  x0 = std::max(bounds.x, x0 - reach) / n * n;
  y0 = std::max(bounds.y, y0 - reach) / n * n;
  x1 = std::min(bounds.x + bounds.w, (x1 + reach + n - 1) / n * n);
  y1 = std::min(bounds.y + bounds.h, (y1 + reach + n - 1) / n * n);
}

}  // namespace

Rect NeededArea(const StackPlan& plan, const Rect& area, const Rect& bounds) {
  int x0 = area.x, y0 = area.y, x1 = area.x + area.w, y1 = area.y + area.h;
  for (const Adjustment& a : plan.reaching) Grow(a, bounds, x0, y0, x1, y1);
  return Intersect({x0, y0, x1 - x0, y1 - y0}, bounds);
}

Rect ChangedArea(const StackPlan& plan, const Rect& changed, const Rect& bounds) {
  const Rect inside = Intersect(changed, bounds);
  if (inside.Empty()) return inside;
  int x0 = inside.x, y0 = inside.y, x1 = inside.x + inside.w, y1 = inside.y + inside.h;
  for (auto a = plan.reaching.rbegin(); a != plan.reaching.rend(); ++a) Grow(*a, bounds, x0, y0, x1, y1);
  return Intersect({x0, y0, x1 - x0, y1 - y0}, bounds);
}

void ComposeStackArea(const StackPlan& plan, const StackPixels& pixels, const Rect& area, const Rect& bounds,
                      Color backdrop, Color* out, std::size_t stride, const Image* under) {
  const Rect inside = Intersect(area, bounds);
  if (inside.Empty()) return;
  if (plan.reaching.empty()) {
    RowWork w{plan, pixels, inside.x, inside.w, {}, 0, {}, {}};
    const bool opaque = Alpha(backdrop) == 255;
    for (int y = inside.y; y < inside.y + inside.h; ++y) {
      Color* r = out + static_cast<std::size_t>(y - area.y) * stride + (inside.x - area.x);
      if (under != nullptr) {
        std::copy_n(under->Row(y) + inside.x, inside.w, r);
      } else {
        std::fill_n(r, inside.w, backdrop);
      }
      ComposeRowOnto(w, 0, y, r, opaque, 0);
    }
    return;
  }
  const Work w{plan, pixels, NeededArea(plan, inside, bounds)};
  Image r = Buffer(w.area.w, w.area.h, backdrop);
  if (under != nullptr) {
    for (int y = 0; y < w.area.h; ++y) std::copy_n(under->Row(w.area.y + y) + w.area.x, w.area.w, r.Row(y));
  }
  ComposeOnto(w, 0, r, Alpha(backdrop) == 255, 0);
  const int dx = inside.x - w.area.x, dy = inside.y - w.area.y;
  for (int y = 0; y < inside.h; ++y) {
    std::copy_n(r.Row(dy + y) + dx, inside.w,
                out + static_cast<std::size_t>(y + inside.y - area.y) * stride + (inside.x - area.x));
  }
}

void ComposeEntryPicture(const StackPlan& plan, const StackPixels& pixels, const StackPlan::Entry& e, const Rect& area,
                         const Rect& bounds, Color* out, std::size_t stride) {
  const Rect inside = Intersect(area, bounds);
  if (inside.Empty()) return;
  const Work w{plan, pixels, e.kind == LayerKind::kGroup ? NeededArea(plan, inside, bounds) : inside};
  Image p;
  if (e.kind == LayerKind::kGroup) {
    p = Isolated(w, e, 0);
  } else {
    p = Buffer(w.area.w, w.area.h, 0u);
    for (int y = 0; y < p.height; ++y) ReadRow(w, e.index, y, p.Row(y));
  }
  if (e.mask != StackPlan::kNone) {
    std::vector<Color> scratch;
    ScaleByMask(w, e.mask, p, scratch);
  }
  const int dx = inside.x - w.area.x, dy = inside.y - w.area.y;
  for (int y = 0; y < inside.h; ++y) {
    std::copy_n(p.Row(dy + y) + dx, inside.w,
                out + static_cast<std::size_t>(y + inside.y - area.y) * stride + (inside.x - area.x));
  }
}

void ScaleAlphasByBase(Color* row, const Color* base, int n) { ScaleRowByAlphas(row, base, n); }

void ComposeStackImage(const StackPlan& plan, const StackPixels& pixels, const Rect& bounds, Color backdrop,
                       Image& out) {
  if (!MakeImage(out, bounds.w, bounds.h, 32)) {
    out = Image{};
    return;
  }
  // Bands tall enough that what the adjustments read around them stays a small part.
  int band = 32;
  for (const Adjustment& a : plan.reaching) band = std::max(band, 2 * (BlurReach(a) + PixelBlock(a)));
  ParallelFor((bounds.h + band - 1) / band, [&](int i) {
    const Rect rows{bounds.x, bounds.y + i * band, bounds.w, std::min(band, bounds.h - i * band)};
    ComposeStackArea(plan, pixels, rows, bounds, backdrop, out.Row(rows.y - bounds.y),
                     static_cast<std::size_t>(out.width));
  });
}

}  // namespace colvaro
