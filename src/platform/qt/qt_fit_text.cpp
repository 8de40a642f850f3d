#include "platform/qt/qt_fit_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRectF>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>
#include <algorithm>
#include <vector>

#include "platform/qt/qt_convert.h"

namespace colvaro::qt {

namespace {

QString TextOf(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return ShownCaption(button->text());
  return {};
}

// The widest line of the text in the font.
double WidthIn(const QString& text, const QFont& font) {
  const QFontMetricsF metrics(font);
  double widest = 0.0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

// Where the text goes, in the widget's own coordinates, and whether it starts
// at the left of that area.
QRectF TextArea(const QWidget* w, bool& leftAligned) {
  leftAligned = true;
  if (const auto* label = qobject_cast<const QLabel*>(w)) {
    QRectF area = QRectF(label->contentsRect()).adjusted(label->margin(), 0, -label->margin(), 0);
    // A framed label indents its text by half an 'x' (Qt's default indent).
    if (label->indent() < 0 && label->frameWidth() > 0) {
      area.adjust(QFontMetricsF(label->font()).horizontalAdvance(QLatin1Char('x')) / 2.0, 0, 0, 0);
    }
    leftAligned = (label->alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute) == Qt::AlignLeft;
    return area;
  }
  const auto* button = qobject_cast<const QAbstractButton*>(w);
  if (button == nullptr) return {};
  const bool radio = qobject_cast<const QRadioButton*>(w) != nullptr;
  if (!radio && qobject_cast<const QCheckBox*>(w) == nullptr) return {};
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  return button->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option,
                                         button);
}

// A control placed over the right part of a left-aligned text (a text field
// that starts inside its label) hides that part as surely as the edge would:
// the room ends where the first such control begins. Only controls stacked
// above count (created later; a frame lies below the controls it surrounds).
double RoomOf(const QWidget* w) {
  bool leftAligned = true;
  QRectF area = TextArea(w, leftAligned);
  if (area.isEmpty()) return 0.0;
  const QWidget* parent = w->parentWidget();
  if (leftAligned && parent != nullptr) {
    const QObjectList& siblings = parent->children();
    const QRectF placed = area.translated(w->pos());
    for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i > 0 && i < siblings.size(); ++i) {
      const auto* other = qobject_cast<const QWidget*>(siblings[i]);
      if (other == nullptr || other->isHidden() || other->isWindow() || qobject_cast<const QGroupBox*>(other)) continue;
      const QRect g = other->geometry();
      if (g.top() >= placed.bottom() || g.bottom() < placed.top()) continue;
      if (g.left() > placed.left() && g.left() < placed.right()) area.setRight(g.left() - w->x());
    }
  }
  return area.width();
}

bool Fittable(const QWidget* w) {
  return qobject_cast<const QLabel*>(w) != nullptr || qobject_cast<const QCheckBox*>(w) != nullptr ||
         qobject_cast<const QRadioButton*>(w) != nullptr;
}

constexpr const char* kStepProperty = "colvaroFitStep";
constexpr int kCondensed = 87;  // the width of the condensed faces of the usual sans fonts

double PointsOf(const QFont& font) {
  return font.pointSizeF() > 0.0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
}

// The sizes a text goes through, widest first: step 0 is the default font, then
// the condensed face at the default size and at every half point below it.
int StepCount(const QWidget* w) {
  const double base = PointsOf(QApplication::font(w));
  return 2 + std::max(0, static_cast<int>((base - kSmallestFitPoints) / 0.5));
}

QFont FontAt(const QWidget* w, int step) {
  QFont font = QApplication::font(w);
  if (step <= 0) return font;
  font.setStretch(kCondensed);
  font.setPointSizeF(std::max(kSmallestFitPoints, PointsOf(font) - 0.5 * (step - 1)));
  return font;
}

int StepOf(const QWidget* w) {
  const QVariant v = w->property(kStepProperty);
  return v.isValid() ? v.toInt() : 0;
}

// The first step, from the widget's present one on, at which its text fits (the
// last step when none does).
int FittedStep(const QWidget* w) {
  const QString text = TextOf(w);
  const double room = RoomOf(w);
  int step = StepOf(w);
  const auto* label = qobject_cast<const QLabel*>(w);
  if (text.isEmpty() || room <= 0.0 || (label && label->wordWrap()) || WidthIn(text, w->font()) <= room) return step;
  const int last = StepCount(w) - 1;
  while (step < last && WidthIn(text, FontAt(w, step)) > room) ++step;
  return step;
}

// Gadgets of one kind placed one above the other at the same x and width (the
// labels before a column of sliders or fields) share the smallest size any of
// them needs, so that the column reads evenly.
std::vector<QWidget*> ColumnOf(QWidget* w) {
  std::vector<QWidget*> column{w};
  QWidget* parent = w->parentWidget();
  if (parent == nullptr) return column;
  for (QObject* o : parent->children()) {
    auto* other = qobject_cast<QWidget*>(o);
    if (other == nullptr || other == w || other->metaObject() != w->metaObject() || other->x() != w->x() ||
        other->width() != w->width() || TextOf(other).isEmpty()) {
      continue;
    }
    column.push_back(other);
  }
  return column;
}

// A top-aligned text set smaller keeps the middle of its line where the
// default size would have it.
void KeepLineMiddle(QWidget* w) {
  const auto* label = qobject_cast<QLabel*>(w);
  if (label == nullptr || (label->alignment() & Qt::AlignVertical_Mask) != Qt::AlignTop) return;
  const int lift = (QFontMetrics(QApplication::font(w)).height() - QFontMetrics(w->font()).height()) / 2;
  const QMargins m = w->contentsMargins();
  w->setContentsMargins(m.left(), std::max(0, lift), m.right(), m.bottom());
}

}  // namespace

void FitTextToWidth(QWidget* widget) {
  if (widget == nullptr || !Fittable(widget)) return;
  const std::vector<QWidget*> column = ColumnOf(widget);
  int step = 0;
  for (QWidget* w : column) step = std::max(step, FittedStep(w));
  for (QWidget* w : column) {
    if (StepOf(w) >= step) continue;
    w->setProperty(kStepProperty, step);
    w->setFont(FontAt(w, step));
    KeepLineMiddle(w);
  }
}

double TextWidthOf(const QWidget* widget) { return widget ? WidthIn(TextOf(widget), widget->font()) : 0.0; }
double TextRoomOf(const QWidget* widget) { return widget ? RoomOf(widget) : 0.0; }

void FitTextsCoveredBy(QWidget* widget) {
  QWidget* parent = widget ? widget->parentWidget() : nullptr;
  if (parent == nullptr) return;
  const QRect g = widget->geometry();
  for (QObject* o : parent->children()) {
    if (o == widget) break;  // only those below it
    auto* other = qobject_cast<QWidget*>(o);
    if (other == nullptr || !other->geometry().intersects(g) || g.left() <= other->x()) continue;
    FitTextToWidth(other);
  }
}

namespace {

// Fits the headers again when the panel's parent or the panel is resized.
class TabFitter : public QObject {
 public:
  explicit TabFitter(QTabWidget* tabs) : QObject(tabs), tabs_(tabs) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) FitTabsToView(tabs_);
    return QObject::eventFilter(watched, event);
  }

 private:
  QTabWidget* tabs_;
};

}  // namespace

int TabsWidthOf(const QTabWidget* tabs) { return tabs ? tabs->tabBar()->sizeHint().width() : 0; }

int TabsRoomOf(const QTabWidget* tabs) {
  if (tabs == nullptr) return 0;
  const QWidget* parent = tabs->parentWidget();
  const int shown = parent ? parent->width() - tabs->x() : tabs->width();
  return std::min(tabs->width(), shown);
}

void FitTabsToView(QTabWidget* tabs) {
  if (tabs == nullptr || tabs->count() == 0) return;
  QTabBar* bar = tabs->tabBar();
  const int room = TabsRoomOf(tabs);
  if (room <= 0) return;  // not placed yet
  const int last = StepCount(bar) - 1;
  int step = 0;
  for (; step < last; ++step) {
    bar->setFont(FontAt(bar, step));
    if (bar->sizeHint().width() <= room) break;
  }
  bar->setFont(FontAt(bar, step));
}

void KeepTabsInView(QTabWidget* tabs) {
  if (tabs == nullptr) return;
  auto* fitter = new TabFitter(tabs);
  tabs->installEventFilter(fitter);
  if (QWidget* parent = tabs->parentWidget()) parent->installEventFilter(fitter);
  FitTabsToView(tabs);
}

}  // namespace colvaro::qt
