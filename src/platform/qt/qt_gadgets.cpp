// Creating gadgets: each is placed at its fixed position in the current gadget
// list and reports its events through the queue.
#include "platform/qt/qt_gadgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <algorithm>

#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_events.h"
#include "platform/qt/qt_fit_text.h"
#include "platform/qt/qt_widgets.h"

namespace colvaro::qt {

namespace {

// The flags are tested in the order sunken, raised, flat, so the first one found wins when several
// are set. Without any of them the frame is removed explicitly, because a QScrollArea has one by
// default.
void ApplyBorder(QFrame* frame, unsigned flags) {
  if (flags & kBorderSunken) {
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  } else if (flags & kBorderRaised) {
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  } else if (flags & kBorderFlat) {
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
  } else {
    frame->setFrameStyle(QFrame::NoFrame);
  }
}

// Centre wins over right when both flags are given, and a text without the vertical flag sits at
// the top. Top-aligned labels are the ones KeepLineMiddle shifts when their font shrinks.
Qt::Alignment TextAlignment(unsigned flags) {
  Qt::Alignment a = (flags & kTextCenter) ? Qt::AlignHCenter : (flags & kTextRight) ? Qt::AlignRight : Qt::AlignLeft;
  a |= (flags & kTextVCenter) ? Qt::AlignVCenter : Qt::AlignTop;
  return a;
}

}  // namespace

// The signal handlers keep a number and a widget pointer, but the number may since have been freed
// or given to a new gadget. Only the two together identify the sender; the pointer is compared and
// not followed, so it may be stale.
bool Gadgets::Alive(ControlNumber n, const QWidget* w) const {
  const Gadget* g = s_.FindGadget(n);
  return g && g->widget == w;
}

// Finds the widget new gadgets go into: the innermost open list, else the client area of the list
// window. Levels whose gadget is gone are dropped from the top first; a stale one further down
// stays until it comes to the top.
QWidget* Gadgets::CurrentParent() {
  while (!s_.lists.empty() && !s_.FindGadget(s_.lists.back().gadget)) s_.lists.pop_back();
  if (!s_.lists.empty()) {
    const ListLevel& level = s_.lists.back();
    const Gadget* g = s_.FindGadget(level.gadget);
    switch (g->kind) {
      case GadgetKind::kScrollArea:
        // The parent is the inner widget, not the area itself, so positions count from the corner
        // of the content and the gadgets scroll with it.
        return static_cast<QScrollArea*>(g->widget.data())->widget();
      case GadgetKind::kPanel: {
        auto* tabs = static_cast<QTabWidget*>(g->widget.data());
        // A tab outside the range means the last one: with three tabs, both -1 and 5 give index 2.
        // A panel without tabs gives -1, for which Qt returns no page, and the panel itself
        // becomes the parent.
        const int tab = level.tab >= 0 && level.tab < tabs->count() ? level.tab : tabs->count() - 1;
        if (QWidget* page = tabs->widget(tab)) return page;
        return tabs;
      }
      default:
        return g->widget;
    }
  }
  // With no list open, the gadgets go to the list window. If that window no longer exists, the
  // main window takes its place and is remembered; if there is none either, the result is null and
  // the creating methods return false.
  Window* w = s_.FindWindow(s_.listWindow);
  if (!w) {
    s_.listWindow = s_.MainWindowNumber();
    w = s_.FindWindow(s_.listWindow);
  }
  return w ? w->client : nullptr;
}

// The record is stored last, after the old one was erased by FreeGadget. Signals a widget sends
// while it is being set up therefore fail the Alive test and put nothing in the queue.
void Gadgets::Place(ControlNumber n, GadgetKind kind, QWidget* w, int x, int y, int width, int height) {
  w->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
  w->show();
  // The widget must be shown before this call, because RoomOf skips hidden siblings and would not
  // see the room this one takes from a label below it.
  FitTextsCoveredBy(w);
  Gadget g;
  g.kind = kind;
  g.window = s_.WindowOfWidget(w);
  g.widget = w;
  s_.gadgets[n] = g;
}

// Drops events of a widget that no longer holds its number. The window is read from the record
// now, not captured at creation, so a gadget moved into a splitter reports the splitter's window.
void Gadgets::PushGadget(ControlNumber n, const QWidget* w, int type) {
  if (!Alive(n, w)) return;
  Event e;
  e.kind = EventKind::kGadget;
  e.window = s_.FindGadget(n)->window;
  e.source = n;
  e.type = type;
  events_.Push(e);
}

bool Gadgets::ContainerGadget(ControlNumber n, int x, int y, int w, int h, unsigned flags) {
  // The old gadget goes before the parent is looked up, here and in the other creating methods. If
  // its own list was still open, CurrentParent then drops that level instead of returning a widget
  // about to be deleted. The old gadget is gone even when no parent is found.
  FreeGadget(n);
  QWidget* parent = CurrentParent();
  if (!parent) return false;
  auto* frame = new QFrame(parent);
  ApplyBorder(frame, flags);
  Place(n, GadgetKind::kContainer, frame, x, y, w, h);
  // The new container becomes the current list at once, so the gadgets that follow land inside it
  // until CloseGadgetList. The tab of -1 has no meaning for a container.
  s_.lists.push_back({n, -1});
  return true;
}

bool Gadgets::PanelGadget(ControlNumber n, int x, int y, int w, int h) {
  FreeGadget(n);
  QWidget* parent = CurrentParent();
  if (!parent) return false;
  auto* tabs = new QTabWidget(parent);
  // The panel is also the context object of the connection, so the handler goes away with it. The
  // handler uses this object too, which therefore has to outlive its widgets.
  QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this, n, tabs] { PushGadget(n, tabs, kEventChange); });
  Place(n, GadgetKind::kPanel, tabs, x, y, w, h);
  KeepTabsInView(tabs);
  s_.lists.push_back({n, -1});
  return true;
}

void Gadgets::AddPanelTab(ControlNumber panel, const std::string& text) {
  const Gadget* g = s_.FindGadget(panel);
  if (!g || g->kind != GadgetKind::kPanel) return;
  auto* tabs = static_cast<QTabWidget*>(g->widget.data());
  // Qt makes the first tab added to an empty panel the current one and would signal a change the
  // user did not make.
  const QSignalBlocker quiet(tabs);
  tabs->addTab(new QWidget, ToQCaption(text));
  FitTabsToView(tabs);
  // Gadgets created next go to the new tab, but only if this panel is the innermost open list;
  // otherwise the current list stays as it is.
  if (!s_.lists.empty() && s_.lists.back().gadget == panel) s_.lists.back().tab = tabs->count() - 1;
}

bool Gadgets::ScrollAreaGadget(ControlNumber n, int x, int y, int w, int h, int innerW, int innerH, int step,
                               unsigned flags) {
  FreeGadget(n);
  QWidget* parent = CurrentParent();
  if (!parent) return false;
  auto* area = new QScrollArea(parent);
  ApplyBorder(area, flags);
  // The content keeps the size given here instead of following the viewport, which is what makes
  // the scroll bars appear when it is larger.
  area->setWidgetResizable(false);
  auto* inner = new QWidget;
  inner->resize(std::max(innerW, 0), std::max(innerH, 0));
  area->setWidget(inner);
  area->horizontalScrollBar()->setSingleStep(std::max(step, 1));
  area->verticalScrollBar()->setSingleStep(std::max(step, 1));
  // Only the user's scrolling is reported, not the program's.
  for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
    // Qt sends this signal before the bar takes its new value. The event is only queued here, so
    // the program handles it after the value has changed.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, area,
                     [this, n, area] { PushGadget(n, area, kEventChange); });
  }
  if (flags & kScrollCanvas) {
    // Content smaller than the viewport is centred in it.
    area->setAlignment(Qt::AlignCenter);
    auto* wheel = new CanvasWheelFilter(area);
    wheel->onZoomWheel = [this, n, area](int delta, QPoint at) {
      if (!Alive(n, area)) return;
      Event e;
      e.kind = EventKind::kGadget;
      e.window = s_.FindGadget(n)->window;
      e.source = n;
      e.type = kEventCanvasZoomWheel;
      // The wheel delta travels in the key field and the position in the canvas fields, since the
      // event is built here rather than by PushGadget, which fills in only the type.
      e.key = delta;
      e.canvasX = at.x();
      e.canvasY = at.y();
      events_.Push(e);
    };
    area->viewport()->installEventFilter(wheel);
  }
  Place(n, GadgetKind::kScrollArea, area, x, y, w, h);
  s_.lists.push_back({n, -1});
  return true;
}

bool Gadgets::SplitterGadget(ControlNumber n, int x, int y, int w, int h, ControlNumber first, ControlNumber second,
                             unsigned flags) {
  const Gadget* a = s_.FindGadget(first);
  const Gadget* b = s_.FindGadget(second);
  // The two parts must be different gadgets and neither may carry the new number, since FreeGadget
  // below would delete that part before it could be moved.
  if (!a || !b || first == second || n == first || n == second) return false;
  QWidget* one = a->widget;
  QWidget* two = b->widget;
  FreeGadget(n);
  // A part that sat inside the old gadget n was forgotten along with it, so both are checked again
  // before their pointers are used.
  if (!Alive(first, one) || !Alive(second, two)) return false;
  QWidget* parent = CurrentParent();
  // The splitter must not be created inside one of its own parts: taking that part in would make
  // the widget its own ancestor.
  if (!parent || parent == one || parent == two || one->isAncestorOf(parent) || two->isAncestorOf(parent)) {
    return false;
  }
  // The flag describes the separator, Qt's orientation the row of parts: a vertical separator
  // stands between parts lying side by side, which is Qt::Horizontal.
  auto* splitter = new QSplitter((flags & kSplitterVertical) ? Qt::Horizontal : Qt::Vertical, parent);
  splitter->setChildrenCollapsible(false);
  splitter->setOpaqueResize(true);
  splitter->addWidget(one);
  splitter->addWidget(two);
  one->show();
  two->show();
  const bool firstFixed = (flags & kSplitterFirstFixed) != 0;
  // With a factor of 0 the first part keeps its size when the splitter is resized and the second
  // takes the difference. Otherwise both share it.
  splitter->setStretchFactor(0, firstFixed ? 0 : 1);
  splitter->setStretchFactor(1, 1);
  QObject::connect(splitter, &QSplitter::splitterMoved, splitter,
                   [this, n, splitter] { PushGadget(n, splitter, kEventChange); });
  Place(n, GadgetKind::kSplitter, splitter, x, y, w, h);
  // The separator starts in the middle.
  const int total = ((flags & kSplitterVertical) ? splitter->width() : splitter->height()) - splitter->handleWidth();
  // This comes after Place because the sizes need the final geometry. The second part gets the odd
  // pixel: a width of 306 with a handle of 6 gives 150 and 150, a width of 307 gives 150 and 151.
  splitter->setSizes({total / 2, total - total / 2});
  // The parts now belong to the splitter's window.
  for (ControlNumber part : {first, second}) s_.gadgets[part].window = s_.WindowOfWidget(splitter);
  return true;
}

bool Gadgets::TrackBarGadget(ControlNumber n, int x, int y, int w, int h, int minimum, int maximum) {
  FreeGadget(n);
  QWidget* parent = CurrentParent();
  if (!parent) return false;
  // The shape decides the direction: 20 by 200 is vertical, while a square one is horizontal.
  auto* slider = new QSlider(h > w ? Qt::Vertical : Qt::Horizontal, parent);
  // A maximum below the minimum is raised to it, so 10 and 5 give the range 10 to 10. Range and
  // value are set before the signal is connected, so the starting value is not reported as a
  // change.
  slider->setRange(minimum, std::max(minimum, maximum));
  slider->setValue(minimum);
  QObject::connect(slider, &QSlider::valueChanged, slider, [this, n, slider] { PushGadget(n, slider, kEventChange); });
  Place(n, GadgetKind::kTrackBar, slider, x, y, w, h);
  return true;
}

bool Gadgets::CheckBoxGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text) {
  FreeGadget(n);
  QWidget* parent = CurrentParent();
  if (!parent) return false;
  auto* box = new QCheckBox(ToQCaption(text), parent);
  // The clicked signal follows a click; unlike toggled, it stays silent when the program sets the
  // state.
  QObject::connect(box, &QCheckBox::clicked, box, [this, n, box] { PushGadget(n, box, kEventLeftClick); });
  Place(n, GadgetKind::kCheckBox, box, x, y, w, h);
  FitTextToWidth(box);
  return true;
}

bool Gadgets::OptionGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text) {
  FreeGadget(n);
  QWidget* parent = CurrentParent();
  if (!parent) return false;
  // Qt makes radio buttons with the same parent exclusive, so the container, tab or window a
  // button is created in decides its group.
  auto* option = new QRadioButton(ToQCaption(text), parent);
  QObject::connect(option, &QRadioButton::clicked, option,
                   [this, n, option] { PushGadget(n, option, kEventLeftClick); });
  Place(n, GadgetKind::kOption, option, x, y, w, h);
  FitTextToWidth(option);
  return true;
}

bool Gadgets::StringGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text, unsigned flags) {
  FreeGadget(n);
  QWidget* parent = CurrentParent();
  if (!parent) return false;
  auto* field = new StringField(ToQ(text), parent);
  if (flags & kStringNumeric) {
    // The pattern lets the user type digits or leave the field empty, but no sign or decimal
    // point. A validator limits typing only; text set by the program is not checked.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
  }
  if (flags & kTextCenter) field->setAlignment(Qt::AlignCenter);
  // Set after the centring, so right wins when both flags are given, the reverse of TextAlignment.
  if (flags & kTextRight) field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  field->onFocus = [this, n, field](bool focused) { PushGadget(n, field, focused ? kEventFocus : kEventLostFocus); };
  // The textEdited signal comes from the user's editing only, so text set by the program queues no
  // change event.
  QObject::connect(field, &QLineEdit::textEdited, field, [this, n, field] { PushGadget(n, field, kEventChange); });
  QObject::connect(field, &QLineEdit::returnPressed, field, [this, n, field] { PushGadget(n, field, kEventReturn); });
  Place(n, GadgetKind::kString, field, x, y, w, h);
  return true;
}

bool Gadgets::EditFieldGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text, int maxLength) {
  FreeGadget(n);
  QWidget* parent = CurrentParent();
  if (!parent) return false;
  auto* field = new EditField(ToQ(text), parent);
  // Qt cuts a text that is already longer than the limit, and a limit below 1 counts as 1.
  field->setMaxLength(std::max(1, maxLength));
  field->onFocus = [this, n, field](bool focused) {
    if (!focused) PushGadget(n, field, kEventLostFocus);
  };
  field->onEscape = [this, n, field] { PushGadget(n, field, kEventEscape); };
  QObject::connect(field, &QLineEdit::returnPressed, field, [this, n, field] { PushGadget(n, field, kEventReturn); });
  // The field is recorded as a string gadget, so code that goes by the kind cannot tell the two
  // apart. It reports losing the focus, Escape and Return, but not each edit.
  Place(n, GadgetKind::kString, field, x, y, w, h);
  // The field may be placed over other gadgets, so it is brought to the top. With its text
  // selected and the focus set, the first key typed replaces the old text.
  field->raise();
  field->selectAll();
  field->setFocus(Qt::OtherFocusReason);
  return true;
}

bool Gadgets::SpinGadget(ControlNumber n, int x, int y, int w, int h, int minimum, int maximum, unsigned) {
  FreeGadget(n);
  QWidget* parent = CurrentParent();
  if (!parent) return false;
  auto* spin = new QSpinBox(parent);
  // Unlike the track bar, no start value is set: Qt's 0 is moved into the range, so 5 to 10 starts
  // at 5 and -5 to 5 starts at 0. This happens before the signal is connected.
  spin->setRange(minimum, std::max(minimum, maximum));
  QObject::connect(spin, &QSpinBox::valueChanged, spin, [this, n, spin] { PushGadget(n, spin, kEventChange); });
  Place(n, GadgetKind::kSpin, spin, x, y, w, h);
  return true;
}

bool Gadgets::ComboBoxGadget(ControlNumber n, int x, int y, int w, int h) {
  FreeGadget(n);
  QWidget* parent = CurrentParent();
  if (!parent) return false;
  auto* combo = new QComboBox(parent);
  // The activated signal reports the user's choice, even of the item already shown, and not an
  // index set by the program.
  QObject::connect(combo, &QComboBox::activated, combo, [this, n, combo] { PushGadget(n, combo, kEventChange); });
  Place(n, GadgetKind::kComboBox, combo, x, y, w, h);
  return true;
}

// A new combo box shows no choice until the program or the user makes one.
void Gadgets::AddComboItem(ControlNumber n, const std::string& text) {
  const Gadget* g = s_.FindGadget(n);
  if (!g || g->kind != GadgetKind::kComboBox) return;
  auto* combo = static_cast<QComboBox*>(g->widget.data());
  const QSignalBlocker quiet(combo);
  // Qt selects the first item added to an empty combo box, changing the index from -1 to 0.
  // Putting the old index back keeps the box without a choice, and the blocked signals hide both
  // steps.
  const int current = combo->currentIndex();
  combo->addItem(ToQ(text));
  combo->setCurrentIndex(current);
}

bool Gadgets::TextGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text, unsigned flags) {
  FreeGadget(n);
  QWidget* parent = CurrentParent();
  if (!parent) return false;
  auto* label = new QLabel(ToQ(text), parent);
  // Without this, Qt would guess the format and could show a text that looks like markup as rich
  // text.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(TextAlignment(flags));
  ApplyBorder(label, flags);
  Place(n, GadgetKind::kText, label, x, y, w, h);
  // Alignment, border and geometry must be set by now, because the room for the text is computed
  // from them. Other labels in the same column may shrink along with this one.
  FitTextToWidth(label);
  return true;
}

// A frame lies under the gadgets it surrounds and lets their clicks through.
bool Gadgets::FrameGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text) {
  FreeGadget(n);
  QWidget* parent = CurrentParent();
  if (!parent) return false;
  auto* box = new QGroupBox(ToQCaption(text), parent);
  box->setAttribute(Qt::WA_TransparentForMouseEvents);
  box->setFocusPolicy(Qt::NoFocus);
  Place(n, GadgetKind::kFrame, box, x, y, w, h);
  // Place runs while the frame is still on top, but RoomOf skips group boxes, so no label beneath
  // it loses room.
  box->lower();
  return true;
}

bool Gadgets::ButtonGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text) {
  FreeGadget(n);
  QWidget* parent = CurrentParent();
  if (!parent) return false;
  auto* button = new QPushButton(ToQCaption(text), parent);
  // In a dialog, Qt would otherwise let the Return key press this button.
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, button,
                   [this, n, button] { PushGadget(n, button, kEventLeftClick); });
  Place(n, GadgetKind::kButton, button, x, y, w, h);
  return true;
}

namespace {
// An image control is at least as large as its picture (and its border).
void FitToPicture(ImageView* view) {
  const QImage& p = view->Picture();
  if (p.isNull()) return;
  // The border counts on both sides: a picture 100 wide with a frame of 1 needs 102. The view only
  // grows, so a smaller picture set later leaves its size as it was.
  const int border = 2 * view->frameWidth();
  view->resize(std::max(view->width(), p.width() + border), std::max(view->height(), p.height() + border));
}

void SetButtonPicture(QPushButton* button, const Image* image) {
  const QImage picture = image ? ToQImage(*image) : QImage();
  if (picture.isNull()) {
    button->setIcon(QIcon());
    return;
  }
  button->setIcon(QIcon(QPixmap::fromImage(picture)));
  // Qt would otherwise draw the icon at the style's small default size.
  button->setIconSize(picture.size());
}
}  // namespace

bool Gadgets::ImageGadget(ControlNumber n, int x, int y, int w, int h, const Image* image, unsigned flags) {
  FreeGadget(n);
  QWidget* parent = CurrentParent();
  if (!parent) return false;
  auto* view = new ImageView(parent);
  ApplyBorder(view, flags);
  if (image) view->SetPicture(ToQImage(*image));
  view->onClick = [this, n, view](int type) { PushGadget(n, view, type); };
  Place(n, GadgetKind::kImage, view, x, y, w, h);
  // This has to follow Place, which sets the requested size and would undo the growth.
  FitToPicture(view);
  return true;
}

bool Gadgets::ButtonImageGadget(ControlNumber n, int x, int y, int w, int h, const Image* image) {
  FreeGadget(n);
  QWidget* parent = CurrentParent();
  if (!parent) return false;
  auto* button = new QPushButton(parent);
  button->setAutoDefault(false);
  SetButtonPicture(button, image);
  QObject::connect(button, &QPushButton::clicked, button,
                   [this, n, button] { PushGadget(n, button, kEventLeftClick); });
  Place(n, GadgetKind::kButtonImage, button, x, y, w, h);
  return true;
}

void Gadgets::SetGadgetImage(ControlNumber n, const Image* image) {
  const Gadget* g = s_.FindGadget(n);
  if (!g) return;
  if (g->kind == GadgetKind::kImage) {
    auto* view = static_cast<ImageView*>(g->widget.data());
    view->SetPicture(image ? ToQImage(*image) : QImage());
    FitToPicture(view);
  } else if (g->kind == GadgetKind::kButtonImage) {
    SetButtonPicture(static_cast<QPushButton*>(g->widget.data()), image);
  }
}

bool Gadgets::CanvasGadget(ControlNumber n, int x, int y, int w, int h, Image* surface, unsigned flags) {
  FreeGadget(n);
  QWidget* parent = CurrentParent();
  if (!parent) return false;
  auto* canvas = new CanvasWidget(parent, surface, flags);
  canvas->onEvent = [this, n, canvas](int type, int cx, int cy, int key) {
    if (!Alive(n, canvas)) return;
    Event e;
    e.kind = EventKind::kGadget;
    e.window = s_.FindGadget(n)->window;
    e.source = n;
    e.type = type;
    e.key = key;
    e.canvasX = cx;
    e.canvasY = cy;
    events_.Push(e);
  };
  Place(n, GadgetKind::kCanvas, canvas, x, y, w, h);
  return true;
}

void Gadgets::CanvasChanged(ControlNumber n, const Rect& changed) {
  if (CanvasWidget* c = Canvas(n)) c->SurfaceChanged(changed);
}

void Gadgets::SetCanvasZoom(ControlNumber n, int zoomNum, int zoomDen, bool grid) {
  if (CanvasWidget* c = Canvas(n)) c->SetZoom(MakeViewScale(zoomNum, zoomDen), grid);
}

void Gadgets::SetCanvasTurn(ControlNumber n, const Affine& canvasToSurface, bool turned) {
  if (CanvasWidget* c = Canvas(n)) c->SetTurn(canvasToSurface, turned);
}

void Gadgets::SetCanvasOverlay(ControlNumber n, const CanvasOverlay& overlay) {
  if (CanvasWidget* c = Canvas(n)) c->SetOverlay(overlay);
}

void Gadgets::ResizeGadget(ControlNumber n, int x, int y, int w, int h) {
  if (const Gadget* g = s_.FindGadget(n)) g->widget->setGeometry(x, y, std::max(w, 0), std::max(h, 0));
}

// Null for an unknown number and for a gadget of another kind, which makes the canvas methods
// above do nothing in those cases.
CanvasWidget* Gadgets::Canvas(ControlNumber n) const {
  const Gadget* g = s_.FindGadget(n);
  return g && g->kind == GadgetKind::kCanvas ? static_cast<CanvasWidget*>(g->widget.data()) : nullptr;
}

// Gives the address of the widget's own image, not a copy, so it must not be kept after the canvas
// is freed.
const QImage* Gadgets::CanvasMirror(ControlNumber n) const {
  const CanvasWidget* c = Canvas(n);
  return c ? &c->Mirror() : nullptr;
}

// The tab matters only for a panel, where CurrentParent checks its range on use. An unknown number
// opens no level, so it must not be paired with a CloseGadgetList, which would close an outer
// list.
void Gadgets::OpenGadgetList(ControlNumber n, int tab) {
  const Gadget* g = s_.FindGadget(n);
  if (!g) return;
  s_.lists.push_back({n, tab});
}

void Gadgets::CloseGadgetList() {
  if (!s_.lists.empty()) s_.lists.pop_back();
}

bool Gadgets::IsGadget(ControlNumber n) { return s_.FindGadget(n) != nullptr; }

// Forgets the gadget and every gadget inside it; the widgets go at the next
// turn of the event loop (the one freed may be busy delivering an event).
void Gadgets::FreeGadget(ControlNumber n) {
  const Gadget* g = s_.FindGadget(n);
  if (!g) {
    // Creating methods come here with numbers not used before; erasing a number without an entry
    // does nothing.
    s_.gadgets.erase(n);
    return;
  }
  // The pointer is copied first, because ForgetWidgetTree erases the record g points to.
  QWidget* w = g->widget;
  ForgetWidgetTree(w);
  // Deletion waits for the deferred deletes sent in EventQueue::Pump. Hiding takes the widget off
  // the screen now and also stops RoomOf from counting it.
  w->hide();
  w->deleteLater();
}

void Gadgets::ForgetWidgetTree(QWidget* w) {
  for (auto it = s_.gadgets.begin(); it != s_.gadgets.end();) {
    QWidget* other = it->second.widget;
    // Entries whose widget no longer exists are swept out in the same pass. The iterator moves on
    // through the result of erase, as the erased one is no longer valid.
    it = !other || other == w || w->isAncestorOf(other) ? s_.gadgets.erase(it) : std::next(it);
  }
}

QWidget* Gadgets::GadgetWidget(ControlNumber n) const {
  const Gadget* g = s_.FindGadget(n);
  return g ? g->widget.data() : nullptr;
}

}  // namespace colvaro::qt
