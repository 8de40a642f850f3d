// Small widget classes behind the windows and gadgets: each forwards what the
// toolkit needs through a callback instead of signals.
#pragma once

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/toolkit.h"

class QCloseEvent;
class QMouseEvent;

namespace colvaro::qt {

// A window of the program. Its close box only reports the request: closing is
// the program's decision.
class TopWindow : public QMainWindow {
 public:
  using QMainWindow::QMainWindow;
  std::function<void()> onCloseRequest;

 protected:
  void closeEvent(QCloseEvent* event) override;
};

// The client area: everything below the menu bar. The toolbar and the status
// bar are strips inside it that follow its width.
class ClientArea : public QWidget {
 public:
  using QWidget::QWidget;
  std::function<void()> onResize;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

// Fields of fixed widths side by side; a width of -1 takes the rest.
class StatusBarWidget : public QFrame {
 public:
  explicit StatusBarWidget(QWidget* parent);
  void AddField(int width);
  void SetField(int field, const QString& text, StatusAppearance appearance);
  QString FieldText(int field) const;
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  QLabel* Field(int field) const;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Arrange();
  struct FieldData {
    int width;
    QLabel* label;
  };
  std::vector<FieldData> fields_;
};

// An image control: shows its picture unscaled at the top-left, alpha over the
// widget's background, and reports clicks.
class ImageView : public QFrame {
 public:
  explicit ImageView(QWidget* parent);
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }
  std::function<void(int type)> onClick;  // GadgetEventType

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
};

// On a scroll area's viewport: the wheel turned with Ctrl held is reported
// (the angle delta, the pointer in the viewport) and does not scroll.
class CanvasWheelFilter : public QObject {
 public:
  using QObject::QObject;
  std::function<void(int delta, QPoint at)> onZoomWheel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// A one-line text field that reports gaining and losing the focus.
class StringField : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  std::function<void(bool focused)> onFocus;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// A field edited in place: Esc is its own (it gives the edit up) before any
// shortcut of the window can take it.
class EditField : public StringField {
 public:
  using StringField::StringField;
  std::function<void()> onEscape;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace colvaro::qt
