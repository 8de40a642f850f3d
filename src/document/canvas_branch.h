// What the canvas keeps of a stack with structure between dabs.
//
// A dab changes the active entry, and through it the document's own entry
// that holds it (the active branch: that entry with the run of entries that
// clip together with it). What lies under the branch is the same from one
// dab to the next: it is kept composed (`under`). What the entries above it
// lay over it is kept too where it does not depend on what lies under them:
// a masked, clipping or isolated-group entry's picture, its mask and its
// base's alpha applied, so that it is laid like a plain layer. Adjustment
// layers and pass-through groups above read what is under them and are
// composed again, with the area grown by what they read around a pixel.
//
// Both are kept tile by tile and made the first time a dab needs the tile;
// a mark on an entry they hold makes its tiles out of date, another stack
// or another active branch all of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/canvas_stack.h"
#include "document/layer.h"
#include "platform/image.h"

namespace colvaro {

class BranchCache {
 public:
  // Everything out of date, no branch.
  void Reset();
  // The stack `layers` of plan `plan` (the same as last time unless Reset was
  // called since) with the entry at `active` active, composed onto `backdrop`
  // over `bounds`. False when there is no branch to keep (no active entry).
  bool Use(const std::vector<Layer>& layers, const StackPlan& plan, std::size_t active, Color backdrop,
           const Rect& bounds);
  // The pixels of entry `index` changed in `area` (grown by what the
  // adjustments reading around a pixel spread it to).
  void Changed(const std::vector<Layer>& layers, std::size_t index, const Rect& area);
  // Makes the kept tiles `area`'s composite needs (the cores sharing them out).
  void Prepare(const std::vector<Layer>& layers, const Rect& area);
  // `area` (prepared) of the composite, row r to out + r * stride; threads may
  // compose parts of a prepared area at once.
  void Compose(const std::vector<Layer>& layers, const Rect& area, Color* out, std::size_t stride) const;

 private:
  // A picture kept for an entry above the branch: its entry, and for a
  // clipping one the picture (or, kNone, the entry itself) of its base.
  struct Picture {
    StackPlan::Entry entry;
    std::size_t base = StackPlan::kNone;
    bool baseIsPicture = false;
    Image pixels;
  };
  class Pixels;
  static constexpr int kTile = 64;
  void Build(const std::vector<Layer>& layers, std::size_t top);
  void PrepareRow(const std::vector<Layer>& layers, const Rect& area, int row);
  std::size_t Tile(int column, int row) const { return static_cast<std::size_t>(row) * columns_ + column; }

  bool valid_ = false;
  std::size_t topIndex_ = StackPlan::kNone;  // the layers' index of the document's entry the branch holds
  std::size_t low_ = 0;                      // the layers' indices of the branch's lowest and highest entries
  std::size_t high_ = 0;
  std::size_t entries_ = 0;  // how many layers the plans were made for
  Color backdrop_ = 0;
  Rect bounds_;
  int columns_ = 0;
  int rows_ = 0;
  StackPlan plan_;       // the whole stack's
  StackPlan underPlan_;  // the entries under the branch
  StackPlan dabPlan_;    // the branch and what lies above it, the kept pictures in place of their entries
  bool hasUnder_ = false;
  Image under_;
  std::vector<Picture> pictures_;
  std::vector<std::uint8_t> underMade_;
  std::vector<std::uint8_t> picturesMade_;
};

}  // namespace colvaro
