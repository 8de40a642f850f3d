// The selection: a coverage per document pixel (0 outside, 255 inside, the
// values between on antialiased or feathered edges), the shapes it is made
// of, how a new shape joins the old selection, and its outline.
//
// The shapes are sampled: a pixel is covered by the share of its 16 x 16
// sample points (at (x + (i + 0.5) / 16, y + (j + 0.5) / 16)) that lie in the
// shape, as count * 255 / 256 rounded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas_overlay.h"
#include "platform/image.h"

namespace colvaro {

constexpr int kSelectionSamples = 16;  // sample points a pixel has along each side

class Selection {
 public:
  Selection() = default;
  Selection(int width, int height, std::uint8_t value = 0);

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint8_t At(int x, int y) const { return cover_[static_cast<std::size_t>(y) * width_ + x]; }
  std::uint8_t& At(int x, int y) { return cover_[static_cast<std::size_t>(y) * width_ + x]; }
  const std::uint8_t* Row(int y) const { return cover_.data() + static_cast<std::size_t>(y) * width_; }
  std::uint8_t* Row(int y) { return cover_.data() + static_cast<std::size_t>(y) * width_; }
  const std::vector<std::uint8_t>& Values() const { return cover_; }
  std::size_t Bytes() const { return cover_.capacity() + sizeof(*this); }
  // The smallest rectangle holding every covered pixel (empty: none).
  Rect Bounds() const;
  bool Empty() const { return Bounds().Empty(); }
  friend bool operator==(const Selection&, const Selection&) = default;

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> cover_;
};

// How a new shape joins the selection there was.
enum class SelectionMode { kReplace, kAdd, kSubtract, kIntersect };
// The per-pixel rules: replace b; add max(a, b); subtract min(a, 255 - b); intersect min(a, b).
std::uint8_t CombineCoverage(std::uint8_t a, std::uint8_t b, SelectionMode mode);
Selection Combine(const Selection& old, const Selection& shape, SelectionMode mode);

struct SelectionPoint {
  double x = 0.0, y = 0.0;
};

// The shapes as selections of a width x height document. A rectangle is the
// area [x0, x1) x [y0, y1) (its corners in any order); the ellipse is the one
// inscribed in that box; the polygon is closed back to its first point, its
// inside by the even-odd rule.
Selection RectangleSelection(int width, int height, double x0, double y0, double x1, double y1);
Selection EllipseSelection(int width, int height, double x0, double y0, double x1, double y1);
Selection PolygonSelection(int width, int height, const std::vector<SelectionPoint>& points);

// The sample rows' crossings of a polygon edge from (ax, ay) to (bx, by): an
// edge crosses the line at height y when exactly one end lies below it, at
// this x. The polygon's inside on that line is between the sorted crossings
// taken in pairs, from the first of a pair up to (not including) the second.
inline double EdgeCrossingX(double ax, double ay, double bx, double by, double y) {
  return (bx - ax) * (y - ay) / (by - ay) + ax;
}

// Every pixel at 255 minus its coverage.
Selection Inverted(const Selection& s);

// The largest feather radius and grow / shrink the commands take.
constexpr int kMaxFeatherRadius = 250;
constexpr int kMaxGrowPixels = 250;
// Each pixel the mean of the (2r + 1) x (2r + 1) pixels around it, those
// past the document counting as uncovered, rounded to nearest. r <= 0: as it is.
Selection Feathered(const Selection& s, int radius);
// Grown: each pixel the largest coverage within `pixels` of it across and
// down (a square); shrunk: the smallest, past the document counting as
// uncovered. pixels <= 0: as it is.
Selection Grown(const Selection& s, int pixels);
Selection Shrunk(const Selection& s, int pixels);

// The connected area (across and down) around (x, y) of the pixels whose
// every channel, alpha too, differs from the pixel at (x, y) by at most
// `tolerance`, fully covered; an empty selection when (x, y) lies outside.
Selection SimilarColourSelection(const Image& layer, int x, int y, int tolerance);

// The outline between the pixels covered at least half (128) and the others,
// as closed paths along the pixels' edges in document coordinates; corners
// only where the line turns.
std::vector<OverlayPath> SelectionOutline(const Selection& s);

// A prompt's number for Feather (1 .. kMaxFeatherRadius) or Grow / Shrink
// (1 .. kMaxGrowPixels): the number, or nothing when the text is no whole
// number in the range.
std::optional<int> ParseSelectionAmount(const std::string& text, int largest);

}  // namespace colvaro
