// Reading and changing gadgets: states, texts, attributes, colours, focus and
// positions. Changes made by the program raise no events.
#include "platform/qt/qt_gadget_access.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <algorithm>

#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_fit_text.h"

namespace colvaro::qt {

namespace {

// Gives the program access to Qt widgets through gadget numbers. A method looks the number up in
// the shared toolkit state, casts the widget to the class that goes with its recorded kind, and
// reads or changes it. The casts are unchecked, so kind and widget class have to agree. An unknown
// number is no error: readers return a neutral value such as 0 or an empty text, and setters do
// nothing. State, text and attribute setters block the widget's signals until they return, and
// text changes go on to the fitting code.
int SplitterPosition(const QSplitter* s) {
  const QList<int> sizes = s->sizes();
  return sizes.isEmpty() ? 0 : sizes.front();
}

// The length both parts share, measured along the splitter's direction: 200 pixels with a
// separator of 5 leave 195. It is negative when the splitter is smaller than its separator, so
// SetSplitterPosition raises it to 0.
int SplitterLength(const QSplitter* s) {
  return (s->orientation() == Qt::Horizontal ? s->width() : s->height()) - s->handleWidth();
}

// The position is the size of the first part, and the second gets the rest. With 195 to share, a
// position of 250 becomes 195 and 0, and -10 becomes 0 and 195. The total has to be at least 0
// before the clamp, whose upper bound may not lie below its lower one. QSplitter still applies the
// parts' minimum sizes afterwards.
void SetSplitterPosition(QSplitter* s, int position) {
  const int total = std::max(SplitterLength(s), 0);
  position = std::clamp(position, 0, total);
  s->setSizes({position, total - position});
}

// The minimum counts along the splitter's direction, and a negative one is taken as 0. An index
// without a part is ignored.
void SetPartMinimum(QSplitter* s, int index, int minimum) {
  QWidget* part = s->widget(index);
  if (!part) return;
  minimum = std::max(minimum, 0);
  if (s->orientation() == Qt::Horizontal) {
    part->setMinimumWidth(minimum);
  } else {
    part->setMinimumHeight(minimum);
  }
  // The separator moves at once to respect the new minimum.
  s->setSizes(s->sizes());
}

// Reads back the minimum set on the part itself, 0 when none was set or the part does not exist.
int PartMinimum(const QSplitter* s, int index) {
  const QWidget* part = s->widget(index);
  if (!part) return 0;
  return s->orientation() == Qt::Horizontal ? part->minimumWidth() : part->minimumHeight();
}

}  // namespace

// What the number means depends on the kind: an index for panels and combo boxes (-1 when there is
// no current entry), a value for track bars and spin boxes, 0 or 1 for buttons, the first part's
// size for splitters.
int GadgetAccess::GetGadgetState(ControlNumber n) {
  const Gadget* g = s_.FindGadget(n);
  if (!g) return 0;
  QWidget* w = g->widget;
  switch (g->kind) {
    case GadgetKind::kPanel:
      return static_cast<QTabWidget*>(w)->currentIndex();
    case GadgetKind::kTrackBar:
      return static_cast<QSlider*>(w)->value();
    case GadgetKind::kCheckBox:
    case GadgetKind::kOption:
    case GadgetKind::kButton:
      // A button that is not checkable reads as 0.
      return static_cast<QAbstractButton*>(w)->isChecked() ? 1 : 0;
    case GadgetKind::kSpin:
      return static_cast<QSpinBox*>(w)->value();
    case GadgetKind::kComboBox:
      return static_cast<QComboBox*>(w)->currentIndex();
    case GadgetKind::kSplitter:
      return SplitterPosition(static_cast<QSplitter*>(w));
    default:
      return 0;
  }
}

void GadgetAccess::SetGadgetState(ControlNumber n, int state) {
  const Gadget* g = s_.FindGadget(n);
  if (!g) return;
  QWidget* w = g->widget;
  // Holds back the signals of this widget alone, until the method returns. Child widgets still
  // emit theirs, so a panel's tab bar can still make the panel change its page.
  const QSignalBlocker quiet(w);
  switch (g->kind) {
    case GadgetKind::kPanel:
      static_cast<QTabWidget*>(w)->setCurrentIndex(state);
      break;
    case GadgetKind::kTrackBar:
      // Qt bounds the value to the present range, here and for spin boxes, so the range has to be
      // set first: with 0 to 99, a state of 250 becomes 99.
      static_cast<QSlider*>(w)->setValue(state);
      break;
    case GadgetKind::kCheckBox:
    case GadgetKind::kOption:
      static_cast<QAbstractButton*>(w)->setChecked(state != 0);
      break;
    case GadgetKind::kSpin:
      static_cast<QSpinBox*>(w)->setValue(state);
      break;
    case GadgetKind::kComboBox: {
      auto* combo = static_cast<QComboBox*>(w);
      // An index outside the list clears the selection: with three entries, both 3 and -5 become
      // -1.
      combo->setCurrentIndex(state >= 0 && state < combo->count() ? state : -1);
      break;
    }
    case GadgetKind::kSplitter:
      SetSplitterPosition(static_cast<QSplitter*>(w), state);
      break;
    default:
      break;
  }
}

std::string GadgetAccess::GetGadgetText(ControlNumber n) {
  const Gadget* g = s_.FindGadget(n);
  if (!g) return {};
  QWidget* w = g->widget;
  switch (g->kind) {
    case GadgetKind::kString:
      return FromQ(static_cast<QLineEdit*>(w)->text());
    case GadgetKind::kText:
      return FromQ(static_cast<QLabel*>(w)->text());
    case GadgetKind::kCheckBox:
    case GadgetKind::kOption:
    case GadgetKind::kButton:
      // Captions of buttons, frames and tabs go through the caption conversion, the counterpart of
      // ToQCaption in SetGadgetText. In Qt an ampersand in such a text marks a shortcut key.
      return FromQCaption(static_cast<QAbstractButton*>(w)->text());
    case GadgetKind::kFrame:
      return FromQCaption(static_cast<QGroupBox*>(w)->title());
    case GadgetKind::kComboBox:
      return FromQ(static_cast<QComboBox*>(w)->currentText());
    case GadgetKind::kSpin:
      return FromQ(static_cast<QSpinBox*>(w)->text());
    case GadgetKind::kPanel: {
      auto* tabs = static_cast<QTabWidget*>(w);
      // Without tabs the current index is -1, for which Qt gives an empty text.
      return FromQCaption(tabs->tabText(tabs->currentIndex()));
    }
    default:
      return {};
  }
}

void GadgetAccess::SetGadgetText(ControlNumber n, const std::string& text) {
  const Gadget* g = s_.FindGadget(n);
  if (!g) return;
  QWidget* w = g->widget;
  const QSignalBlocker quiet(w);
  const QString t = ToQ(text);
  switch (g->kind) {
    case GadgetKind::kString:
      static_cast<QLineEdit*>(w)->setText(t);
      break;
    case GadgetKind::kText:
      // The readouts are rewritten many times a second, mostly with the text they show.
      if (static_cast<QLabel*>(w)->text() == t) break;
      static_cast<QLabel*>(w)->setText(t);
      // Has to follow setText, because the fitting measures the text the widget holds at that
      // moment.
      FitTextToWidth(w);
      break;
    case GadgetKind::kCheckBox:
    case GadgetKind::kOption:
    case GadgetKind::kButton:
      static_cast<QAbstractButton*>(w)->setText(ToQCaption(text));
      FitTextToWidth(w);
      break;
    case GadgetKind::kFrame:
      static_cast<QGroupBox*>(w)->setTitle(ToQCaption(text));
      break;
    case GadgetKind::kComboBox: {
      auto* combo = static_cast<QComboBox*>(w);
      const int i = combo->findText(t);
      // A text that is not in the list leaves the selection as it is, unlike an index out of range
      // in SetGadgetState.
      if (i >= 0) combo->setCurrentIndex(i);
      break;
    }
    case GadgetKind::kSpin: {
      bool ok = false;
      // The whole text has to be a number: " 12 " sets 12, while "12 px" or an empty text leaves
      // the value alone.
      const int v = t.trimmed().toInt(&ok);
      if (ok) static_cast<QSpinBox*>(w)->setValue(v);
      break;
    }
    case GadgetKind::kPanel: {
      auto* tabs = static_cast<QTabWidget*>(w);
      // Renames the current tab. The headers are then fitted afresh from the default font, so a
      // shorter caption can bring a larger font back.
      tabs->setTabText(tabs->currentIndex(), ToQCaption(text));
      FitTabsToView(tabs);
      break;
    }
    default:
      break;
  }
}

// An attribute that does not belong to the gadget's kind reads as 0, which cannot be told from a
// real value of 0.
int GadgetAccess::GetGadgetAttribute(ControlNumber n, Attribute a) {
  const Gadget* g = s_.FindGadget(n);
  if (!g) return 0;
  QWidget* w = g->widget;
  if (g->kind == GadgetKind::kScrollArea) {
    auto* area = static_cast<QScrollArea*>(w);
    switch (a) {
      case Attribute::kScrollX:
        return area->horizontalScrollBar()->value();
      case Attribute::kScrollY:
        return area->verticalScrollBar()->value();
      case Attribute::kInnerWidth:
        // The inner size is that of the content widget, which can exceed the viewport. The content
        // widget has to be set by then.
        return area->widget()->width();
      case Attribute::kInnerHeight:
        return area->widget()->height();
      case Attribute::kViewportWidth:
        return area->viewport()->width();
      case Attribute::kViewportHeight:
        return area->viewport()->height();
      default:
        return 0;
    }
  }
  if (g->kind == GadgetKind::kSplitter) {
    auto* s = static_cast<QSplitter*>(w);
    switch (a) {
      case Attribute::kSplitterPosition:
        return SplitterPosition(s);
      case Attribute::kSplitterFirstMinimum:
        return PartMinimum(s, 0);
      case Attribute::kSplitterSecondMinimum:
        return PartMinimum(s, 1);
      case Attribute::kSplitterSeparatorSize:
        return s->handleWidth();
      default:
        return 0;
    }
  }
  if (g->kind == GadgetKind::kTrackBar || g->kind == GadgetKind::kSpin) {
    // The test above lets just two kinds in, so exactly one of the two pointers is set, and a null
    // range means that spin is valid.
    auto* range = g->kind == GadgetKind::kTrackBar ? static_cast<QAbstractSlider*>(w) : nullptr;
    auto* spin = g->kind == GadgetKind::kSpin ? static_cast<QSpinBox*>(w) : nullptr;
    if (a == Attribute::kMinimum) return range ? range->minimum() : spin->minimum();
    if (a == Attribute::kMaximum) return range ? range->maximum() : spin->maximum();
  }
  return 0;
}

void GadgetAccess::SetGadgetAttribute(ControlNumber n, Attribute a, int value) {
  const Gadget* g = s_.FindGadget(n);
  if (!g) return;
  QWidget* w = g->widget;
  const QSignalBlocker quiet(w);
  if (g->kind == GadgetKind::kScrollArea) {
    auto* area = static_cast<QScrollArea*>(w);
    switch (a) {
      case Attribute::kScrollX:
        // A scroll bar bounds the value to its range, which follows from the inner size, so the
        // content has to be large enough before it is scrolled.
        area->horizontalScrollBar()->setValue(value);
        break;
      case Attribute::kScrollY:
        area->verticalScrollBar()->setValue(value);
        break;
      case Attribute::kInnerWidth:
        // Changes one dimension and passes the other back unchanged. A negative size counts as 0.
        area->widget()->resize(std::max(value, 0), area->widget()->height());
        break;
      case Attribute::kInnerHeight:
        area->widget()->resize(area->widget()->width(), std::max(value, 0));
        break;
      default:
        break;
    }
    return;
  }
  if (g->kind == GadgetKind::kSplitter) {
    auto* s = static_cast<QSplitter*>(w);
    switch (a) {
      case Attribute::kSplitterPosition:
        SetSplitterPosition(s, value);
        break;
      case Attribute::kSplitterFirstMinimum:
        SetPartMinimum(s, 0, value);
        break;
      case Attribute::kSplitterSecondMinimum:
        SetPartMinimum(s, 1, value);
        break;
      case Attribute::kSplitterSeparatorSize: {
        // The position is read before the separator changes and set again afterwards, so that the
        // first part keeps its size where it can. In a splitter of 200 with the position at 190, a
        // separator of 20 leaves 180 to share, so the position becomes 180 and the second part 0.
        const int position = SplitterPosition(s);
        s->setHandleWidth(std::max(value, 0));
        SetSplitterPosition(s, position);
        break;
      }
      default:
        break;
    }
    return;
  }
  if (g->kind == GadgetKind::kTrackBar) {
    auto* slider = static_cast<QSlider*>(w);
    // Qt keeps the range valid by moving the other end along: with 0 to 100, a minimum of 150
    // gives 150 to 150 until the maximum is raised. The current value is moved into the new range
    // too, without a signal because of the blocker.
    if (a == Attribute::kMinimum) slider->setMinimum(value);
    if (a == Attribute::kMaximum) slider->setMaximum(value);
  } else if (g->kind == GadgetKind::kSpin) {
    auto* spin = static_cast<QSpinBox*>(w);
    if (a == Attribute::kMinimum) spin->setMinimum(value);
    if (a == Attribute::kMaximum) spin->setMaximum(value);
  }
}

void GadgetAccess::SetGadgetBackColor(ControlNumber n, Color c) {
  const Gadget* g = s_.FindGadget(n);
  if (!g) return;
  const QColor color(static_cast<int>(Red(c)), static_cast<int>(Green(c)), static_cast<int>(Blue(c)));
  // Sets both palette roles because widgets differ in which one they use: Window for general
  // backgrounds, Base mostly for text entry fields. Without the automatic fill, a widget that
  // paints no background of its own, such as a label, would not show the colour.
  auto paint = [&color](QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    p.setColor(QPalette::Base, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
  };
  if (g->kind == GadgetKind::kScrollArea) {
    auto* area = static_cast<QScrollArea*>(g->widget.data());
    // The viewport shows wherever the content is smaller than the visible part, so both get the
    // colour.
    paint(area->viewport());
    paint(area->widget());
  } else {
    paint(g->widget);
  }
}

void GadgetAccess::GadgetToolTip(ControlNumber n, const std::string& text) {
  if (const Gadget* g = s_.FindGadget(n)) g->widget->setToolTip(ToQ(text));
}

// If the gadget's window is not active, Qt gives the focus once the window becomes active.
void GadgetAccess::SetActiveGadget(ControlNumber n) {
  if (const Gadget* g = s_.FindGadget(n)) g->widget->setFocus(Qt::OtherFocusReason);
}

ControlNumber GadgetAccess::ActiveGadget() {
  // The focus can sit in an inner widget, such as the line edit of an editable combo box, so the
  // search climbs through the parents up to and including the window. The nearest gadget wins: one
  // inside a panel is found before the panel.
  for (const QWidget* w = QApplication::focusWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
    for (const auto& [n, g] : s_.gadgets) {
      if (g.widget == w) return n;
    }
  }
  // Nothing has the focus, or it lies outside the gadgets.
  return -1;
}

// Relative to the parent widget, as is GadgetY. For a gadget inside a container this differs from
// its place in the window.
int GadgetAccess::GadgetX(ControlNumber n) {
  const Gadget* g = s_.FindGadget(n);
  return g ? g->widget->x() : 0;
}

int GadgetAccess::GadgetY(ControlNumber n) {
  const Gadget* g = s_.FindGadget(n);
  return g ? g->widget->y() : 0;
}

int GadgetAccess::GadgetWidth(ControlNumber n) {
  const Gadget* g = s_.FindGadget(n);
  return g ? g->widget->width() : 0;
}

int GadgetAccess::GadgetHeight(ControlNumber n) {
  const Gadget* g = s_.FindGadget(n);
  return g ? g->widget->height() : 0;
}

namespace {
// The origin of a gadget's inner surface in the client area: a scroll area's
// viewport (where its content sits at scroll position 0), any other gadget's
// own top-left.
// A scroll area's content at scroll position 0: where it is now, moved back by
// the scroll (a content smaller than the visible part may be centred in it).
QPoint InnerOrigin(const QWidget* w, bool scrollArea, const QWidget* client) {
  if (scrollArea) {
    const auto* area = static_cast<const QScrollArea*>(w);
    const QWidget* inner = area->widget();
    // mapTo needs the target to be an ancestor, so this is tested before each mapping.
    if (inner && client && client->isAncestorOf(inner)) {
      const QPoint scroll(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
      // With the viewport at x 10 and the content scrolled by 40, the content maps to -30, and
      // adding the scroll gives 10 again.
      return inner->mapTo(client, QPoint(0, 0)) + scroll;
    }
    // With no content to map, the corner inside the area's frame stands in for it.
    const QPoint local = area->contentsRect().topLeft();
    return client && client->isAncestorOf(w) ? w->mapTo(client, local) : local;
  }
  return client && client->isAncestorOf(w) ? w->mapTo(client, QPoint(0, 0)) : QPoint(0, 0);
}
}  // namespace

// Stays the same while a scroll area is scrolled, since InnerOrigin adds the scroll back.
// GadgetInnerWindowY works the same way.
int GadgetAccess::GadgetInnerWindowX(ControlNumber n) {
  const Gadget* g = s_.FindGadget(n);
  if (!g) return 0;
  return InnerOrigin(g->widget, g->kind == GadgetKind::kScrollArea, s_.ClientWidget(g->window)).x();
}

int GadgetAccess::GadgetInnerWindowY(ControlNumber n) {
  const Gadget* g = s_.FindGadget(n);
  if (!g) return 0;
  return InnerOrigin(g->widget, g->kind == GadgetKind::kScrollArea, s_.ClientWidget(g->window)).y();
}

double GadgetAccess::GadgetPixelRatio(ControlNumber n) {
  const Gadget* g = s_.FindGadget(n);
  return g && g->widget ? g->widget->devicePixelRatioF() : 1.0;
}

}  // namespace colvaro::qt
