// What the painting tests share: a clean state, a recording toolkit, and
// brush pictures made on the spot.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

#include "app/global_state.h"
#include "paint/brush_engine.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/toolkit.h"
#include "support/fake_toolkit.h"
#include "ui/canvas_frames.h"

namespace colvaro::testing {

class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreeAllImages();
    ResetGlobalState();
    RandomSeed(1234);
    auto fake = std::make_unique<FakeToolkit>();
    tk = fake.get();
    InstallToolkit(std::move(fake));
    InstallCanvasScreen();  // as start-up does: the canvas's changes go to the canvas control
    for (int control : {13, 14, 15}) tk->ImageGadget(control, 0, 0, 50, 50, nullptr, 0);
  }
  void TearDown() override {
    InstallToolkit(nullptr);
    FreeAllImages();
  }
  FakeToolkit* tk = nullptr;
};

// The session's engine's prepared brush and dab, or nullptr when it has none.
inline Image* PreparedBrush() { return HasPicture(G().brush.prepared) ? &G().brush.prepared : nullptr; }
inline Image* DabPicture() { return HasPicture(G().brush.dab) ? &G().brush.dab : nullptr; }

// The session's engine as start-up leaves it: the loaded brush picture (image
// 1) handed over and taken as the prepared brush as it stands, a dab of 32 x 32.
inline void UseBrushAsStartUpLeavesIt() {
  BrushEngine& engine = G().brush;
  SetBrushSource(engine, GetImage(1));
  engine.prepared = engine.source;
  MakeImage(engine.dab, 32, 32, 32);
}

// A w x h 32-bit image of one colour whose alpha is a soft disc.
inline Image DiscImage(int w, int h, Color colour = RGB(10, 20, 30)) {
  Image image;
  MakeImage(image, w, h, 32);
  const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0, r = std::min(w, h) / 2.0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double d = std::hypot((x - cx) / r, (y - cy) / r);
      const int a = d >= 1.0 ? 0 : static_cast<int>(255 * (1.0 - d * d));
      image.Row(y)[x] = (colour & 0xFFFFFFu) | (static_cast<Color>(a) << 24);
    }
  }
  return image;
}

// Random colours and alphas; `flat` keeps one colour with random alphas.
inline Image NoiseImage(int w, int h, std::mt19937& rng, bool flat = false) {
  Image image;
  MakeImage(image, w, h, 32);
  const Color colour = rng() & 0xFFFFFFu;
  for (Color& c : image.pixels) {
    c = flat ? (colour | (rng() & 0xFF000000u)) : static_cast<Color>(rng());
  }
  return image;
}

inline Image Solid(int w, int h, Color c) {
  Image image;
  MakeImage(image, w, h, 32);
  for (Color& p : image.pixels) p = c;
  return image;
}

}  // namespace colvaro::testing
