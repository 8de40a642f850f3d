/*
 * Composes an area of a layer stack from parts kept between calls. Use finds the branch and has
 * Build split the root stack into a plan for what lies under it, a plan composed on each call and
 * a list of pictures. Prepare fills the tiles an area lacks, and Compose reads them without
 * checking, so Compose must follow a Prepare of the same area and a Use that returned true.
 * Changed clears tile marks for pixels altered outside the branch. The composer reaches the
 * pictures as if they were layers numbered past the end of the layer vector.
 */
#include "document/canvas_branch.h"

#include <algorithm>

#include "document/layer_tree.h"
#include "platform/parallel.h"

namespace colvaro {

namespace {

using Entry = StackPlan::Entry;

// The place in `layers` of the document's entry that holds the one at `index`.
std::size_t TopOf(const std::vector<Layer>& layers, std::size_t index) {
  // A parent chain longer than the vector must loop, so the step count ends the walk on a stack
  // that holds itself. An index out of range comes back as it is, which Use takes as no branch.
  for (std::size_t steps = 0; index < layers.size() && layers[index].parent != 0 && steps <= layers.size(); ++steps) {
    index = IndexOfLayer(layers, layers[index].parent);
  }
  return index;
}

// An entry whose picture does not depend on what lies under it.
bool PictureOfItsOwn(const Entry& e) {
  return e.kind == LayerKind::kPaint || (e.kind == LayerKind::kGroup && !e.passThrough);
}

// The pictures kept at most take this much memory; the entries past it are composed as they are.
constexpr std::size_t kPictureBudgetBytes = std::size_t{256} << 20;

}  // namespace

// The layers' pixels, and past them the kept pictures.
class BranchCache::Pixels : public StackPixels {
 public:
  Pixels(const std::vector<Layer>& layers, const std::vector<Picture>& pictures)
      : layers_(layers), pictures_(pictures), own_(layers) {}
  const Color* Row(std::size_t index, int y, int x, int n, Color* scratch) const override {
    // Picture j answers to index layers.size() + j, the number Build gives its entry.
    if (index < layers_.size()) return own_.Row(index, y, x, n, scratch);
    return pictures_[index - layers_.size()].pixels.Row(y) + x;
  }

 private:
  // Held by reference, so a Pixels must not outlive either vector; Compose makes one per call.
  const std::vector<Layer>& layers_;
  const std::vector<Picture>& pictures_;
  LayerVectorPixels own_;
};

void BranchCache::Reset() {
  // An invalid cache makes the next Use adopt the plan it is given. under_ keeps its memory, which
  // Build reuses if the size still fits.
  valid_ = false;
  topIndex_ = StackPlan::kNone;
  pictures_.clear();
}

bool BranchCache::Use(const std::vector<Layer>& layers, const StackPlan& plan, std::size_t active, Color backdrop,
                      const Rect& bounds) {
  const std::size_t top = TopOf(layers, active);
  if (top >= layers.size() || bounds.Empty()) {
    Reset();
    return false;
  }
  const bool same = valid_ && entries_ == layers.size() && backdrop == backdrop_ && bounds.x == bounds_.x &&
                    bounds.y == bounds_.y && bounds.w == bounds_.w && bounds.h == bounds_.h;
  // Moving between a base and the entries clipping to it stays inside low_ to high_ and rebuilds
  // nothing.
  if (same && top >= low_ && top <= high_) return true;  // the same branch
  // A plan passed while the cache is valid is not looked at, so a new opacity, mask or order takes
  // effect only after Reset.
  if (!valid_) plan_ = plan;
  backdrop_ = backdrop;
  bounds_ = bounds;
  entries_ = layers.size();
  // Rounded up so that a partial tile counts: a width of 130 gives (130 + 63) / 64 = 3 columns,
  // the last 2 pixels wide.
  columns_ = (bounds.w + kTile - 1) / kTile;
  rows_ = (bounds.h + kTile - 1) / kTile;
  Build(layers, top);
  return valid_;
}

// valid_ turns true only at the end, so an early return, for a top entry not in the stack or an
// image MakeImage refuses, makes Use return false.
void BranchCache::Build(const std::vector<Layer>& layers, std::size_t top) {
  valid_ = false;
  pictures_.clear();
  const std::vector<Entry>& stack = plan_.stacks[0];
  std::size_t k = 0;
  while (k < stack.size() && stack[k].index != top) ++k;
  if (k == stack.size()) return;
  // Widens k to its whole clipping run. With A, B, C where B and C clip and B is active, k is 1, b
  // drops to 0 and e rises to 3.
  std::size_t b = k, e = k + 1;
  while (b > 0 && stack[b].clips) --b;
  while (e < stack.size() && stack[e].clips) ++e;
  topIndex_ = top;
  // Entries stand in rising layer index, as MakeStackPlan walks the vector in order, so these two
  // numbers let Changed tell under, branch and above apart.
  low_ = stack[b].index;
  high_ = stack[e - 1].index;

  hasUnder_ = b > 0;
  underPlan_ = PlanWithOwnStack(plan_, {stack.begin(), stack.begin() + static_cast<std::ptrdiff_t>(b)});
  // An image of the right size keeps its old pixels; clearing underMade_ below is what puts them
  // out of use.
  if (hasUnder_ && (under_.width != bounds_.w || under_.height != bounds_.h) &&
      !MakeImage(under_, bounds_.w, bounds_.h, 32)) {
    return;
  }

  std::vector<Entry> own(stack.begin() + static_cast<std::ptrdiff_t>(b),
                         stack.begin() + static_cast<std::ptrdiff_t>(e));
  const std::size_t pictureBytes = static_cast<std::size_t>(bounds_.w) * bounds_.h * sizeof(Color);
  for (std::size_t s = e; s < stack.size();) {
    std::size_t t = s + 1;
    while (t < stack.size() && stack[t].clips) ++t;
    bool ofItsOwn = true;
    std::size_t wanted = 0;
    for (std::size_t m = s; m < t; ++m) {
      ofItsOwn = ofItsOwn && PictureOfItsOwn(stack[m]);
      // This test has to match needsPicture below, or the budget check would miscount.
      wanted += stack[m].shows && (stack[m].mask != StackPlan::kNone || m > s || stack[m].kind == LayerKind::kGroup);
    }
    // With a four-byte Color, a 4096 x 4096 picture takes 64 MiB, so four fit and a run needing a
    // fifth is composed live.
    const bool fits = (pictures_.size() + wanted) * pictureBytes <= kPictureBudgetBytes;
    // A run is kept or left live as a whole: laid entries lose their clip flags, so a clipping
    // entry left among them could take the wrong base.
    if (!ofItsOwn || !fits || stack[s].clips) {
      own.insert(own.end(), stack.begin() + static_cast<std::ptrdiff_t>(s),
                 stack.begin() + static_cast<std::ptrdiff_t>(t));
    } else if (stack[s].shows) {
      // Reached only when the run's base shows; a run with a hidden base is left out of the dab
      // plan, since it adds nothing. base is an index into pictures_ or into layers, as
      // baseIsPicture tells.
      std::size_t base = StackPlan::kNone;
      bool baseIsPicture = false;
      for (std::size_t m = s; m < t; ++m) {
        // The copy keeps its opacity and blend mode, which apply when it is laid and are not
        // worked into the picture.
        Entry laid = stack[m];
        laid.clips = false;
        if (!laid.shows) continue;
        const bool needsPicture = laid.mask != StackPlan::kNone || m > s || laid.kind == LayerKind::kGroup;
        if (!needsPicture) {
          base = laid.index;
          own.push_back(laid);
          continue;
        }
        Picture picture;
        // The unaltered entry is kept, because PrepareRow still needs its real index, mask and
        // contents to make the picture.
        picture.entry = stack[m];
        picture.base = m > s ? base : StackPlan::kNone;
        picture.baseIsPicture = baseIsPicture;
        if (!MakeImage(picture.pixels, bounds_.w, bounds_.h, 32)) return;
        // Taken before the push_back below: with 5 layers the first picture gets index 5, the
        // second 6.
        laid.index = layers.size() + pictures_.size();
        laid.kind = LayerKind::kPaint;
        laid.mask = StackPlan::kNone;
        laid.contents = -1;
        own.push_back(laid);
        if (m == s) {
          base = pictures_.size();
          baseIsPicture = true;
        }
        pictures_.push_back(std::move(picture));
      }
    }
    s = t;
  }
  dabPlan_ = PlanWithOwnStack(plan_, std::move(own));
  underMade_.assign(static_cast<std::size_t>(columns_) * rows_, 0);
  picturesMade_.assign(underMade_.size(), 0);
  valid_ = true;
}

void BranchCache::Changed(const std::vector<Layer>& layers, std::size_t index, const Rect& area) {
  if (!valid_) return;
  const Rect r = Intersect(area, bounds_);
  if (r.Empty()) return;
  const std::size_t top = TopOf(layers, index);
  if (top >= low_ && top <= high_) return;  // composed again by every dab
  // Marks are per tile and not per picture, so a change to one entry above has every picture's
  // tile made again there.
  std::vector<std::uint8_t>& made = top < low_ ? underMade_ : picturesMade_;
  // The last pixel decides the last tile: with bounds at 0, x 60 and width 10 end at pixel 69,
  // touching columns 0 and 1.
  for (int row = (r.y - bounds_.y) / kTile; row <= (r.y + r.h - 1 - bounds_.y) / kTile; ++row) {
    for (int column = (r.x - bounds_.x) / kTile; column <= (r.x + r.w - 1 - bounds_.x) / kTile; ++column)
      made[Tile(column, row)] = 0;
  }
}

// Makes the missing tiles of tile row `row` that `area` meets, each run of
// neighbouring ones at once.
void BranchCache::PrepareRow(const std::vector<Layer>& layers, const Rect& area, int row) {
  const LayerVectorPixels own(layers);
  const auto stride = static_cast<std::size_t>(bounds_.w);
  const int first = (area.x - bounds_.x) / kTile, last = (area.x + area.w - 1 - bounds_.x) / kTile;
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<std::uint8_t>& made = pass == 0 ? underMade_ : picturesMade_;
    if (pass == 0 && !hasUnder_) continue;
    if (pass == 1 && pictures_.empty()) continue;
    for (int column = first; column <= last;) {
      if (made[Tile(column, row)] != 0) {
        ++column;
        continue;
      }
      // The marks go up before the pixels exist. That works because Prepare hands each tile row to
      // a single PrepareRow call, and marks are whole bytes, so threads on other rows do not touch
      // them.
      int end = column;
      while (end <= last && made[Tile(end, row)] == 0) made[Tile(end++, row)] = 1;
      // The intersection trims tiles that reach past the right or bottom edge of the bounds.
      const Rect r =
          Intersect({bounds_.x + column * kTile, bounds_.y + row * kTile, (end - column) * kTile, kTile}, bounds_);
      const auto at = [&](Image& image) { return image.Row(r.y - bounds_.y) + (r.x - bounds_.x); };
      if (pass == 0) {
        ComposeStackArea(underPlan_, own, r, bounds_, backdrop_, at(under_), stride);
      } else {
        // Order matters: a base's picture stands before those clipping to it, so its masked alpha
        // is ready when they read it.
        for (Picture& p : pictures_) {
          ComposeEntryPicture(plan_, own, p.entry, r, bounds_, at(p.pixels), stride);
          if (p.base == StackPlan::kNone) continue;
          std::vector<Color> scratch(static_cast<std::size_t>(r.w));
          for (int y = 0; y < r.h; ++y) {
            Color* row = at(p.pixels) + static_cast<std::size_t>(y) * stride;
            const Color* base = p.baseIsPicture ? at(pictures_[p.base].pixels) + static_cast<std::size_t>(y) * stride
                                                : own.Row(p.base, r.y + y, r.x, r.w, scratch.data());
            // A null row means the base layer has no pixels here, so what clips to it becomes
            // transparent.
            if (base == nullptr) {
              std::fill_n(row, r.w, 0u);
            } else {
              ScaleAlphasByBase(row, base, r.w);
            }
          }
        }
      }
      column = end;
    }
  }
}

void BranchCache::Prepare(const std::vector<Layer>& layers, const Rect& area) {
  if (!valid_) return;
  // Adjustments still composed live read beyond the area, so the kept tiles must cover the grown
  // one.
  const Rect needed = NeededArea(dabPlan_, Intersect(area, bounds_), bounds_);
  if (needed.Empty()) return;
  const int first = (needed.y - bounds_.y) / kTile, last = (needed.y + needed.h - 1 - bounds_.y) / kTile;
  const int left = (needed.x - bounds_.x) / kTile, right = (needed.x + needed.w - 1 - bounds_.x) / kTile;
  bool missing = false;  // (most dabs find every tile made: no threads woken for nothing)
  for (int row = first; row <= last && !missing; ++row) {
    for (int column = left; column <= right && !missing; ++column) {
      missing = (hasUnder_ && underMade_[Tile(column, row)] == 0) ||
                (!pictures_.empty() && picturesMade_[Tile(column, row)] == 0);
    }
  }
  if (missing) ParallelFor(last - first + 1, [&](int i) { PrepareRow(layers, needed, first + i); });
}

void BranchCache::Compose(const std::vector<Layer>& layers, const Rect& area, Color* out, std::size_t stride) const {
  const Pixels kept(layers, pictures_);
  // A null image makes ComposeStackArea start from the plain backdrop; under_ already has the
  // backdrop composed in.
  ComposeStackArea(dabPlan_, kept, area, bounds_, backdrop_, out, stride, hasUnder_ ? &under_ : nullptr);
}

}  // namespace colvaro
