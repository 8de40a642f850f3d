// Pens. A tablet event is left to Qt, which (or the platform) makes a mouse
// event of it: the program's events come from that mouse event as for the
// mouse, and carry the pen's pressure and its position with the fractions.
#include "platform/qt/qt_tablet.h"

#include <QTabletEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/qt/qt_widgets.h"

namespace colvaro::qt {

namespace {

// The mouse event of a pen sample lies at the sample's place (the platform
// may round it to the pixel).
constexpr double kSameSpot = 1.0;

}  // namespace

bool Pens::TranslateTablet(QObject* target, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::TabletMove && type != QEvent::TabletPress && type != QEvent::TabletRelease) return false;
  if (!target->isWindowType()) return true;
  const auto* te = static_cast<QTabletEvent*>(event);
  s_.penSample = {true, te->globalPosition(), static_cast<float>(std::clamp(te->pressure(), 0.0, 1.0))};
  return true;
}

void Pens::MatchPen(const QPointF& mouseGlobal) {
  const bool same = s_.penSample.valid && std::abs(s_.penSample.global.x() - mouseGlobal.x()) < kSameSpot &&
                    std::abs(s_.penSample.global.y() - mouseGlobal.y()) < kSameSpot;
  // Qt may put a move before the press of a sample: every mouse event at the
  // sample's spot is the pen's, until the pen or the mouse goes elsewhere.
  s_.pen = same ? s_.penSample : PenSample{};
  if (!same) s_.penSample.valid = false;
}

// A raw message gets the position in its window's client area, a canvas
// event the position on the canvas; both from the pointer the event came with.
void Pens::AttachPointer(Event& e, const Pointer& at) const {
  e.pen = s_.pen.valid;
  e.pressure = s_.pen.valid ? s_.pen.pressure : 1.0f;
  if (!at.known) return;
  const QWidget* area = nullptr;
  if (e.kind == EventKind::kGadget) {
    if (const Gadget* g = s_.FindGadget(e.source); g && g->kind == GadgetKind::kCanvas) area = g->widget;
  } else if (const Window* w = s_.FindWindow(e.window)) {
    area = w->client;
  }
  if (area == nullptr) return;
  const QPointF p = area->mapFromGlobal(at.global);
  e.preciseX = p.x();
  e.preciseY = p.y();
}

}  // namespace colvaro::qt
