// A tool: what the pointer does on the canvas. The dispatcher turns each
// pointer event into a ToolEvent and hands it to the tool in use, which
// changes the document (or the view) and may show a preview over the canvas
// that is no part of the document.
#pragma once

#include <vector>

#include "paint/stroke.h"
#include "platform/canvas_overlay.h"
#include "platform/image.h"

namespace colvaro::tools {

// The buttons held (or pressed) and the keys held with a pointer event.
namespace button {
constexpr unsigned kLeft = 1u << 0;
constexpr unsigned kMiddle = 1u << 1;
constexpr unsigned kRight = 1u << 2;
}  // namespace button
namespace modifier {
constexpr unsigned kControl = 1u << 0;
constexpr unsigned kSpace = 1u << 1;
constexpr unsigned kShift = 1u << 2;
constexpr unsigned kAlt = 1u << 3;
}  // namespace modifier

// Which report of one pointer event this is: the window's raw message (with
// the pen's sub-pixel position and pressure) or the canvas control's own,
// which follows it when the pointer is over the canvas.
enum class PointerSource { kWindow, kCanvas };

struct ToolEvent {
  PointerSource source = PointerSource::kWindow;
  DabPoint point;  // the document point under the pointer, sub-pixel
  float pressure = 1.0f;
  unsigned buttons = 0;
  unsigned modifiers = 0;
  bool overCanvas = false;  // over the canvas area's visible surface
  bool inDocument = false;  // over the document, and the canvas takes the pointer
  double zoom = 1.0;        // screen pixels per document pixel
};

// The document rectangles a tool's step changed.
struct ToolResult {
  std::vector<Rect> changed;
};

class Tool {
 public:
  virtual ~Tool() = default;
  // The language key of the tool's name, as the status bar shows it.
  virtual const char* NameKey() const = 0;
  virtual ToolResult Press(const ToolEvent& e) = 0;
  virtual ToolResult Move(const ToolEvent& e) = 0;
  virtual ToolResult Release(const ToolEvent& e) = 0;
  // Esc or a dialog during a drag: the drag in progress ends without its result.
  virtual ToolResult Cancel() = 0;
  // Whether the points the tool is handed are drawn to Mark's guides near them.
  virtual bool SnapsToGuides() const { return false; }
  // True from a press the tool took to its release or cancel.
  virtual bool Dragging() const = 0;
  // True while the tool makes something across several presses (the polygon
  // lasso between its clicks): Esc and another tool drop it.
  virtual bool Pending() const { return false; }
  // A key pressed while the tool is in use (Return, Esc: virtual-key codes).
  virtual ToolResult Key(int key) {
    (void)key;
    return {};
  }
  // What the tool shows over the canvas with the pointer at `e`, in document
  // coordinates (the brush's outline, a shape's preview): never part of the document.
  virtual void Overlay(const ToolEvent& e, CanvasOverlay& out) const {
    (void)e;
    (void)out;
  }
};

}  // namespace colvaro::tools
