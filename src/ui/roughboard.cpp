#include "ui/roughboard.h"

#include <cstdlib>
#include <deque>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "app/numbers.h"
#include "paint/stroke.h"
#include "platform/codecs/picture.h"
#include "platform/image_load.h"
#include "ui/colour_swatches.h"
#include "ui/stroke_input.h"

namespace colvaro {

namespace {

constexpr const char* kShippedBoard = "swatches\\rb.png";
constexpr std::size_t kUndoSteps = 20;
constexpr ImageNumber kScratch = 6003;  // a picture read before it becomes the board

// The mix takes the board's own colour under the dab.
class BoardSampler : public ColourSampler {
 public:
  bool Sample(const DabPoint& at, Color& colour) const override {
    const Image* board = GetImage(img::kRoughboard);
    const int x = DabPixelX(at), y = DabPixelY(at);
    if (!board || x < 0 || y < 0 || x >= board->width || y >= board->height) return false;
    colour = board->At(x, y) & 0xFFFFFFu;
    return true;
  }
};

struct Board {
  bool held = false;           // pressed on the board, not yet released
  bool painting = false;       // the press became a drag
  int pressX = 0, pressY = 0;  // window pixels
  Stroke stroke;
  BoardSampler sampler;
  std::deque<Image> undo;  // the board before each step, newest last
};

Board& B() {
  static Board b;
  return b;
}

std::string FolderOf(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// An opaque board becomes 32-bit so that the brush and the erasers work on
// it as on a layer.
void MakeBoardImage() {
  Image* board = GetImage(img::kRoughboard);
  if (!board || board->depth == 32) return;
  Image wide;
  if (!MakeImage(wide, board->width, board->height, 32)) return;
  for (std::size_t i = 0; i < board->pixels.size(); ++i) wide.pixels[i] = (board->pixels[i] & 0xFFFFFFu) | 0xFF000000u;
  PutImage(img::kRoughboard, wide);
}

void ShowBoard() {
  if (Tk().IsGadget(ctl::kRoughboard)) Tk().SetGadgetImage(ctl::kRoughboard, GetImage(img::kRoughboard));
}

void KeepBoard() {
  if (const Image* board = GetImage(img::kRoughboard)) SavePng(*board, UserRoughboardPath());
}

void RememberBoard() {
  const Image* board = GetImage(img::kRoughboard);
  if (!board) return;
  B().undo.push_back(*board);
  if (B().undo.size() > kUndoSteps) B().undo.pop_front();
}

// The pointer on the board, in the board's pixels (its sub-pixel centre).
DabPoint BoardPoint(int windowX, int windowY) {
  return {static_cast<float>(windowX - Tk().GadgetInnerWindowX(ctl::kRoughboard)) + 0.5f,
          static_cast<float>(windowY - Tk().GadgetInnerWindowY(ctl::kRoughboard)) + 0.5f};
}

void PickAt(int windowX, int windowY) {
  const Image* board = GetImage(img::kRoughboard);
  const DabPoint p = BoardPoint(windowX, windowY);
  const int x = DabPixelX(p), y = DabPixelY(p);
  if (!board || x < 0 || y < 0 || x >= board->width || y >= board->height) return;
  SetPaintColor(board->At(x, y) & 0xFFFFFFu);
}

void Paint(const DabPoint& p) {
  B().stroke.Follow({p.x, p.y, 1.0f});
  ShowBoard();
}

}  // namespace

std::string UserRoughboardPath() { return FolderOf(AppSettingsPath()) + "roughboard.png"; }

void LoadUserRoughboard() {
  // Without one of the painter's, the board start-up loaded (the shipped one, or its stand-in).
  if (LoadImageFile(kScratch, UserRoughboardPath()) && IsImage(kScratch)) {
    PutImage(img::kRoughboard, *GetImage(kScratch));
    FreeImage(kScratch);
  }
  MakeBoardImage();
  ShowBoard();
}

void OnRoughboardPress(bool ctrl) {
  const int x = Tk().WindowMouseX(win::kMain), y = Tk().WindowMouseY(win::kMain);
  if (ctrl) {
    PickAt(x, y);
    return;
  }
  Board& b = B();
  b.held = true;
  b.painting = false;
  b.pressX = x;
  b.pressY = y;
}

void OnRoughboardPointerMove() {
  Board& b = B();
  if (!b.held) return;
  const int x = Tk().WindowMouseX(win::kMain), y = Tk().WindowMouseY(win::kMain);
  if (!b.painting) {
    if (std::abs(x - b.pressX) < kRoughboardDragDistance && std::abs(y - b.pressY) < kRoughboardDragDistance) return;
    if (!IsImage(img::kRoughboard)) return;
    RememberBoard();
    b.painting = true;
    // The session's engine: what the brush takes up on the board it carries on to the canvas.
    b.stroke.Begin(G().brush, PaintSurface{*GetImage(img::kRoughboard), nullptr, &b.sampler}, CurrentStrokeSettings());
    const DabPoint press = BoardPoint(b.pressX, b.pressY);
    b.stroke.Press({press.x, press.y, 1.0f});
  }
  Paint(BoardPoint(x, y));
}

void OnRoughboardRelease() {
  Board& b = B();
  if (!b.held) return;
  b.held = false;
  if (!b.painting) {
    PickAt(b.pressX, b.pressY);  // a click: the colour under it, as before
    return;
  }
  b.painting = false;
  b.stroke.Release();
  b.stroke.End();
  ShowBoard();
  KeepBoard();
}

void UndoRoughboard() {
  Board& b = B();
  if (b.undo.empty() || b.painting) return;
  PutImage(img::kRoughboard, b.undo.back());
  b.undo.pop_back();
  ShowBoard();
  KeepBoard();
}

void ClearRoughboard() {
  if (B().painting) return;
  // Through a scratch number: a shipped picture that cannot be read leaves the board as it is.
  if (!LoadImageFile(kScratch, kShippedBoard) || !IsImage(kScratch)) return;
  RememberBoard();
  PutImage(img::kRoughboard, *GetImage(kScratch));
  FreeImage(kScratch);
  MakeBoardImage();
  ShowBoard();
  KeepBoard();
}

}  // namespace colvaro
