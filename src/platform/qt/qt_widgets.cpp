/*
 * Turns Qt's virtual event handlers into calls of std::function members, so whoever owns a widget
 * sets a callback and connects no signals; an unset callback is skipped. Resize and focus events
 * reach the base class before the call is made, so the widget is up to date by then. The close
 * box, Esc in an edit field and the wheel with Ctrl are taken over instead, and Qt's own response
 * does not follow. The status bar reports nothing: it keeps a row of labels that Arrange() places
 * anew whenever a field is added or the bar changes size.
 */
#include "platform/qt/qt_widgets.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace colvaro::qt {

void TopWindow::closeEvent(QCloseEvent* event) {
  // Left accepted, the event would let Qt hide the window before the program has decided.
  // Windows::CloseWindow uses hide(), which sends no close event, so it does not come back through
  // here.
  event->ignore();
  if (onCloseRequest) onCloseRequest();
}

void ClientArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (onResize) onResize();
}

StatusBarWidget::StatusBarWidget(QWidget* parent) : QFrame(parent) { setFrameStyle(QFrame::NoFrame); }

void StatusBarWidget::AddField(int width) {
  auto* label = new QLabel(this);
  label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setContentsMargins(2, 0, 2, 0);
  // A child added to a parent that is already visible stays hidden until it is shown itself.
  label->show();
  fields_.push_back({width, label});
  Arrange();
}

QLabel* StatusBarWidget::Field(int field) const {
  if (field < 0 || field >= FieldCount()) return nullptr;
  return fields_[static_cast<std::size_t>(field)].label;
}

void StatusBarWidget::SetField(int field, const QString& text, StatusAppearance appearance) {
  QLabel* label = Field(field);
  if (!label) return;
  // Field 0 is written at every event, mostly with what it shows already.
  const QVariant shown = label->property("colvaroAppearance");
  // AddField leaves the property unset, so the first SetField of a field applies its look whatever
  // the appearance is.
  const bool sameLook = shown.isValid() && shown.toInt() == static_cast<int>(appearance);
  if (label->text() != text) label->setText(text);
  // The pointer's field changes its text at every move, never its look.
  if (sameLook) return;
  label->setProperty("colvaroAppearance", static_cast<int>(appearance));
  switch (appearance) {
    case StatusAppearance::kPlain:
      label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
      break;
    case StatusAppearance::kCenter:
      label->setAlignment(Qt::AlignCenter);
      label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
      break;
    case StatusAppearance::kRaised:
      label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      label->setFrameStyle(QFrame::Panel | QFrame::Raised);
      break;
  }
}

QString StatusBarWidget::FieldText(int field) const {
  QLabel* label = Field(field);
  return label ? label->text() : QString();
}

// One line of text in a sunken field.
QSize StatusBarWidget::sizeHint() const { return {200, fontMetrics().height() + 8}; }

void StatusBarWidget::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  Arrange();
}

void StatusBarWidget::Arrange() {
  // The field of width -1 takes what the fixed fields leave, wherever it is.
  int fixed = 0;
  for (const FieldData& f : fields_) fixed += std::max(f.width, 0);
  int x = 0;
  for (const FieldData& f : fields_) {
    // With widths 100, -1 and 60 in a bar 400 wide, fixed is 160: the middle field gets 240 and
    // the fields start at 0, 100 and 340. In a bar narrower than 160 the middle one shrinks to 0.
    const int w = f.width < 0 ? std::max(0, width() - fixed) : f.width;
    f.label->setGeometry(x, 0, w, height());
    x += w;
  }
}

ImageView::ImageView(QWidget* parent) : QFrame(parent) {}

void ImageView::SetPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void ImageView::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (picture_.isNull()) return;
  QPainter painter(this);
  // contentsRect() leaves out the frame, so a border set on the control is not painted over.
  painter.drawImage(contentsRect().topLeft(), picture_);
}

void ImageView::mousePressEvent(QMouseEvent* event) {
  if (!onClick) return;
  if (event->button() == Qt::LeftButton) onClick(kEventLeftClick);
  if (event->button() == Qt::RightButton) onClick(kEventRightClick);
}

// The second press of a double click arrives here instead of as a press.
void ImageView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!onClick) return;
  if (event->button() == Qt::LeftButton) onClick(kEventLeftDoubleClick);
  if (event->button() == Qt::RightButton) onClick(kEventRightDoubleClick);
}

namespace {
// Focus moves that the user did not make with this field (a pop-up opening,
// the window losing activation) raise no event.
bool Reported(const QFocusEvent* event) {
  return event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
}
}  // namespace

void StringField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (onFocus && Reported(event)) onFocus(true);
}

void StringField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (onFocus && Reported(event)) onFocus(false);
}

bool EditField::event(QEvent* event) {
  // Qt asks the focused widget with ShortcutOverride before it tries shortcuts. Accepting it makes
  // Esc arrive as an ordinary key press, which keyPressEvent then handles.
  if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    event->accept();
    return true;
  }
  return StringField::event(event);
}

void EditField::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    if (onEscape) onEscape();
    return;
  }
  StringField::keyPressEvent(event);
}

bool CanvasWheelFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
  const auto* wheel = static_cast<QWheelEvent*>(event);
  // Returning false lets the scroll area scroll as usual.
  if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
  // A turn reported only on the horizontal axis still counts: (0, 120) gives 120, (-120, 0) gives
  // -120.
  const int delta = wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x();
  const QPointF at = wheel->position();
  if (onZoomWheel && delta != 0) {
    // Floor and not a plain cast, which would move -0.5 to 0 instead of -1.
    onZoomWheel(delta, QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))));
  }
  // Swallowed even when the delta is 0 or nobody listens, so Ctrl with the wheel does not scroll.
  return true;
}

}  // namespace colvaro::qt
