// Pens: the latest tablet sample, matched to the mouse event Qt makes of it,
// and the pointer data an event carries.
#pragma once

#include "platform/qt/qt_toolkit_state.h"

class QEvent;
class QObject;
class QPointF;

namespace colvaro::qt {

class Pens {
 public:
  explicit Pens(ToolkitState& state) : s_(state) {}

  bool TranslateTablet(QObject* target, QEvent* event);
  void MatchPen(const QPointF& mouseGlobal);
  void AttachPointer(Event& e, const ToolkitState::Pointer& at) const;

 private:
  using Window = ToolkitState::Window;
  using Gadget = ToolkitState::Gadget;
  using Pointer = ToolkitState::Pointer;
  using PenSample = ToolkitState::PenSample;

  ToolkitState& s_;
};

}  // namespace colvaro::qt
