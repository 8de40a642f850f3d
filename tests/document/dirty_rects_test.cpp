// The changed parts of a picture as a few rectangles.
#include "document/dirty_rects.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace colvaro::testing {
namespace {

bool Covers(const DirtyRects& d, const Rect& r) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) {
      if (!d.Contains(x, y)) return false;
    }
  }
  return true;
}

TEST(DirtyRectsTest, JoinsWhatOverlapsAndKeepsApartWhatLiesApart) {
  struct Case {
    std::vector<Rect> added;
    std::vector<Rect> parts;
  };
  const std::vector<Case> cases = {
      {{{0, 0, 10, 10}, {4, 0, 10, 10}}, {{0, 0, 14, 10}}},                      // a dab along a path
      {{{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 20, 10}}},                     // side by side
      {{{0, 0, 10, 10}, {50, 50, 10, 10}}, {{0, 0, 10, 10}, {50, 50, 10, 10}}},  // far apart
      {{{0, 0, 10, 10}, {2, 2, 3, 3}}, {{0, 0, 10, 10}}},                        // inside
      {{{0, 0, 10, 10}, {}, {-5, -5, 0, 3}}, {{0, 0, 10, 10}}},                  // empty ones
      // The third one joins the first two into one.
      {{{0, 0, 10, 10}, {20, 0, 10, 10}, {5, 0, 20, 10}}, {{0, 0, 30, 10}}},
  };
  for (const Case& c : cases) {
    DirtyRects d;
    for (const Rect& r : c.added) d.Add(r);
    EXPECT_EQ(d.Parts(), c.parts);
  }
}

TEST(DirtyRectsTest, ManyScatteredRectanglesStayFewAndCovered) {
  std::mt19937 rng(5);
  DirtyRects d;
  std::vector<Rect> added;
  Rect bounds;
  for (int i = 0; i < 200; ++i) {
    const Rect r{static_cast<int>(rng() % 2000), static_cast<int>(rng() % 2000), 1 + static_cast<int>(rng() % 40),
                 1 + static_cast<int>(rng() % 40)};
    d.Add(r);
    added.push_back(r);
    bounds = Unite(bounds, r);
  }
  EXPECT_LE(d.Parts().size(), DirtyRects::kMaxParts);
  for (const Rect& r : added) ASSERT_TRUE(Covers(d, r));
  EXPECT_EQ(d.Bounds(), bounds);
}

}  // namespace
}  // namespace colvaro::testing
