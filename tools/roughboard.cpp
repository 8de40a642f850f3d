// The roughboard: a 140 x 180 board of colour ramps to pick from.
#include <cmath>
#include <string>

#include "color.h"
#include "generators.h"
#include "picture_writers.h"
#include "raster.h"

namespace colvaro::tools {
namespace {

constexpr int kWidth = 140;
constexpr int kHeight = 180;
constexpr int kCell = 10;
constexpr int kColumns = kWidth / kCell;

// Twelve hues round the wheel (OKLCh hue angles): red, orange, amber, yellow,
// yellow-green, green, teal, cyan, sky, blue, violet, magenta.
constexpr float kHues[] = {27, 52, 72, 100, 125, 145, 180, 205, 235, 262, 295, 335};

void FillCell(Raster& board, int column, int row_top, Color c) {
  for (int y = row_top; y < row_top + kCell; ++y) {
    for (int x = column * kCell; x < (column + 1) * kCell; ++x) board.at(x, y) = c;
  }
}

// Tints at the left to shades at the right, through the full colour.
void HueRamps(Raster& board, int top) {
  int row = top;
  for (const float hue : kHues) {
    for (int i = 0; i < kColumns; ++i) {
      const float lightness = 0.93f - 0.65f * i / (kColumns - 1);
      FillCell(board, i, row, OklchClamped(lightness, 0.95f, hue));
    }
    row += kCell;
  }
}

void GreyRamp(Raster& board, int top) {
  for (int i = 0; i < kColumns; ++i) {
    Color grey;
    OklchToSrgb(1.0f - static_cast<float>(i) / (kColumns - 1), 0.0f, 0.0f, grey);
    FillCell(board, i, top, grey);
  }
}

// Skin: light to deep, then the same with a rosier, cooler shadow side.
void SkinTones(Raster& board, int top) {
  for (int i = 0; i < kColumns; ++i) {
    const float t = static_cast<float>(i) / (kColumns - 1);
    Color warm, rosy;
    OklchToSrgb(0.90f - 0.55f * t, 0.045f + 0.06f * std::sin(3.14159f * t * 0.8f), 62.0f - 12.0f * t, warm);
    OklchToSrgb(0.84f - 0.56f * t, 0.05f + 0.05f * std::sin(3.14159f * t * 0.8f), 35.0f - 5.0f * t, rosy);
    FillCell(board, i, top, warm);
    FillCell(board, i, top + kCell, rosy);
  }
}

// Earth colours and the classic dark pigments.
void Earths(Raster& board, int top) {
  const Color earths[kColumns] = {
      Rgb(250, 218, 148),  // Naples yellow
      Rgb(204, 152, 56),   // yellow ochre
      Rgb(190, 112, 50),   // raw sienna
      Rgb(160, 74, 42),    // burnt sienna
      Rgb(150, 52, 44),    // Venetian red
      Rgb(110, 60, 38),    // burnt umber
      Rgb(112, 92, 62),    // raw umber
      Rgb(72, 56, 44),     // Van Dyke brown
      Rgb(120, 122, 60),   // olive green
      Rgb(70, 104, 54),    // sap green
      Rgb(40, 110, 90),    // viridian
      Rgb(64, 74, 88),     // Payne's grey
      Rgb(40, 54, 96),     // indigo
      Rgb(20, 48, 84),     // Prussian blue
  };
  for (int i = 0; i < kColumns; ++i) FillCell(board, i, top, earths[i]);
}

// A smooth rainbow and a smooth grey, for picking in between the cells.
void Gradients(Raster& board, int top) {
  for (int x = 0; x < kWidth; ++x) {
    const float t = (x + 0.5f) / kWidth;
    const Color hue = OklchClamped(0.72f, 0.9f, 27.0f + 360.0f * t);
    Color grey;
    OklchToSrgb(1.0f - t, 0.0f, 0.0f, grey);
    for (int y = top; y < top + kCell; ++y) {
      board.at(x, y) = hue;
      board.at(x, y + kCell) = grey;
    }
  }
}

}  // namespace

std::vector<std::string> MakeRoughboard(const std::filesystem::path& data) {
  Raster board(kWidth, kHeight, Rgb(255, 255, 255));
  HueRamps(board, 0);            // rows 0..119
  GreyRamp(board, 12 * kCell);   // 120..129
  SkinTones(board, 13 * kCell);  // 130..149
  Earths(board, 15 * kCell);     // 150..159
  Gradients(board, 16 * kCell);  // 160..179
  WritePng(data / "swatches/rb.png", ToRgb(board));
  return {"swatches/rb.png"};
}

}  // namespace colvaro::tools
