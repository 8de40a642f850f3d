#include "ui/tools/tool_controller.h"

#include <memory>
#include <utility>
#include <vector>

#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "app/state_values.h"
#include "document/selection.h"
#include "document/workspace.h"
#include "io/recovery.h"
#include "platform/toolkit.h"
#include "ui/brush_circle.h"
#include "ui/canvas_frames.h"
#include "ui/stroke_input.h"
#include "ui/tools/band_tools.h"
#include "ui/tools/brush_tool.h"
#include "ui/tools/eraser_tool.h"
#include "ui/tools/line_tool.h"
#include "ui/tools/measure_tool.h"
#include "ui/tools/move_tool.h"
#include "ui/tools/pan_tool.h"
#include "ui/tools/pick_tool.h"
#include "ui/tools/select_tools.h"
#include "ui/tools/shape_tools.h"
#include "ui/tools/symmetry.h"
#include "ui/tools/transform_tool.h"

namespace colvaro::tools {

namespace {

constexpr MenuItemNumber kBrushEntry = kCommandBrush;
constexpr MenuItemNumber kCircleEraserEntry = kCommandCircleEraser;
constexpr MenuItemNumber kBrushEraserEntry = kCommandBrushEraser;

struct Tools {
  BrushTool brush;
  BrushLineTool brushLine;
  CircleEraserTool circleEraser;
  BrushEraserTool brushEraser;
  SimpleLineTool simpleLine;
  ThickLineTool thickLine;
  SpeedLinesTool speedLines;
  RadialLinesTool radialLines;
  CircleOutlinedTool circleOutlined;
  BoxOutlinedTool boxOutlined;
  CircleTool circle;
  BoxTool box;
  RoundedBoxTool roundedBox;
  MeasureTool measure;
  MarkTool mark;
  PickTool pick;
  RectangleSelectTool selectRectangle;
  EllipseSelectTool selectEllipse;
  LassoSelectTool selectLasso;
  PolygonSelectTool selectPolygon;
  SimilarColourSelectTool selectSimilar;
  MovePixelsTool move;
  PanTool pan;
  TransformTool transform;
  // The tool chosen before Transform, given back when the transform ends.
  Tool* beforeTransform = nullptr;
  MenuItemNumber beforeTransformEntry = 0;
  Tool* dragging = nullptr;  // the tool that took the press
  // A line or shape tool chosen while G().tool was `chosenOver`; choosing the
  // brush or an eraser (B, E, their entries) leaves it.
  Tool* chosen = nullptr;
  int chosenOver = -1;
  MenuItemNumber chosenEntry = 0;
  int shownTool = -1;
  CanvasOverlay shownOverlay;
  bool overlayWaiting = false;  // shownOverlay is not yet on the screen
  // Where the overlay was last asked for, to show it again when what it holds changes.
  const CanvasView* lastView = nullptr;
  ToolEvent lastEvent;
};

Tools& T() {
  static Tools tools;
  return tools;
}

// The event as `tool` takes it: a line or shape tool's point on a guide near it.
ToolEvent AsTaken(const Tool& tool, const ToolEvent& e) {
  if (!tool.SnapsToGuides()) return e;
  ToolEvent snapped = e;
  snapped.point = SnapToGuides(e.point, PlacedGuides(), e.zoom);
  return snapped;
}

void Take(Tool& tool, const ToolEvent& e) {
  T().dragging = &tool;
  tool.Press(AsTaken(tool, e));
  if (!tool.Dragging() && T().dragging == &tool) T().dragging = nullptr;  // refused
}

// The selection's outline, traced again only when another selection came.
// While a paste floats its own outline stands for the selection; pixels
// lifted by the Move tool take the selection's outline along.
void SelectionOverlay(const Document& doc, CanvasOverlay& out) {
  if (T().move.Pasting()) return;
  static const Selection* traced = nullptr;
  static std::shared_ptr<const Selection> keep;  // so that `traced` is not another one at the same place
  static std::vector<OverlayPath> outline;
  const Selection* now = doc.ActiveSelection();
  if (now != traced) {
    traced = now;
    keep = now != nullptr ? doc.selection : nullptr;
    outline = now != nullptr ? SelectionOutline(*now) : std::vector<OverlayPath>{};
    for (OverlayPath& path : outline) path.marching = true;
  }
  const double dx = T().move.OffsetX(), dy = T().move.OffsetY();
  for (OverlayPath path : outline) {
    for (OverlayPoint& p : path.points) p = {p.x + dx, p.y + dy};
    out.paths.push_back(std::move(path));
  }
}

}  // namespace

void RefreshSelectionOutline() {
  static std::shared_ptr<const Selection> shown;
  const Document& doc = CurrentDocument();
  const std::shared_ptr<const Selection> now = doc.ActiveSelection() != nullptr ? doc.selection : nullptr;
  if (now == shown) return;
  shown = now;
  RefreshToolOverlay();
}

Tool& SelectedTool() {
  Tools& t = T();
  if (t.chosen == &t.transform && !t.transform.Pending()) {
    t.chosen = t.beforeTransform;
    t.chosenEntry = t.beforeTransformEntry;
  }
  if (t.chosen != nullptr && t.chosenOver != static_cast<int>(G().tool)) t.chosen = nullptr;
  if (t.chosen != nullptr) return *t.chosen;
  switch (static_cast<colvaro::Tool>(G().tool)) {
    case colvaro::Tool::kCircleEraser:
      return t.circleEraser;
    case colvaro::Tool::kBrushEraser:
      return t.brushEraser;
    default:
      return t.brush;
  }
}

bool RunToolCommand(MenuItemNumber command) {
  Tools& t = T();
  const struct {
    MenuItemNumber command;
    Tool* tool;
  } entries[] = {{kCommandSimpleLine, &t.simpleLine},
                 {kCommandThickLine, &t.thickLine},
                 {kCommandSpeedLines, &t.speedLines},
                 {kCommandRadialLines, &t.radialLines},
                 {kCommandCircleOutlined, &t.circleOutlined},
                 {kCommandBoxOutlined, &t.boxOutlined},
                 {kCommandCircle, &t.circle},
                 {kCommandBox, &t.box},
                 {kCommandRoundedBox, &t.roundedBox},
                 {kCommandMeasure, &t.measure},
                 {kCommandMark, &t.mark},
                 {kCommandSelectRectangle, &t.selectRectangle},
                 {kCommandSelectEllipse, &t.selectEllipse},
                 {kCommandSelectLasso, &t.selectLasso},
                 {kCommandSelectPolygon, &t.selectPolygon},
                 {kCommandSelectSimilar, &t.selectSimilar},
                 {kCommandBrushLine, &t.brushLine},
                 {kCommandMove, &t.move}};
  // Another tool lays the floating paste.
  if (command != kCommandMove) t.move.ApplyPaste();
  for (const auto& entry : entries) {
    if (entry.command != command) continue;
    if (ToolDragging() && !(entry.tool == &t.move && t.move.Pasting())) CancelTool();
    t.chosen = entry.tool;
    t.chosenOver = static_cast<int>(G().tool);
    t.chosenEntry = command;
    return true;
  }
  switch (command) {
    case kBrushEntry:
    case kCircleEraserEntry:
    case kBrushEraserEntry:
      if (ToolDragging()) CancelTool();
      t.chosen = nullptr;
      return false;
    default:
      return false;
  }
}

bool BeginTransform() {
  Tools& t = T();
  if (t.transform.Applying()) return false;
  // A floating paste is what the handles take, and stays floating.
  const bool floating = t.move.Pasting() && t.dragging == nullptr && &SelectedTool() == &t.move;
  if (ToolDragging() && !floating) CancelTool();
  Tool& before = SelectedTool();
  if (!(floating ? t.transform.BeginFloating(t.move) : t.transform.Begin())) return false;
  t.beforeTransform = t.chosen != nullptr ? &before : nullptr;
  t.beforeTransformEntry = t.chosenEntry;
  t.chosen = &t.transform;
  t.chosenOver = static_cast<int>(G().tool);
  t.chosenEntry = kCommandTransform;
  return true;
}

TransformTool* PendingTransform() {
  Tools& t = T();
  return t.transform.Pending() && &SelectedTool() == &t.transform ? &t.transform : nullptr;
}

bool TransformApplying() { return T().transform.Applying(); }

namespace {
// After an apply laid its result: the tool before it named again, the outlines where they now are.
void AfterApply() {
  if (T().transform.Applying()) return;
  ShowActiveTool();
  RefreshSelectionOutline();
  RefreshToolOverlay();
}
}  // namespace

void PollTransformApply() {
  T().transform.PollApply();
  AfterApply();
}

int MillisecondsToTransformPoll() { return T().transform.MillisecondsToPoll(); }

void FinishTransformApply() {
  T().transform.FinishApply();
  AfterApply();
}

void FlipCommand(bool horizontal) {
  Tools& t = T();
  if (TransformTool* pending = PendingTransform()) {
    pending->Flip(horizontal);
  } else if (t.move.Pasting()) {
    t.move.FlipFloating(horizontal);
  } else {
    FlipSelected(horizontal);
  }
}

void PressTool(const ToolEvent& e) {
  Tools& t = T();
  if (e.source == PointerSource::kCanvas) {
    if (t.dragging != nullptr) t.dragging->Press(AsTaken(*t.dragging, e));
    return;
  }
  const GlobalState& g = G();
  if ((e.buttons & button::kMiddle) != 0) {
    if (e.overCanvas) Take(t.pan, e);
    return;
  }
  if ((e.modifiers & modifier::kSpace) != 0 && g.pickState == pick::kOff && e.overCanvas) {
    Take(t.pan, e);
  } else if (g.pickState == pick::kArmed) {
    Take(t.pick, e);
  } else if (g.pickState == pick::kOff) {
    Take(SelectedTool(), e);
  }
}

void MoveTool(const ToolEvent& e) {
  if (Tool* tool = T().dragging) tool->Move(AsTaken(*tool, e));
}

void ReleaseTool(const ToolEvent& e) {
  Tools& t = T();
  Tool* tool = t.dragging;
  if (tool == nullptr) return;
  const bool left = (e.buttons & button::kLeft) != 0;
  const bool middle = (e.buttons & button::kMiddle) != 0 && tool == &t.pan;
  const bool right = (e.buttons & button::kRight) != 0 && tool != &t.pan && tool != &t.pick;
  if (!left && !middle && !right) return;
  t.dragging = nullptr;
  tool->Release(AsTaken(*tool, e));
}

void CancelTool() {
  Tools& t = T();
  Tool* tool = t.dragging;
  t.dragging = nullptr;
  if (tool != nullptr) {
    tool->Cancel();
  } else if (SelectedTool().Pending()) {
    SelectedTool().Cancel();  // a polygon lasso between its clicks
  }
}

// A tool in making between presses (the polygon lasso) counts as dragging.
bool ToolDragging() { return T().dragging != nullptr || SelectedTool().Pending(); }

void KeyTool(int key) { SelectedTool().Key(key); }

void NudgeTool(int dx, int dy) {
  if (&SelectedTool() == &T().move) T().move.Nudge(dx, dy);
}

bool StartFloatingPaste(Image picture, double cx, double cy) {
  Tools& t = T();
  if (ToolDragging() && !t.move.Pasting()) CancelTool();
  RunToolCommand(kCommandMove);
  return t.move.StartPaste(std::move(picture), cx, cy);
}

bool FloatingPasteOpen() { return T().move.Pasting(); }

void ApplyFloatingPaste() { T().move.ApplyPaste(); }

const FloatingPicture* FloatingPaste() { return T().move.Pasting() ? T().move.Floating() : nullptr; }

void StartTools() {
  Tools& t = T();
  t.dragging = nullptr;
  t.selectPolygon.Cancel();
  while (t.transform.Pending()) t.transform.Cancel();  // a running apply stops first, then the handles go
  t.move.Forget();
  t.chosen = nullptr;
  t.shownTool = -1;
  t.shownOverlay = {};
  t.lastView = nullptr;
  SetSymmetryAxes(0);
  StrokeTool::ForgetLastStroke();
  PlacedGuides() = {};
  ShowActiveTool();
  // A recovery copy holds the document as laid: a floating paste is not laid yet.
  SetRecoveryAside({[](DocumentSerial serial) { T().move.TakeOutPaste(serial); },
                    [](DocumentSerial serial) { T().move.PutBackPaste(serial); }});
}

void ShowActiveTool() {
  Tools& t = T();
  const Tool& selected = SelectedTool();
  // The brush and the erasers by G().tool, the others by their entry.
  int tool = t.chosen != nullptr ? 1000 + t.chosenEntry : static_cast<int>(G().tool);
  const int circleBrush = 2000;  // the brush with the round tip
  if (tool == static_cast<int>(colvaro::Tool::kBrush) && BrushCircleInUse()) tool = circleBrush;
  if (tool == t.shownTool) return;
  t.shownTool = tool;
  Tk().StatusBarText(kToolField, LookUpText(selected.NameKey()));
  Tk().SetMenuItemChecked(kBrushEntry, tool == static_cast<int>(colvaro::Tool::kBrush));
  Tk().SetMenuItemChecked(kCommandBrushCircle, tool == circleBrush);
  Tk().SetMenuItemChecked(kCircleEraserEntry, tool == static_cast<int>(colvaro::Tool::kCircleEraser));
  Tk().SetMenuItemChecked(kBrushEraserEntry, tool == static_cast<int>(colvaro::Tool::kBrushEraser));
  for (MenuItemNumber entry :
       {kCommandSimpleLine, kCommandThickLine, kCommandSpeedLines, kCommandRadialLines, kCommandCircleOutlined,
        kCommandBoxOutlined, kCommandCircle, kCommandBox, kCommandRoundedBox, kCommandMeasure, kCommandMark,
        kCommandSelectRectangle, kCommandSelectEllipse, kCommandSelectLasso, kCommandSelectPolygon,
        kCommandSelectSimilar, kCommandBrushLine, kCommandMove}) {
    Tk().SetMenuItemChecked(entry, tool == 1000 + entry);
  }
}

CanvasOverlay ToolOverlayOnCanvas(const CanvasView& view, const ToolEvent& e) {
  CanvasOverlay overlay;
  Tools& t = T();
  // While the pick or the pan has the pointer, no outline.
  if (t.dragging == nullptr || t.dragging == &SelectedTool()) SelectedTool().Overlay(e, overlay);
  SelectionOverlay(CurrentDocument(), overlay);
  SymmetryOverlay(CurrentDocument().width, CurrentDocument().height, overlay);
  GuidesOverlay(CurrentDocument().width, CurrentDocument().height, overlay);
  for (OverlayPath& path : overlay.paths) {
    for (OverlayPoint& p : path.points) {
      const ViewPoint c = view.DocumentToCanvas({p.x, p.y});
      p = {c.x, c.y};
    }
  }
  return overlay;
}

bool PaintingToolSelected() {
  return &SelectedTool() == &T().brush || &SelectedTool() == &T().brushLine || &SelectedTool() == &T().circleEraser ||
         &SelectedTool() == &T().brushEraser;
}

void RefreshToolOverlay() {
  if (T().lastView != nullptr) ShowToolOverlay(*T().lastView, T().lastEvent);
}

void ShowToolOverlay(const CanvasView& view, const ToolEvent& e) {
  Tools& t = T();
  t.lastView = &view;
  t.lastEvent = e;
  CanvasOverlay overlay = ToolOverlayOnCanvas(view, e);
  if (!(overlay == t.shownOverlay)) {
    t.shownOverlay = std::move(overlay);
    t.overlayWaiting = true;
  }
  // During a stroke the outline moves with the canvas's frames, in the same
  // repaint; a line's or a shape's preview follows a drag once a frame too.
  if (StrokeRunning() || (t.dragging != nullptr && e.source == PointerSource::kWindow && t.dragging != &t.pan)) {
    if (t.overlayWaiting && !StrokeRunning()) ShowCanvasWhenDue();
    return;
  }
  ShowWaitingToolOverlay();
}

bool ToolOverlayWaiting() { return T().overlayWaiting; }

void ShowWaitingToolOverlay() {
  Tools& t = T();
  if (!t.overlayWaiting) return;
  t.overlayWaiting = false;
  Tk().SetCanvasOverlay(ctl::kCanvas, t.shownOverlay);
}

}  // namespace colvaro::tools
