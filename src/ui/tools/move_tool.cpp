/*
 * Floats a picture over a layer and moves it by whole pixels; the picture is either lifted out of
 * that layer or pasted. floating_ holds it in both cases and lifted_ or pasted_ tells which, so
 * lifted pixels end through Drop or PutBack and a paste through ApplyPaste or DropPaste. Lift
 * opens a history step that stays open until Drop or PutBack commits it, while a floating paste
 * holds no step open. Showing and moving the picture change the layer's own pixels, so it has to
 * be taken back before the layer can be restored or the paste laid for good.
 */
#include "ui/tools/move_tool.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "app/global_state.h"
#include "app/language.h"
#include "app/state_values.h"
#include "document/canvas.h"
#include "document/history.h"
#include "document/layer_masks.h"
#include "document/layers.h"
#include "document/selection_copy.h"
#include "document/selection_limit.h"
#include "ui/canvas_frames.h"
#include "ui/layer_commands.h"
#include "ui/layer_panel_view.h"
#include "ui/tools/lay_picture.h"

namespace colvaro::tools {

namespace {

// Floor rather than a plain cast, which rounds toward zero: -0.5 gives -1, so a point just left of
// the document does not count as pixel 0.
int Pixel(double coordinate) { return static_cast<int>(std::floor(coordinate)); }

bool Inside(const Rect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

}  // namespace

Selection PlaceSelection(int width, int height, const Rect& place) {
  Selection s(width, height, 0);
  const Rect r = Intersect({0, 0, width, height}, place);
  for (int y = r.y; y < r.y + r.h; ++y) std::fill_n(s.Row(y) + r.x, r.w, std::uint8_t{255});
  return s;
}

// The overlap r is in the coordinates of the result, so the source is read at r less the shift.
// With a width of 100 and dx = 30, r.x is 30 and r.w is 70: columns 0..69 land on 30..99. With dx
// = -30, r.x is 0 and columns 30..99 land on 0..69.
Selection ShiftedSelection(const Selection& s, int dx, int dy) {
  Selection out(s.Width(), s.Height(), 0);
  const Rect r = Intersect({0, 0, s.Width(), s.Height()}, {dx, dy, s.Width(), s.Height()});
  for (int y = r.y; y < r.y + r.h; ++y) std::copy_n(s.Row(y - dy) + (r.x - dx), r.w, out.Row(y) + r.x);
  return out;
}

// Looked up by serial at each use instead of keeping a pointer, so callers must be ready for null
// when the document is not found.
Document* MovePixelsTool::Owner() const { return FindDocument(owner_); }

void MovePixelsTool::Mark(const std::vector<Rect>& rects) const {
  // The layer is read from floating_, so marking has to come before floating_ is reset.
  // ApplyPaste, which empties it first, calls MarkCanvasDirty itself.
  if (!floating_) return;
  for (const Rect& r : rects) {
    if (!r.Empty()) MarkCanvasDirty(r, floating_->Layer());
  }
}

bool MovePixelsTool::Lift() {
  Document& doc = CurrentDocument();
  Layer* layer = doc.ActiveLayer();
  if (layer == nullptr) return false;
  Image& pixels = layer->pixels;
  const Selection* s = doc.ActiveSelection();
  const Rect area = s != nullptr ? Intersect(s->Bounds(), pixels.Bounds()) : pixels.Bounds();
  // Leaves before BeginStep, so a false result never leaves a step open.
  if (area.Empty()) return false;
  Image picture = s != nullptr ? SelectedPixels(pixels, *s) : pixels;
  // Rows are packed without gaps: for an area 40 wide, row y starts at y * 40. PutBack reads them
  // back with from_.w, which is the same width.
  original_.resize(static_cast<std::size_t>(area.w) * area.h);
  for (int y = 0; y < area.h; ++y) {
    std::copy_n(pixels.Row(area.y + y) + area.x, area.w, original_.begin() + static_cast<std::ptrdiff_t>(y) * area.w);
  }
  BeginStep(doc);
  // Comes before the first write to the layer, as PutBack also does before it restores the pixels.
  BeforeLayerChange(doc, layer->id, area);
  // The lifted pixels leave the layer by their coverage, as a cut clears them.
  const SelectionLimit limit(doc, pixels, area);
  for (int y = area.y; y < area.y + area.h; ++y) std::fill_n(pixels.Row(y) + area.x, area.w, Color{0});
  // The limit was built while the pixels were whole and is applied after the fill; the fill alone
  // would clear the whole bounding box, whatever the selection's shape.
  limit.Apply(pixels);
  selection_ = s != nullptr ? doc.selection : nullptr;
  floating_.emplace(std::move(picture), area.x, area.y, layer->id, false);
  owner_ = CurrentSerial();
  pasted_ = false;
  lifted_ = true;
  // The picture starts at the corner of this same area, so OffsetX and OffsetY begin at 0 and
  // measure the distance moved.
  from_ = area;
  MarkCanvasDirty(area, layer->id);
  Mark({floating_->Show(doc)});
  return true;
}

void MovePixelsTool::Drop() {
  Document* doc = Owner();
  if (doc == nullptr || !lifted_) return;
  if (OffsetX() == 0 && OffsetY() == 0) {
    PutBack();
    return;
  }
  if (selection_ != nullptr) {
    // Shifted from the selection kept at the lift by the whole offset. The offsets read floating_,
    // so this must happen before it is reset below.
    Selection moved = ShiftedSelection(*selection_, OffsetX(), OffsetY());
    if (moved.Empty()) {
      doc->selection.reset();
    } else {
      doc->selection = std::make_shared<const Selection>(std::move(moved));
    }
  }
  doc->modified = true;
  // Dropped without TakeBack, so the pixels it shows stay in the layer. lifted_ is cleared along
  // with it because OffsetX and OffsetY dereference floating_ while lifted_ is set.
  floating_.reset();
  lifted_ = false;
  selection_.reset();
  original_.clear();
  CommitStep(*doc);
}

void MovePixelsTool::PutBack() {
  Document* doc = Owner();
  if (doc == nullptr || !lifted_) return;
  // The shown picture comes out first, leaving the layer as the lift cleared it; the saved pixels
  // then go over that. In the other order TakeBack could overwrite restored pixels where the two
  // places overlap.
  Mark({floating_->TakeBack(*doc)});
  if (Image* pixels = doc->PixelsOf(floating_->Layer())) {
    BeforeLayerChange(*doc, floating_->Layer(), from_);
    for (int y = 0; y < from_.h; ++y) {
      std::copy_n(original_.begin() + static_cast<std::ptrdiff_t>(y) * from_.w, from_.w,
                  pixels->Row(from_.y + y) + from_.x);
    }
    MarkCanvasDirty(from_, floating_->Layer());
  }
  floating_.reset();
  lifted_ = false;
  selection_.reset();
  original_.clear();
  CommitStep(*doc);  // nothing changed: no step
}

ToolResult MovePixelsTool::Press(const ToolEvent& e) {
  if (e.source != PointerSource::kWindow || !e.overCanvas || dragging_) return {};
  const int x = Pixel(e.point.x), y = Pixel(e.point.y);
  if (Pasting()) {
    if (!Inside(floating_->Place(), x, y)) {
      ApplyPaste();  // a click outside lays it
      return {};
    }
  } else {
    if (!CurrentDocument().ActiveLayerPaintable()) {
      RefuseLayer();
      return {};
    }
    if (!Lift()) return {};
  }
  dragging_ = true;
  pressX_ = x;
  pressY_ = y;
  // Each move is reckoned from the picture's place at the press, not from the last move, so no
  // error builds up. Move uses it so: start 50, press at 60, pointer at 75.4 gives 50 + 75 - 60 =
  // 65.
  startX_ = floating_->X();
  startY_ = floating_->Y();
  ShowCanvas();
  return {};
}

ToolResult MovePixelsTool::Move(const ToolEvent& e) {
  if (!dragging_ || e.source != PointerSource::kWindow || !floating_) return {};
  Document* doc = Owner();
  if (doc == nullptr) return {};
  ToolResult result;
  result.changed = floating_->MoveTo(*doc, startX_ + Pixel(e.point.x) - pressX_, startY_ + Pixel(e.point.y) - pressY_);
  Mark(result.changed);
  ShowCanvasWhenDue();
  return result;
}

ToolResult MovePixelsTool::Release(const ToolEvent& e) {
  if (!dragging_) return {};
  // The release point counts as a last move. It must run while dragging_ is still set, or Move
  // returns at once.
  Move(e);
  dragging_ = false;
  // A paste keeps floating after the drag; lifted pixels settle here and their step closes.
  if (lifted_) Drop();
  ShowCanvas();
  return {};
}

ToolResult MovePixelsTool::Cancel() {
  dragging_ = false;
  if (lifted_) {
    PutBack();
  } else if (Pasting()) {
    DropPaste();
  }
  ShowCanvas();
  return {};
}

ToolResult MovePixelsTool::Key(int key) {
  if (key == kVkReturn && Pasting() && !dragging_) ApplyPaste();
  return {};
}

ToolResult MovePixelsTool::Nudge(int dx, int dy) {
  if (dragging_) return {};
  ToolResult result;
  if (Pasting()) {
    Document* doc = Owner();
    if (doc == nullptr) return {};
    result.changed = floating_->MoveTo(*doc, floating_->X() + dx, floating_->Y() + dy);
    Mark(result.changed);
    ShowCanvas();
    return result;
  }
  if (!CurrentDocument().ActiveLayerPaintable()) {
    RefuseLayer();
    return {};
  }
  if (!Lift()) return {};
  // Lift, move and Drop run in one call, so a nudge of lifted pixels is a complete step. Right
  // after the lift, from_ is the picture's place.
  result.changed = floating_->MoveTo(CurrentDocument(), from_.x + dx, from_.y + dy);
  Mark(result.changed);
  Drop();
  ShowCanvas();
  return result;
}

bool MovePixelsTool::StartPaste(Image picture, double cx, double cy) {
  if (dragging_) Cancel();
  if (Pasting()) ApplyPaste();
  Document& doc = CurrentDocument();
  // ApplyPaste does not clear this flag, so it is reset here before the new paste; a stale true
  // would make DropPaste undo a step that is not this paste's.
  madeLayer_ = false;
  if (doc.ActiveLayer() == nullptr) {
    if (RefuseNewLayer()) return false;
    // Scoped to this block, so the new layer gets a step of its own, apart from the one that lays
    // the picture. DropPaste undoes it.
    const HistoryStep step(doc);
    if (!AddLayer()) {
      ReportLayerNotMade();
      return false;
    }
    madeLayer_ = true;
    RefreshLayerPanel();
  }
  if (!doc.ActiveLayerPaintable()) {
    RefuseLayer();
    return false;
  }
  const Layer* layer = doc.ActiveLayer();
  // On a mask a picture is laid in greys, as a brush paints on it.
  if (layer->kind == LayerKind::kMask) {
    for (Color& p : picture.pixels) p = MaskGrey(p);
  }
  // Halves round away from zero: centre 100 with a width of 51 gives 74.5, so x is 75.
  const int x = static_cast<int>(std::lround(cx - picture.width / 2.0));
  const int y = static_cast<int>(std::lround(cy - picture.height / 2.0));
  floating_.emplace(std::move(picture), x, y, layer->id, layer->keepAlpha == 1);
  owner_ = CurrentSerial();
  pasted_ = true;
  lifted_ = false;
  Mark({floating_->Show(doc)});
  ShowCanvas();
  return true;
}

void MovePixelsTool::ApplyPaste() {
  if (!Pasting()) return;
  if (dragging_) dragging_ = false;
  // Moved to a local and the flags cleared first, so Pasting() is already false while the document
  // changes below.
  FloatingPicture floating = std::move(*floating_);
  floating_.reset();
  pasted_ = false;
  Document* doc = Owner();
  if (doc == nullptr) return;
  // The preview leaves the layer before the picture is laid; otherwise the picture would be laid
  // over its own preview.
  const Rect back = floating.TakeBack(*doc);
  if (!back.Empty()) MarkCanvasDirty(back, floating.Layer());
  const Image* layer = doc->PixelsOf(floating.Layer());
  if (layer == nullptr) return;
  // One step: the picture laid over what it covers, and selected.
  const HistoryStep step(*doc);
  Selection placed = PlaceSelection(doc->width, doc->height, floating.Place());
  if (placed.Empty()) {
    doc->selection.reset();
  } else {
    doc->selection = std::make_shared<const Selection>(std::move(placed));
  }
  // A picture wholly outside the layer gives an empty area, and no pixels are laid.
  const Rect area = Intersect(layer->Bounds(), floating.Place());
  if (!area.Empty()) LayPicture(*doc, floating.Layer(), floating.Picture(), floating.X(), floating.Y(), area, 255);
  ShowCanvas();
}

void MovePixelsTool::DropPaste() {
  if (!Pasting()) return;
  dragging_ = false;
  Document* doc = Owner();
  if (doc != nullptr) Mark({floating_->TakeBack(*doc)});
  floating_.reset();
  pasted_ = false;
  if (doc != nullptr && madeLayer_) {
    UndoStep(*doc);  // the layer made for it goes too
    MarkCanvasAll();
    RefreshLayerPanel();
  }
  madeLayer_ = false;
  ShowCanvas();
}

void MovePixelsTool::ReplaceFloating(Image picture, int x, int y) {
  Document* doc = Owner();
  if (!Pasting() || doc == nullptr) return;
  Mark(floating_->Replace(*doc, std::move(picture), x, y));
  ShowCanvas();
}

void MovePixelsTool::FlipFloating(bool horizontal) {
  if (!Pasting()) return;
  const Image& from = floating_->Picture();
  // A separate copy to write into, since the rows are read from the floating picture itself.
  // Across a width of 5, column 0 takes column 4 and the middle one stays.
  Image flipped = from;
  for (int y = 0; y < from.height; ++y) {
    const Color* row = from.Row(horizontal ? y : from.height - 1 - y);
    Color* to = flipped.Row(y);
    for (int x = 0; x < from.width; ++x) to[x] = row[horizontal ? from.width - 1 - x : x];
  }
  ReplaceFloating(std::move(flipped), floating_->X(), floating_->Y());
}

void MovePixelsTool::TakeOutPaste(DocumentSerial serial) {
  // Tests the serial instead of Pasting(), which also demands that the owner be the current
  // document; here the owner may be in the background.
  if (!floating_ || !pasted_ || serial != owner_) return;
  if (Document* doc = Owner()) floating_->TakeBack(*doc);
}

void MovePixelsTool::PutBackPaste(DocumentSerial serial) {
  if (!floating_ || !pasted_ || serial != owner_) return;
  if (Document* doc = Owner()) floating_->Show(*doc);
}

void MovePixelsTool::Forget() {
  floating_.reset();
  pasted_ = lifted_ = dragging_ = madeLayer_ = false;
  selection_.reset();
  original_.clear();
}

void MovePixelsTool::Overlay(const ToolEvent& e, CanvasOverlay& out) const {
  (void)e;
  if (!Pasting()) return;
  const Rect r = floating_->Place();
  OverlayPath path;
  path.closed = true;
  path.marching = true;
  // The corners lie on pixel edges: x = 10 with w = 20 puts the right side at 30, just past the
  // last column, 29.
  path.points = {{static_cast<double>(r.x), static_cast<double>(r.y)},
                 {static_cast<double>(r.x + r.w), static_cast<double>(r.y)},
                 {static_cast<double>(r.x + r.w), static_cast<double>(r.y + r.h)},
                 {static_cast<double>(r.x), static_cast<double>(r.y + r.h)}};
  out.paths.push_back(std::move(path));
}

}  // namespace colvaro::tools
