// The layer panel's bitmaps (row backgrounds, eye, padlock, the four buttons)
// and the background tile.
#include <cmath>
#include <string>

#include "generators.h"
#include "picture_writers.h"
#include "raster.h"

namespace colvaro::tools {
namespace {

constexpr int kJpegQuality = 95;

constexpr int kRowWidth = 254;
constexpr int kRowHeight = 25;

// The dark well of the eye column, shared by both row backgrounds and the eye.
const Color kWell = Rgb(44, 50, 60);
const Color kLockBadge = Rgb(40, 45, 54);
const Color kGlyph = Rgb(58, 66, 80);
const Color kButtonFace = Rgb(240, 241, 244);
const Color kIconLight = Rgb(226, 232, 242);

// The program dims the rows of the inactive layers by blending grey 100 at
// alpha 50 over the plain background: c -> (100 * 50 + 205 * c) / 255. The plain
// background is drawn so that what shows after the dimming is `shown`.
Color BeforeDimming(Color shown) {
  const auto channel = [](float v) { return Clamp01((255.0f * v - 50.0f * (100.0f / 255.0f)) / 205.0f); };
  return {channel(shown.r), channel(shown.g), channel(shown.b), 1.0f};
}

// A row: a soft vertical gradient with a light top edge and a dark bottom
// edge, and the eye column's well at the left.
Raster Row(Color top, Color bottom, Color highlight, Color shadow) {
  Raster row(kRowWidth, kRowHeight, top);
  row.Paint([&](float, float y) {
    if (y < 1.0f) return highlight;
    if (y > kRowHeight - 1.0f) return shadow;
    return Mix(top, bottom, (y - 1.0f) / (kRowHeight - 2.0f));
  });
  row.Fill(RoundRect(2, 3, 19, 22, 3), kWell);
  return row;
}

void UndoDimming(Raster& row) {
  for (int y = 0; y < row.height(); ++y) {
    for (int x = 0; x < row.width(); ++x) row.at(x, y) = BeforeDimming(row.at(x, y));
  }
}

// An eye, 11 x 9, on the well colour.
Raster Eye() {
  Raster eye(11, 9, kWell);
  // The almond: two overlapping circles; its outline and the iris.
  const float cx = 5.5f, cy = 4.5f, half_height = 3.3f, half_length = 5.0f;
  const float bend = (half_length * half_length + half_height * half_height) / (2 * half_height);
  const Shape almond =
      Intersect(Circle(cx, cy + bend - half_height, bend), Circle(cx, cy - (bend - half_height), bend));
  eye.Fill(Ring(almond, 0.55f), kIconLight);
  eye.Fill(Circle(cx, cy, 2.1f), kIconLight);
  eye.Fill(Circle(cx, cy, 0.8f), kWell);
  return eye;
}

// A golden padlock on a dark badge. The program places it at (120, 6) of a
// 25-pixel row, so only its top 19 rows show: the badge fills them.
Raster Padlock() {
  const Color gold = Rgb(238, 192, 84);
  const Color shade = Rgb(196, 146, 52);
  Raster lock(25, 25, Rgb(76, 88, 110));
  lock.Fill(RoundRect(0.5f, 0.5f, 24.5f, 18.5f, 3.5f), kLockBadge);
  lock.Fill(Intersect(Ring(Circle(12.5f, 8.0f, 3.6f), 1.1f), RoundRect(0, 0, 25, 8.5f, 0)), Rgb(210, 214, 222));
  lock.Fill(Segment(8.9f, 8.0f, 8.9f, 9.5f, 1.1f), Rgb(210, 214, 222));
  lock.Fill(Segment(16.1f, 8.0f, 16.1f, 9.5f, 1.1f), Rgb(210, 214, 222));
  lock.Fill(RoundRect(6.5f, 8.5f, 18.5f, 16.5f, 1.6f),
            [&](float, float y) { return Mix(gold, shade, (y - 8.5f) / 8.0f); });
  lock.Fill(Circle(12.5f, 11.6f, 1.3f), kLockBadge);
  lock.Fill(Segment(12.5f, 11.6f, 12.5f, 14.2f, 0.6f), kLockBadge);
  return lock;
}

Raster ButtonFace() { return Raster(25, 25, kButtonFace); }

// New layer: a sheet with a folded corner and a green plus.
Raster NewLayerButton() {
  Raster b = ButtonFace();
  // The corner is cut along x - y = 9.5; the flap folds over below that line.
  const Shape corner_cut = [](float x, float y) { return (x - y - 9.5f) * 0.70710678f; };
  const Shape sheet = Intersect(RoundRect(5.5f, 3.5f, 17.5f, 20.5f, 1.5f), corner_cut);
  b.Fill(sheet, Rgb(255, 255, 255));
  b.Fill(Ring(sheet, 0.6f), kGlyph);
  const Shape flap = Intersect(
      Intersect([](float x, float) { return 13.0f - x; }, [](float, float y) { return y - 8.0f; }), corner_cut);
  b.Fill(flap, Rgb(200, 206, 216));
  b.Fill(Ring(flap, 0.5f), kGlyph);
  b.Fill(Circle(17.0f, 17.0f, 5.6f), Rgb(46, 160, 90));
  b.Fill(Segment(14.2f, 17.0f, 19.8f, 17.0f, 0.95f), Rgb(255, 255, 255));
  b.Fill(Segment(17.0f, 14.2f, 17.0f, 19.8f, 0.95f), Rgb(255, 255, 255));
  return b;
}

// Delete: a waste bin.
Raster DeleteLayerButton() {
  Raster b = ButtonFace();
  const Color red = Rgb(200, 64, 56);
  const Color dark = Rgb(150, 40, 34);
  b.Fill(RoundRect(5.0f, 5.5f, 20.0f, 7.5f, 0.8f), red);
  b.Fill(Ring(RoundRect(10.0f, 3.0f, 15.0f, 6.0f, 1.0f), 0.6f), red);
  // The body narrows a little towards the bottom.
  const Shape body = Intersect(RoundRect(6.5f, 8.5f, 18.5f, 21.5f, 1.6f),
                               Intersect([](float x, float y) { return 6.6f + 0.1f * (y - 8.5f) - x; },
                                         [](float x, float y) { return x - (18.4f - 0.1f * (y - 8.5f)); }));
  b.Fill(body, red);
  for (const float x : {10.0f, 12.5f, 15.0f}) b.Fill(Segment(x, 11.0f, x, 19.0f, 0.55f), dark);
  return b;
}

// Mask: a dark sheet with a round window in it.
Raster MaskButton() {
  Raster b = ButtonFace();
  b.Fill(Subtract(RoundRect(3.5f, 5.0f, 21.5f, 20.0f, 2.0f), Circle(12.5f, 12.5f, 4.8f)), kGlyph);
  b.Fill(Ring(Circle(12.5f, 12.5f, 4.8f), 0.5f), Rgb(120, 128, 142));
  return b;
}

// Adjustment layer: a circle, its left half filled.
Raster AdjustmentButton() {
  Raster b = ButtonFace();
  const Shape disc = Circle(12.5f, 12.5f, 7.8f);
  b.Fill(disc, Rgb(255, 255, 255));
  b.Fill(Intersect(disc, [](float x, float) { return x - 12.5f; }), kGlyph);
  b.Fill(Ring(disc, 0.8f), kGlyph);
  return b;
}

}  // namespace

std::vector<std::string> MakeInterfaceBitmaps(const std::filesystem::path& data) {
  Raster plain = Row(Rgb(86, 95, 112), Rgb(70, 78, 93), Rgb(104, 113, 130), Rgb(50, 56, 68));
  UndoDimming(plain);
  const Raster selected = Row(Rgb(58, 114, 192), Rgb(40, 90, 164), Rgb(104, 156, 226), Rgb(26, 62, 122));
  const std::pair<std::string, Raster> bitmaps[] = {
      {"ui/layer.jpg", plain},
      {"ui/layersel.jpg", selected},
      {"ui/layereye.jpg", Eye()},
      {"ui/layerlocked.jpg", Padlock()},
      {"ui/layerbtn1.jpg", NewLayerButton()},
      {"ui/layerbtn2.jpg", DeleteLayerButton()},
      {"ui/layerbtn3.jpg", MaskButton()},
      {"ui/layerbtn4.jpg", AdjustmentButton()},
  };
  std::vector<std::string> written;
  for (const auto& [file, raster] : bitmaps) {
    WriteJpeg(data / file, ToRgb(raster), kJpegQuality);
    written.push_back(file);
  }
  return written;
}

// A 64-pixel tile of a light grey checker (16-pixel squares, so it tiles).
std::vector<std::string> MakeBackgroundTile(const std::filesystem::path& data) {
  Raster tile(64, 64, Rgb(0, 0, 0));
  tile.Paint([](float x, float y) {
    const bool dark = ((static_cast<int>(x) / 16) + (static_cast<int>(y) / 16)) % 2 == 1;
    return dark ? Rgb(200, 200, 200) : Rgb(234, 234, 234);
  });
  WriteJpeg(data / "bg/bg1.jpg", ToRgb(tile), kJpegQuality);
  return {"bg/bg1.jpg"};
}

}  // namespace colvaro::tools
