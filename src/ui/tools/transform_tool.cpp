/*
 * Drives an interactive scale, move, turn or flip of a layer's pixels, or of a floating paste, and
 * lays the outcome back. Beginning takes a source and sets a map from the source's own picture to
 * the document; dragging and flipping change only that map and a throwaway preview, while the
 * layer stays untouched. Applying hands source and map to a worker job, which polling finishes on
 * the main loop. The owner's serial and the change count noted at the start are checked again
 * before applying and before laying, so a result never lands on a document that changed meanwhile.
 */
#include "ui/tools/transform_tool.h"

#include <cmath>
#include <numbers>

#include "app/global_state.h"
#include "app/language.h"
#include "app/state_values.h"
#include "document/canvas.h"
#include "document/floating.h"
#include "document/history.h"
#include "document/selection_limit.h"
#include "document/selection_steps.h"
#include "document/workspace.h"
#include "platform/blend_alpha.h"
#include "platform/clock.h"
#include "platform/loop_wake.h"
#include "platform/parallel.h"
#include "ui/canvas_frames.h"
#include "ui/tools/move_tool.h"

namespace colvaro::tools {

namespace {

constexpr double kTurnStep = std::numbers::pi / 12.0;  // 15 degrees
constexpr int kStatusField = 3;                        // the status bar's free field
constexpr std::uint32_t kProgressEveryMs = 100;        // the apply's progress at most this often

// The handles in the source's own picture: corners, then the edges' middles.
AffinePoint HandleAt(int i, double w, double h) {
  // Corners 0 to 3 run round the box, so the overlay can join them in index order. The handle
  // opposite any (x, y) is (w - x, h - y), which scaling uses to find its fixed point.
  const AffinePoint handles[8] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}};
  return handles[i];
}

void Refuse(const char* key) {
  Tk().MessageRequester(LookUpText("tr_title"), LookUpText(key), MessageIcon::kWarning);
  G().canvasGuard = guard::kAfterControl;
}

// True means stop. Having no active layer refuses silently; a layer that can't be painted refuses
// with a message.
bool LayerRefused(const Document& doc) {
  if (doc.ActiveLayer() == nullptr) return true;
  if (doc.ActiveLayerPaintable()) return false;
  Tk().MessageRequester(LookUpText("box_layerError"), LookUpText("sel_layerLocked"), MessageIcon::kNone);
  G().canvasGuard = guard::kAfterControl;
  return true;
}

// The pixels taken cleared: those of the selection by its coverage, else the taken rectangle.
void ClearTaken(Document& doc, const TransformSource& source, Image& pixels) {
  BeforeLayerChange(doc, source.layer, source.bounds);
  // The limit must be built before the loop zeroes the rectangle, and applied after it: the
  // clearing is done whole and then cut back to what the selection covers.
  const SelectionLimit limit(doc, pixels, source.bounds);
  for (int y = source.bounds.y; y < source.bounds.y + source.bounds.h; ++y) {
    Color* row = pixels.Row(y);
    for (int x = source.bounds.x; x < source.bounds.x + source.bounds.w; ++x) row[x] = 0;
  }
  limit.Apply(pixels);
}

}  // namespace

bool LayTransform(Document& doc, const TransformSource& source, const Affine& t) {
  if (CheckTransform(source, t) != TransformVerdict::kFits) return false;
  const Image* pixels = doc.PixelsOf(source.layer);
  // The source's bounds are in coordinates of the document as it was when taken, so a layer of
  // another size can't receive them.
  if (pixels == nullptr || pixels->width != source.documentWidth || pixels->height != source.documentHeight) {
    return false;
  }
  LayTransformResult(doc, source, ResampleTransform(source, t));
  return true;
}

void LayTransformResult(Document& doc, const TransformSource& source, const TransformResult& result) {
  Image* pixels = doc.PixelsOf(source.layer);
  if (pixels == nullptr || pixels->width != source.documentWidth || pixels->height != source.documentHeight) return;
  // Lives to the end of the function, so the clearing, the laying and both selection changes fall
  // into one undo step.
  const HistoryStep step(doc);
  ClearTaken(doc, source, *pixels);
  MarkCanvasDirty(source.bounds, source.layer);
  const bool selected = !source.coverage.pixels.empty();
  if (selected) SetSelection(doc, Selection{});
  // Laid whole, its alpha with it: keeping a layer's transparency limits
  // painting, not pixels moved (they would vanish where they were taken).
  const Rect area = Intersect(result.picture.Placed(), pixels->Bounds());
  // A picture moved wholly off the layer has an empty area: the taken pixels are still cleared and
  // nothing is laid.
  if (!result.picture.picture.pixels.empty() && !area.Empty()) {
    BeforeLayerChange(doc, source.layer, area);
    MarkCanvasDirty(LayFloating(*pixels, result.picture.picture, result.picture.x, result.picture.y, false),
                    source.layer);
  }
  if (selected) SetSelection(doc, PlacedSelection(result.coverage, pixels->width, pixels->height));
  doc.modified = true;
  ShowCanvas();
}

void FlipSelected(bool horizontal) {
  Document& doc = CurrentDocument();
  if (LayerRefused(doc)) return;
  const std::optional<TransformSource> source = TakeTransformSource(doc, doc.activeLayer);
  if (!source) return;
  // Dividing by 2.0 keeps the half pixel of odd sizes, so the flip lands on the same pixels. With
  // x = 10 and w = 5 the centre is 12.5 and a flip sends x to 25 - x, so the span 10..15 maps onto
  // itself.
  const double cx = source->bounds.x + source->bounds.w / 2.0, cy = source->bounds.y + source->bounds.h / 2.0;
  LayTransform(doc, *source,
               Then(PlacedAsTaken(*source), horizontal ? Scaling(-1, 1, cx, cy) : Scaling(1, -1, cx, cy)));
}

bool TransformTool::Begin() {
  // Must come before owner_ is replaced, since it looks up the old owner to give that document its
  // real layer back.
  EndPreview();
  Document& doc = CurrentDocument();
  if (LayerRefused(doc)) return false;
  source_ = TakeTransformSource(doc, doc.activeLayer);
  if (!source_) return false;
  changesAtStart_ = DocumentChanges();
  owner_ = CurrentSerial();
  move_ = nullptr;
  t_ = start_ = PlacedAsTaken(*source_);
  drag_ = Drag::kNone;
  StartPreview(doc);
  return true;
}

// An empty preview_ means there is no preview. Each early return leaves it so, and UpdatePreview
// and EndPreview then do nothing, while the transform itself still works through its handles.
void TransformTool::StartPreview(Document& doc) {
  const Image* layer = doc.PixelsOf(source_->layer);
  if (layer == nullptr || layer->pixels.empty()) return;
  preview_ = *layer;
  // The taken pixels cleared as the apply clears them.
  const Rect& b = source_->bounds;
  const SelectionLimit limit(doc, preview_, b);
  for (int y = b.y; y < b.y + b.h; ++y) std::fill_n(preview_.Row(y) + b.x, b.w, Color{0});
  limit.Apply(preview_);
  if (!MakeImage(cleared_, b.w, b.h, 32)) {
    preview_ = {};
    return;
  }
  for (int y = 0; y < b.h; ++y) std::copy_n(preview_.Row(b.y + y) + b.x, b.w, cleared_.Row(y));
  previewRect_ = {};
  UpdatePreview();
  ShowLayerAs(doc, source_->layer, &preview_);
  ShowCanvas();
}

void TransformTool::UpdatePreview() {
  Document* doc = FindDocument(owner_);
  if (preview_.pixels.empty() || !source_ || doc == nullptr) return;
  const Image* layer = doc->PixelsOf(source_->layer);
  if (layer == nullptr || layer->width != preview_.width || layer->height != preview_.height) return;
  // What the last preview covered back as the layer will be with the taken pixels cleared.
  const Rect& b = source_->bounds;
  const Rect was = previewRect_;
  // The real layer still holds the taken pixels, so copying it alone would bring them back. The
  // overlap with the source's bounds is therefore overwritten from cleared_ afterwards; the two
  // copies can't be swapped.
  for (int y = was.y; y < was.y + was.h; ++y) std::copy_n(layer->Row(y) + was.x, was.w, preview_.Row(y) + was.x);
  const Rect back = Intersect(was, b);
  for (int y = back.y; y < back.y + back.h; ++y) {
    std::copy_n(cleared_.Row(y - b.y) + (back.x - b.x), back.w, preview_.Row(y) + back.x);
  }
  MarkCanvasDirty(was, source_->layer);
  // Emptied at once because the returns below lay nothing; the next update then has nothing to
  // restore.
  previewRect_ = {};
  // The map's box in the document, sampled once a screen pixel (a block of document pixels when zoomed out).
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const AffinePoint corner :
       {AffinePoint{0, 0}, AffinePoint{static_cast<double>(b.w), 0}, AffinePoint{0, static_cast<double>(b.h)},
        AffinePoint{static_cast<double>(b.w), static_cast<double>(b.h)}}) {
    const AffinePoint p = colvaro::Map(t_, corner);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  const std::optional<Affine> inverse = InverseOf(t_);
  if (!inverse || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
  // Left and top are held at -1, but the size comes from the unclamped corners, so the box may
  // reach too far right or down but doesn't cut the picture short. Corners from -50.5 to 20.2 give
  // a width of 21 + 51 = 72, starting at -1, before the cut to the layer.
  const Rect box = Intersect(preview_.Bounds(), {static_cast<int>(std::max(-1.0, std::floor(x0))),
                                                 static_cast<int>(std::max(-1.0, std::floor(y0))),
                                                 static_cast<int>(std::min(1e6, std::ceil(x1) - std::floor(x0))),
                                                 static_cast<int>(std::min(1e6, std::ceil(y1) - std::floor(y0)))});
  Image coarse;
  if (box.Empty() || !MakeImage(coarse, box.w, box.h, 32)) return;
  // At zoom 0.25 one sample fills a block of 4 by 4 document pixels; at zoom 1 or more each pixel
  // is sampled.
  const int step = std::max(1, static_cast<int>(std::floor(1.0 / std::max(zoom_, 1e-3))));
  const Image& from = source_->pixels;
  // Rounded up so that a short last band counts: 10 rows in steps of 4 make 3 bands of 4, 4 and 2
  // rows. Bands share no rows of coarse, so they can be filled in parallel.
  const int blockRows = (box.h + step - 1) / step;
  ParallelFor(blockRows, [&](int band) {
    const int y = band * step;
    const int rows = std::min(step, box.h - y);
    for (int x = 0; x < box.w; x += step) {
      const AffinePoint s =
          colvaro::Map(*inverse, {box.x + x + std::min(step, box.w - x) / 2.0, box.y + y + rows / 2.0});
      // Floored rather than truncated, since a cast would turn -0.5 into column 0 and smear the
      // edge outward. The cast to int follows only after the range check.
      const double i = std::floor(s.x), j = std::floor(s.y);
      Color c = 0;
      if (i >= 0 && j >= 0 && i < from.width && j < from.height) c = from.At(static_cast<int>(i), static_cast<int>(j));
      if (from.depth == 24) c |= 0xFF000000u;
      for (int r = 0; r < rows; ++r) std::fill_n(coarse.Row(y + r) + x, std::min(step, box.w - x), c);
    }
  });
  // Remembers the area the blend reports, which the next update restores before laying the picture
  // anew.
  previewRect_ = BlendAlphaImage(preview_, coarse, box.x, box.y, 255);
  MarkCanvasDirty(previewRect_, source_->layer);
}

void TransformTool::EndPreview(bool show) {
  if (preview_.pixels.empty()) return;
  if (Document* doc = FindDocument(owner_)) {
    // The canvas was given a pointer to preview_, so the substitution has to end before the image
    // is released below.
    ShowLayerAs(*doc, 0, nullptr);
  }
  preview_ = {};
  cleared_ = {};
  previewRect_ = {};
  if (show) ShowCanvas();
}

// Starts no preview of its own, so UpdatePreview does nothing for a floating source. The move tool
// is only borrowed through move_ and must outlive the pending transform.
bool TransformTool::BeginFloating(MovePixelsTool& move) {
  EndPreview();
  const FloatingPicture* floating = move.Floating();
  const Document& doc = CurrentDocument();
  if (floating == nullptr || !move.Pasting() || floating->Picture().pixels.empty()) return false;
  TransformSource s;
  s.layer = floating->Layer();
  s.bounds = floating->Place();
  s.pixels = floating->Picture();
  s.documentWidth = doc.width;
  s.documentHeight = doc.height;
  s.floating = true;
  source_ = std::move(s);
  changesAtStart_ = DocumentChanges();
  owner_ = CurrentSerial();
  move_ = &move;
  t_ = start_ = PlacedAsTaken(*source_);
  drag_ = Drag::kNone;
  return true;
}

ToolResult TransformTool::Press(const ToolEvent& e) {
  if (!source_ || job_ || e.source != PointerSource::kWindow || (e.buttons & button::kLeft) == 0) return {};
  // Every move of the drag is worked out from this map and the press point, not from the previous
  // move, so rounding doesn't build up.
  start_ = t_;
  zoom_ = e.zoom;
  press_ = {e.point.x, e.point.y};
  const double w = source_->bounds.w, h = source_->bounds.h;
  // Turns screen pixels into document pixels: a reach of 6 is 3 document pixels at zoom 2 and 12
  // at zoom 0.5.
  const double reach = kHandleReach / std::max(e.zoom, 1e-6);
  double nearest = reach;
  drag_ = Drag::kNone;
  for (int i = 0; i < 8; ++i) {
    const AffinePoint p = colvaro::Map(t_, HandleAt(i, w, h));
    const double d = std::hypot(p.x - press_.x, p.y - press_.y);
    // The nearest handle within reach wins. On a tie the later index does, so on a collapsed box
    // an edge handle can win over a corner.
    if (d <= nearest) {
      nearest = d;
      drag_ = Drag::kScale;
      handle_ = i;
    }
  }
  if (drag_ != Drag::kNone) return {};
  const std::optional<Affine> inverse = InverseOf(t_);
  // The inside test is made in the source's own coordinates, so it holds for a turned box too. A
  // map without an inverse counts as outside and gives a turn.
  const AffinePoint local = inverse ? colvaro::Map(*inverse, press_) : AffinePoint{-1, -1};
  drag_ = local.x >= 0 && local.y >= 0 && local.x <= w && local.y <= h ? Drag::kMove : Drag::kTurn;
  return {};
}

ToolResult TransformTool::Move(const ToolEvent& e) {
  if (!source_ || drag_ == Drag::kNone || e.source != PointerSource::kWindow) return {};
  const AffinePoint p{e.point.x, e.point.y};
  const bool shift = (e.modifiers & modifier::kShift) != 0;
  const double w = source_->bounds.w, h = source_->bounds.h;
  switch (drag_) {
    case Drag::kMove:
      t_ = Then(start_, Translation(std::round(p.x - press_.x), std::round(p.y - press_.y)));
      break;
    case Drag::kTurn: {
      const AffinePoint c = colvaro::Map(start_, {w / 2, h / 2});
      double angle = std::atan2(p.y - c.y, p.x - c.x) - std::atan2(press_.y - c.y, press_.x - c.x);
      // Snaps the angle of this drag, not the total: 20 degrees becomes 15 and 23 becomes 30,
      // added to whatever turn start_ already has.
      if (shift) angle = std::round(angle / kTurnStep) * kTurnStep;
      t_ = Then(start_, Rotation(angle, c.x, c.y));
      break;
    }
    case Drag::kScale: {
      const std::optional<Affine> inverse = InverseOf(start_);
      if (!inverse) break;
      const AffinePoint local = colvaro::Map(*inverse, p);
      const AffinePoint handle = HandleAt(handle_, w, h);
      const AffinePoint anchor{w - handle.x, h - handle.y};
      // An edge handle shares one coordinate with its anchor, so that axis keeps factor 1 and the
      // division by zero is avoided. For the right edge of a box 100 wide the anchor is x = 0: a
      // pointer at local 150 gives 1.5, and at -50 gives -0.5, a mirrored box.
      const bool across = handle.x != anchor.x, down = handle.y != anchor.y;
      double sx = across ? (local.x - anchor.x) / (handle.x - anchor.x) : 1.0;
      double sy = down ? (local.y - anchor.y) / (handle.y - anchor.y) : 1.0;
      if (shift && across && down) {
        // The larger factor goes to both axes, each keeping its sign: 1.5 and -0.8 become 1.5 and
        // -1.5.
        const double m = std::max(std::fabs(sx), std::fabs(sy));
        sx = std::copysign(m, sx);
        sy = std::copysign(m, sy);
      }
      // Scaled before start_, in the source's own coordinates, so a turned box stretches along its
      // own sides. Moves and turns are composed after start_, in the document's.
      t_ = Then(Scaling(sx, sy, anchor.x, anchor.y), start_);
      break;
    }
    case Drag::kNone:
      break;
  }
  UpdatePreview();
  ShowCanvasWhenDue();
  return {};
}

ToolResult TransformTool::Release(const ToolEvent& e) {
  // The release point counts as a last move, so the map ends where the button was let go.
  Move(e);
  drag_ = Drag::kNone;
  return {};
}

// Works in two stages. While a job runs, only the job is dropped: its source comes back and t_ was
// never altered, so the handles reappear as they were. A further call drops the transform itself.
ToolResult TransformTool::Cancel() {
  if (job_) {  // the apply stopped, the handles back
    source_ = job_->Stop();
    job_.reset();
    Tk().StatusBarText(kStatusField, "");
    return {};
  }
  EndPreview();
  source_.reset();
  drag_ = Drag::kNone;
  return {};
}

ToolResult TransformTool::Key(int key) {
  if (key == kVkReturn && source_ && drag_ == Drag::kNone) Apply();
  return {};
}

void TransformTool::Flip(bool horizontal) {
  if (!source_) return;
  // Flips along the document's axes about the box's mapped centre, so a turned box mirrors as seen
  // on the document and stays in place.
  const AffinePoint c = colvaro::Map(t_, {source_->bounds.w / 2.0, source_->bounds.h / 2.0});
  t_ = Then(t_, horizontal ? Scaling(-1, 1, c.x, c.y) : Scaling(1, -1, c.x, c.y));
  UpdatePreview();
  ShowCanvas();
}

void TransformTool::Apply() {
  if (!source_ || job_) return;
  drag_ = Drag::kNone;
  const Document* doc = FindDocument(owner_);
  const Affine t = SnappedToWholePixels(t_);
  // The document changed under the pending transform (an undo): its pixels are no longer those taken.
  const bool stale = doc == nullptr || LastChangeOf(*doc) > changesAtStart_ ||
                     (source_->floating && (move_ == nullptr || !move_->Pasting()));
  // A stale source is given kFits so that it is dropped without a message about size.
  const TransformVerdict verdict = stale ? TransformVerdict::kFits : CheckTransform(*source_, t);
  if (stale || verdict != TransformVerdict::kFits) {
    EndPreview();
    source_.reset();
    if (verdict == TransformVerdict::kTooSmall) Refuse("tr_tooSmall");
    if (verdict == TransformVerdict::kTooLarge) Refuse("tr_tooLarge");
    return;
  }
  // The preview stays on the canvas while the worker resamples.
  job_ = std::make_unique<TransformJob>(std::move(*source_), t, 0, [] { WakeMainLoop(); });
  // Moving from the optional's value leaves the optional engaged, so it is reset by hand; from
  // here the job owns the source.
  source_.reset();
  progressAt_ = ElapsedMilliseconds();
  ShowProgress();
}

void TransformTool::ShowProgress() {
  if (!job_) return;
  Tk().StatusBarText(kStatusField, LookUpText("tr2_applying") + " " + std::to_string(job_->Percent()) + "%");
  progressAt_ = ElapsedMilliseconds();
}

int TransformTool::MillisecondsToPoll() const {
  if (!job_) return -1;
  if (job_->Done()) return 0;
  // Counts from the last text shown: with one at 1000 ms the next is due at 1100.
  return MillisecondsUntil(progressAt_ + kProgressEveryMs, ElapsedMilliseconds());
}

void TransformTool::PollApply() {
  if (!job_) return;
  if (!job_->Done()) {
    if (MillisecondsToPoll() == 0) ShowProgress();
    return;
  }
  FinishApply();
}

void TransformTool::FinishApply() {
  if (!job_) return;
  // The result is taken before Stop hands back the source, and both are held here before the job
  // is destroyed.
  const TransformResult result = job_->Take();
  const TransformSource source = job_->Stop();
  job_.reset();
  Tk().StatusBarText(kStatusField, "");
  Document* doc = FindDocument(owner_);
  if (doc == nullptr || LastChangeOf(*doc) > changesAtStart_ || result.picture.picture.pixels.empty()) {
    EndPreview();  // gone, changed, or no memory for it
    return;
  }
  // A floating paste goes back to the move tool still floating, without touching the layer or
  // making an undo step here.
  if (source.floating) {
    if (move_ != nullptr) move_->ReplaceFloating(result.picture.picture, result.picture.x, result.picture.y);
    return;
  }
  // Ended before laying, or the canvas would go on showing preview_ in place of the changed layer.
  EndPreview(false);  // shown with the result, in one recomposition
  LayTransformResult(*doc, source, result);
}

void TransformTool::Overlay(const ToolEvent& e, CanvasOverlay& out) const {
  // Falls back to the running job's source, so box and handles stay visible during the apply.
  const TransformSource* source = Source();
  if (source == nullptr) return;
  const double w = source->bounds.w, h = source->bounds.h;
  OverlayPath box;
  box.closed = true;
  for (int i = 0; i < 4; ++i) {
    const AffinePoint p = colvaro::Map(t_, HandleAt(i, w, h));
    box.points.push_back({p.x, p.y});
  }
  out.paths.push_back(std::move(box));
  // Divided by the zoom so that handles keep their size on screen; the squares follow the
  // document's axes even when the box is turned.
  const double half = kHandleHalf / std::max(e.zoom, 1e-6);
  for (int i = 0; i < 8; ++i) {
    const AffinePoint p = colvaro::Map(t_, HandleAt(i, w, h));
    out.paths.push_back(
        {{{p.x - half, p.y - half}, {p.x + half, p.y - half}, {p.x + half, p.y + half}, {p.x - half, p.y + half}},
         true});
  }
}

}  // namespace colvaro::tools
