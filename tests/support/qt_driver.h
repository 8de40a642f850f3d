// Driving the real Qt toolkit from tests: input injected at the window level
// (as the window system delivers it, so that the toolkit's translation, modal
// blocking and the shortcut map all take part), gadgets addressed by number,
// and answering the real modal boxes.
//
// Header only: every Qt test program can include it without a build change.
//
//   class MyTest : public colvaro::testing::QtToolkitTest {};  // a fresh Qt toolkit as Tk()
//   TEST_F(MyTest, ...) {
//     Tk().OpenWindow(0, 0, 0, 640, 480, "Main", kWindowTitleBar | kWindowSystemMenu);
//     ...build gadgets...
//     ActivateAndWait(0);           // window shortcuts need the active window
//     CanvasPress(0, 10, 20);       // canvas pixels
//     KeyClick(0, Qt::Key_D);       // through the shortcut map
//     auto events = TakeEvents();   // everything queued, in order
//     ModalAnswerer ok([](QWidget* box) { PressButton(box, "OK"); });
//     Tk().MessageRequester("Title", "Text");  // answered by `ok`
//   }
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_toolkit.h"
#include "platform/toolkit.h"

namespace colvaro::testing {

// The installed toolkit when it is the Qt one (nullptr otherwise).
inline qt::QtToolkit* QtTk() { return dynamic_cast<qt::QtToolkit*>(&Tk()); }

// Lets Qt deliver what is pending (paints, layouts, activation news), without
// taking anything from the toolkit's queue.
inline void Settle(int rounds = 3) {
  for (int i = 0; i < rounds; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Every event the toolkit has queued, in order.
inline std::vector<Event> TakeEvents() {
  std::vector<Event> out;
  for (Event e = Tk().PollEvent(); e.kind != EventKind::kNone; e = Tk().PollEvent()) out.push_back(e);
  return out;
}

// --- Input at the window level ------------------------------------------------
inline QWindow* HandleOf(QWidget* w) {
  QWidget* top = w->window();
  top->winId();  // makes sure the window handle exists
  return top->windowHandle();
}
inline QPoint InWindow(QWidget* w, QPoint local) { return w->mapTo(w->window(), local); }

inline void MouseMove(QWidget* w, QPoint local) { QTest::mouseMove(HandleOf(w), InWindow(w, local)); }
inline void MousePress(QWidget* w, QPoint local, Qt::MouseButton b = Qt::LeftButton,
                       Qt::KeyboardModifiers m = Qt::NoModifier) {
  QTest::mousePress(HandleOf(w), b, m, InWindow(w, local));
}
inline void MouseRelease(QWidget* w, QPoint local, Qt::MouseButton b = Qt::LeftButton,
                         Qt::KeyboardModifiers m = Qt::NoModifier) {
  QTest::mouseRelease(HandleOf(w), b, m, InWindow(w, local));
}
inline void MouseClick(QWidget* w, QPoint local, Qt::MouseButton b = Qt::LeftButton,
                       Qt::KeyboardModifiers m = Qt::NoModifier) {
  MousePress(w, local, b, m);
  MouseRelease(w, local, b, m);
}

inline QWidget* GadgetWidget(ControlNumber n) {
  qt::QtToolkit* tk = QtTk();
  return tk ? tk->GadgetWidget(n) : nullptr;
}

// A click at the gadget's centre (or at a position inside it). Check boxes and
// option buttons answer only on their mark and text: they are clicked near the left.
inline void ClickGadget(ControlNumber n, Qt::MouseButton b = Qt::LeftButton) {
  QWidget* w = GadgetWidget(n);
  ASSERT_NE(w, nullptr) << "no gadget " << n;
  const bool marked = w->inherits("QCheckBox") || w->inherits("QRadioButton");
  MouseClick(w, marked ? QPoint(std::min(8, w->width() / 2), w->height() / 2) : w->rect().center(), b);
}
inline void ClickGadgetAt(ControlNumber n, int x, int y, Qt::MouseButton b = Qt::LeftButton) {
  QWidget* w = GadgetWidget(n);
  ASSERT_NE(w, nullptr) << "no gadget " << n;
  MouseClick(w, QPoint(x, y), b);
}

// The canvas, in canvas pixels.
inline void CanvasMove(ControlNumber canvas, int x, int y) {
  QWidget* w = GadgetWidget(canvas);
  ASSERT_NE(w, nullptr) << "no canvas " << canvas;
  MouseMove(w, QPoint(x, y));
}
inline void CanvasPress(ControlNumber canvas, int x, int y, Qt::MouseButton b = Qt::LeftButton,
                        Qt::KeyboardModifiers m = Qt::NoModifier) {
  QWidget* w = GadgetWidget(canvas);
  ASSERT_NE(w, nullptr) << "no canvas " << canvas;
  MousePress(w, QPoint(x, y), b, m);
}
inline void CanvasRelease(ControlNumber canvas, int x, int y, Qt::MouseButton b = Qt::LeftButton,
                          Qt::KeyboardModifiers m = Qt::NoModifier) {
  QWidget* w = GadgetWidget(canvas);
  ASSERT_NE(w, nullptr) << "no canvas " << canvas;
  MouseRelease(w, QPoint(x, y), b, m);
}

// Keys go to a window of the program (its focus widget receives them).
inline QWindow* WindowHandle(WindowNumber n) {
  qt::QtToolkit* tk = QtTk();
  QWidget* top = tk ? tk->WindowWidget(n) : nullptr;
  return top ? HandleOf(top) : nullptr;
}
inline void KeyPress(WindowNumber n, Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) {
  QTest::keyPress(WindowHandle(n), key, m);
}
inline void KeyRelease(WindowNumber n, Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) {
  QTest::keyRelease(WindowHandle(n), key, m);
}
inline void KeyClick(WindowNumber n, Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) {
  QTest::keyClick(WindowHandle(n), key, m);
}

// Makes the window the active one and waits (briefly) until Qt agrees.
inline bool ActivateAndWait(WindowNumber n) {
  qt::QtToolkit* tk = QtTk();
  QWidget* top = tk ? tk->WindowWidget(n) : nullptr;
  if (!top) return false;
  Tk().SetActiveWindow(n);
  return QTest::qWaitForWindowActive(top, 2000);
}

// A menu bar entry chosen (the first one carrying the command).
inline void ChooseMenu(MenuItemNumber command) {
  qt::QtToolkit* tk = QtTk();
  ASSERT_NE(tk, nullptr);
  const std::vector<QAction*> actions = tk->MenuActions(command);
  ASSERT_FALSE(actions.empty()) << "no menu entry " << command;
  actions.front()->trigger();
}

// A toolbar button clicked with the mouse.
inline void ClickToolBar(MenuItemNumber command) {
  qt::QtToolkit* tk = QtTk();
  ASSERT_NE(tk, nullptr);
  QAction* action = tk->ToolBarAction(command);
  ASSERT_NE(action, nullptr) << "no toolbar button " << command;
  QWidget* button = nullptr;
  for (QObject* o : action->associatedObjects()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w && !qobject_cast<QMenu*>(w) && !qobject_cast<QToolBar*>(w)) button = w;
  }
  ASSERT_NE(button, nullptr);
  MouseClick(button, button->rect().center());
}

// --- Modal boxes ----------------------------------------------------------------
// Answers the next modal box: polls until QApplication::activeModalWidget()
// shows one, then runs `answer` on it. A box still open after `timeoutMs` is
// rejected and the answerer reports TimedOut, so a broken test fails instead
// of hanging. Create it before the call that opens the box.
class ModalAnswerer {
 public:
  using Answer = std::function<void(QWidget* box)>;
  explicit ModalAnswerer(Answer answer, int timeoutMs = 5000) : answer_(std::move(answer)) {
    poll_ = std::make_unique<QTimer>();
    poll_->setInterval(10);
    QObject::connect(poll_.get(), &QTimer::timeout, [this] { Poll(); });
    poll_->start();
    watchdog_ = std::make_unique<QTimer>();
    watchdog_->setSingleShot(true);
    QObject::connect(watchdog_.get(), &QTimer::timeout, [this] { GiveUp(); });
    watchdog_->start(timeoutMs);
  }
  ~ModalAnswerer() {
    poll_->stop();
    watchdog_->stop();
  }
  ModalAnswerer(const ModalAnswerer&) = delete;
  ModalAnswerer& operator=(const ModalAnswerer&) = delete;

  bool Answered() const { return answered_; }
  bool TimedOut() const { return timedOut_; }
  QString Title() const { return title_; }
  QString ClassName() const { return className_; }

 private:
  void Poll() {
    if (answered_) return;
    QWidget* box = QApplication::activeModalWidget();
    if (!box || !box->isVisible()) return;
    answered_ = true;
    poll_->stop();
    title_ = box->windowTitle();
    className_ = QString::fromLatin1(box->metaObject()->className());
    answer_(box);
  }
  void GiveUp() {
    poll_->stop();
    for (QWidget* box = QApplication::activeModalWidget(); box; box = QApplication::activeModalWidget()) {
      timedOut_ = true;
      if (auto* dialog = qobject_cast<QDialog*>(box)) {
        dialog->reject();
      } else {
        box->close();
      }
      QCoreApplication::processEvents();
      if (QApplication::activeModalWidget() == box) break;
    }
  }

  Answer answer_;
  std::unique_ptr<QTimer> poll_;
  std::unique_ptr<QTimer> watchdog_;
  bool answered_ = false;
  bool timedOut_ = false;
  QString title_;
  QString className_;
};

// Chooses an entry of the next pop-up menu shown (DisplayPopupMenu blocks until
// the menu closes): polls for QApplication::activePopupWidget(), triggers the
// entry whose text is `entry` (an empty text closes the menu without a choice).
// A menu still open after `timeoutMs` is closed.
class PopupChooser {
 public:
  explicit PopupChooser(QString entry, int timeoutMs = 5000) : entry_(std::move(entry)) {
    poll_ = std::make_unique<QTimer>();
    poll_->setInterval(10);
    QObject::connect(poll_.get(), &QTimer::timeout, [this] { Poll(); });
    poll_->start();
    watchdog_ = std::make_unique<QTimer>();
    watchdog_->setSingleShot(true);
    QObject::connect(watchdog_.get(), &QTimer::timeout, [this] {
      poll_->stop();
      if (QWidget* popup = QApplication::activePopupWidget()) {
        timedOut_ = true;
        popup->close();
      }
    });
    watchdog_->start(timeoutMs);
  }
  ~PopupChooser() {
    poll_->stop();
    watchdog_->stop();
  }
  PopupChooser(const PopupChooser&) = delete;
  PopupChooser& operator=(const PopupChooser&) = delete;

  bool Chosen() const { return chosen_; }
  bool TimedOut() const { return timedOut_; }
  QStringList Entries() const { return entries_; }  // the menu's texts, separators as ""

 private:
  void Poll() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) return;
    poll_->stop();
    QAction* choice = nullptr;
    for (QAction* a : menu->actions()) {
      entries_ << (a->isSeparator() ? QString() : a->text());
      if (!a->isSeparator() && !entry_.isEmpty() && a->text() == entry_) choice = a;
    }
    menu->close();
    if (choice) {
      chosen_ = true;
      choice->trigger();
    }
  }

  QString entry_;
  std::unique_ptr<QTimer> poll_;
  std::unique_ptr<QTimer> watchdog_;
  bool chosen_ = false;
  bool timedOut_ = false;
  QStringList entries_;
};

// Clicks the box's button whose text (without mnemonic marks) is `text`.
inline bool PressButton(QWidget* box, const QString& text) {
  for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
    if (b->isVisible() && b->text().remove(QLatin1Char('&')) == text) {
      MouseClick(b, b->rect().center());
      return true;
    }
  }
  return false;
}

// Sets the text of the box's first one-line field in one go (typing character
// by character trips over completers offscreen).
inline QLineEdit* FirstField(QWidget* box) {
  const auto fields = box->findChildren<QLineEdit*>();
  return fields.isEmpty() ? nullptr : fields.front();
}

inline void PressKeyIn(QWidget* box, Qt::Key key) { QTest::keyClick(HandleOf(box), key); }

// --- A fixture with a fresh Qt toolkit installed ---------------------------------
class QtToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto toolkit = std::make_unique<qt::QtToolkit>();
    tk = toolkit.get();
    InstallToolkit(std::move(toolkit));
  }
  void TearDown() override {
    InstallToolkit(nullptr);
    tk = nullptr;
    Settle(1);
  }
  qt::QtToolkit* tk = nullptr;
};

}  // namespace colvaro::testing
