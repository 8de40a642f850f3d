// A small document on the recording toolkit: the panel pictures the layer rows
// are made of (in colours of their own), the layer scroll area inside a right
// panel placed away from the window's origin, the opacity track bar, and a
// white canvas.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/global_state.h"
#include "app/numbers.h"
#include "document/canvas.h"
#include "document/canvas_reference.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "platform/image.h"
#include "support/fake_toolkit.h"
#include "support/layer_places.h"
#include "ui/canvas_frames.h"
#include "ui/document_view.h"
#include "ui/layer_commands.h"
#include "ui/layer_panel_view.h"

namespace colvaro::testing {

constexpr Color kSelectedColor = RGB(10, 200, 30);
constexpr Color kPlainColor = RGB(40, 60, 250);
constexpr Color kEyeColor = RGB(255, 0, 255);
constexpr Color kLockColor = RGB(0, 255, 255);

// Where the layer scroll area lies in the window: the right container and the
// scroll area's own place in it.
constexpr int kRightPanelX = 1700;
constexpr int kLayerListX = 5;

inline void MakeFilledImage(ImageNumber n, int w, int h, int depth, Color c) {
  ASSERT_TRUE(CreateImage(n, w, h, depth));
  for (Color& p : GetImage(n)->pixels) p = depth == 24 ? (c | 0xFF000000u) : c;
}

// Fills a rectangle of a layer's pixels (clipped) with one colour.
inline void FillLayer(int place, const Rect& r, Color c) {
  Image* image = LayerImage(place);
  ASSERT_NE(image, nullptr);
  const Rect area = Intersect(r, image->Bounds());
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) image->Row(y)[x] = c;
  }
}

class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalState();
    FreeAllImages();
    auto toolkit = std::make_unique<FakeToolkit>();
    fake = toolkit.get();
    InstallToolkit(std::move(toolkit));
    InstallCanvasScreen();  // as start-up does: the canvas's changes go to the canvas control
    InstallDocumentView();
    CurrentDocument().width = 40;
    CurrentDocument().height = 30;
    MakeFilledImage(img::kSelectedRowBackground, 254, 25, 24, kSelectedColor);
    MakeFilledImage(img::kRowBackground, 254, 25, 24, kPlainColor);
    MakeFilledImage(img::kEye, 11, 9, 24, kEyeColor);
    MakeFilledImage(img::kLockMark, 25, 25, 24, kLockColor);
    MakeFilledImage(img::kActiveRow, 350, 25, 24, RGB(0, 0, 0));
    MakeFilledImage(img::kOtherRow, 350, 25, 24, RGB(0, 0, 0));
    fake->ContainerGadget(ctl::kRightContainer, kRightPanelX, 0, 200, 1000, 0);
    fake->ScrollAreaGadget(ctl::kLayerList, kLayerListX, 82, 165, 500, 146, 632, 10, kBorderFlat);
    fake->CloseGadgetList();
    fake->TrackBarGadget(ctl::kLayerOpacitySlider, 52, 45, 115, 16, 0, 100);
    fake->CloseGadgetList();
    ResetCanvasSurface(CurrentDocument().width, CurrentDocument().height);
  }

  void TearDown() override {
    RemoveDocumentView();
    InstallToolkit(nullptr);
    FreeAllImages();
    ResetCanvasSurface(1, 1);
  }

  // The window x of a layer row's left edge.
  int RowWindowX(int row) const { return fake->GadgetInnerWindowX(row); }

  void ExpectCanvasIsReference() {
    Image reference;
    ComposeReference(reference);
    const Image& canvas = CanvasSurface();
    ASSERT_EQ(canvas.width, reference.width);
    ASSERT_EQ(canvas.height, reference.height);
    for (int y = 0; y < canvas.height; ++y) {
      for (int x = 0; x < canvas.width; ++x) {
        ASSERT_EQ(canvas.At(x, y), reference.At(x, y)) << "at " << x << "," << y;
      }
    }
  }

  FakeToolkit* fake = nullptr;
};

}  // namespace colvaro::testing
