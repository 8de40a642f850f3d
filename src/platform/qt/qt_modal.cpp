// The modal boxes: message, yes/no, the numeric input box, the colour chooser
// and the file choosers. Each runs Qt's own modal loop; afterwards the window
// that was active gets the activation back (nobody else would give it back
// without a window manager).
#include "platform/qt/qt_modal.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>

#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_widgets.h"
#include "platform/qt/qt_windows.h"

namespace colvaro::qt {

namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kError:
      return QMessageBox::Critical;
    case MessageIcon::kInfo:
      return QMessageBox::Information;
    case MessageIcon::kWarning:
      return QMessageBox::Warning;
    case MessageIcon::kQuestion:
      return QMessageBox::Question;
    case MessageIcon::kNone:
      break;
  }
  return QMessageBox::NoIcon;
}

ModalAnswer RunMessage(const ModalRequest& r, QWidget* parent) {
  const bool yesNo = r.kind == ModalRequest::Kind::kYesNo;
  QMessageBox box(BoxIcon(r.icon), ToQ(r.title), MessageText(r.text),
                  yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  if (yesNo && !r.yesText.empty()) box.button(QMessageBox::Yes)->setText(ToQ(r.yesText));
  if (yesNo && !r.noText.empty()) box.button(QMessageBox::No)->setText(ToQ(r.noText));
  if (!yesNo && !r.texts.ok.empty()) box.button(QMessageBox::Ok)->setText(ToQ(r.texts.ok));
  const int result = box.exec();
  ModalAnswer a;
  a.accepted = yesNo ? result == QMessageBox::Yes : true;
  return a;
}

// The input box's field: whenever the focus comes from elsewhere than a click
// (the box opening), the caret goes to the end and nothing is selected, so
// that typing adds to the default text.
class CaretAtEndField : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason) {
      deselect();
      setCursorPosition(static_cast<int>(text().size()));
    }
  }
};

// Title, the prompt on one line, the field with the caret at the end of its
// text, OK and Cancel buttons. Enter confirms; Cancel, Esc and the close box
// cancel (the value asked for stays as it was).
ModalAnswer RunInput(const ModalRequest& r, QWidget* parent) {
  QDialog box(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  box.setObjectName(QStringLiteral("colvaroInputBox"));
  box.setWindowTitle(ToQ(r.title));
  auto* layout = new QVBoxLayout(&box);
  auto* prompt = new QLabel(MessageText(r.text), &box);
  prompt->setTextFormat(Qt::PlainText);
  layout->addWidget(prompt);
  auto* field = new CaretAtEndField(ToQ(r.defaultText), &box);
  field->setCursorPosition(static_cast<int>(field->text().size()));
  field->setMinimumWidth(240);
  layout->addWidget(field);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  auto* ok = new QPushButton(r.texts.ok.empty() ? QStringLiteral("OK") : ToQ(r.texts.ok), &box);
  ok->setDefault(true);
  row->addWidget(ok);
  auto* cancel = new QPushButton(r.texts.cancel.empty() ? QStringLiteral("Cancel") : ToQ(r.texts.cancel), &box);
  cancel->setAutoDefault(false);
  row->addWidget(cancel);
  layout->addLayout(row);
  QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &box, &QDialog::reject);
  field->setFocus();
  ModalAnswer a;
  if (box.exec() == QDialog::Accepted) {
    a.accepted = true;
    a.text = FromQ(field->text());
  }
  return a;
}

// While it lives, the toolkit's own words in the dialogs made meanwhile (the
// colour chooser's labels, the file chooser's columns and menus) are those of
// `language`, from Qt's translations where they are installed.
class ToolkitWords {
 public:
  explicit ToolkitWords(const std::string& language) {
    if (!language.empty() &&
        translator_.load("qtbase_" + ToQ(language), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      installed_ = QCoreApplication::installTranslator(&translator_);
    }
  }
  ~ToolkitWords() {
    if (installed_) QCoreApplication::removeTranslator(&translator_);
  }
  ToolkitWords(const ToolkitWords&) = delete;
  ToolkitWords& operator=(const ToolkitWords&) = delete;

 private:
  QTranslator translator_;
  bool installed_ = false;
};

// Colours: red in the low byte; a start colour of -1 shows black.
ModalAnswer RunColor(const ModalRequest& r, QWidget* parent) {
  const ToolkitWords words(r.texts.language);
  const std::int64_t c = r.color;
  const QColor start =
      c < 0 ? QColor(0, 0, 0)
            : QColor(static_cast<int>(c & 255), static_cast<int>((c >> 8) & 255), static_cast<int>((c >> 16) & 255));
  QColorDialog box(start, parent);
  box.setOption(QColorDialog::DontUseNativeDialog);
  if (auto* buttons = box.findChild<QDialogButtonBox*>()) {
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok); ok && !r.texts.ok.empty())
      ok->setText(ToQ(r.texts.ok));
    if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel); cancel && !r.texts.cancel.empty()) {
      cancel->setText(ToQ(r.texts.cancel));
    }
  }
  ModalAnswer a;
  if (box.exec() == QDialog::Accepted) {
    const QColor chosen = box.selectedColor();
    a.accepted = true;
    a.color = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
  }
  return a;
}

// The chooser starts in the folder asked for (the working folder when none is,
// or when it is gone) and leaves the working folder as it is; it adds no
// extension and does not ask before a file is replaced (the program asks, in
// its own words). Its buttons and labels speak the interface's language.
ModalAnswer RunFile(const ModalRequest& r, QWidget* parent) {
  const ToolkitWords words(r.texts.language);
  const bool save = r.kind == ModalRequest::Kind::kSaveFile;
  const QString asked = ToQ(r.folder);
  QFileDialog box(parent, ToQ(r.title),
                  !asked.isEmpty() && QFileInfo(asked).isDir() ? QDir(asked).absolutePath() : QDir::currentPath());
  box.setOption(QFileDialog::DontUseNativeDialog);
  box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  box.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (save) box.setOption(QFileDialog::DontConfirmOverwrite);
  const std::pair<QFileDialog::DialogLabel, const std::string*> labels[] = {
      {QFileDialog::LookIn, &r.texts.lookIn},
      {QFileDialog::FileName, &r.texts.fileName},
      {QFileDialog::FileType, &r.texts.fileType},
      {QFileDialog::Accept, save ? &r.texts.save : &r.texts.open},
      {QFileDialog::Reject, &r.texts.cancel}};
  for (const auto& [label, text] : labels) {
    if (!text->empty()) box.setLabelText(label, ToQ(*text));
  }
  // "*.png" also shows "PICTURE.PNG": the filters match without regard to case.
  box.setFilter(box.filter() & ~QDir::CaseSensitive);
  const QStringList filters = NameFilters(r.filter);
  if (!filters.isEmpty()) {
    box.setNameFilters(filters);
    if (r.filterIndex >= 0 && r.filterIndex < filters.size()) box.selectNameFilter(filters[r.filterIndex]);
  }
  if (!r.text.empty() && IsPlainFileName(r.text)) box.selectFile(ToQ(r.text));
  ModalAnswer a;
  if (box.exec() == QDialog::Accepted && !box.selectedFiles().isEmpty()) {
    a.accepted = true;
    a.text = FromQ(QDir::toNativeSeparators(QFileInfo(box.selectedFiles().front()).absoluteFilePath()));
  }
  return a;
}

}  // namespace

QWidget* Modal::ModalParent() {
  if (QWidget* active = s_.WindowWidget(windows_.ActiveWindow())) return active;
  return s_.WindowWidget(s_.MainWindowNumber());
}

ModalAnswer Modal::RunModal(const ModalRequest& request) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return {};
  const WindowNumber before = windows_.ActiveWindow();
  QWidget* parent = ModalParent();
  ++s_.modalDepth;
  ModalAnswer a;
  switch (request.kind) {
    case ModalRequest::Kind::kMessage:
    case ModalRequest::Kind::kYesNo:
      a = RunMessage(request, parent);
      break;
    case ModalRequest::Kind::kInput:
      a = RunInput(request, parent);
      break;
    case ModalRequest::Kind::kColor:
      a = RunColor(request, parent);
      break;
    case ModalRequest::Kind::kOpenFile:
    case ModalRequest::Kind::kSaveFile:
      a = RunFile(request, parent);
      break;
  }
  --s_.modalDepth;
  // Where the pointer was over the box says nothing of where it is over the
  // program's windows now: the next event takes the live position (or none).
  s_.pointer.known = false;
  windows_.Reactivate(before >= 0 ? before : s_.MainWindowNumber());
  return a;
}

}  // namespace colvaro::qt
