// The modal boxes: the responder seam, and the real Qt boxes answered the way
// a user would, each under a watchdog.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <filesystem>
#include <fstream>

#include "support/qt_driver.h"

namespace colvaro::testing {
namespace {

// Opens one active main window for the boxes to stand in front of. The requesters block until
// their box closes, so the tests create a ModalAnswerer first; its callback then runs while the
// requester is still waiting and hands its findings back through captured locals.
class QtModalTest : public QtToolkitTest {
 protected:
  void SetUp() override {
    QtToolkitTest::SetUp();
    ASSERT_TRUE(Tk().OpenWindow(0, 0, 0, 600, 400, "Main", kWindowTitleBar | kWindowSystemMenu));
    // Key D gives menu command 100 on window 0. The tests use it to see whether a key reaches the
    // main window.
    Tk().AddKeyboardShortcut(0, "D", 100);
    ASSERT_TRUE(ActivateAndWait(0));
    // Drops the events that opening and activating the window left, so a test sees only those it
    // causes itself.
    TakeEvents();
  }
};

TEST_F(QtModalTest, AResponderAnswersWithoutADialog) {
  std::vector<ModalRequest> asked;
  // The responder gets each request in place of a box and its answer is returned at once. It holds
  // a reference to the local list, so it has to be removed before the test ends.
  Tk().SetModalResponder([&asked](const ModalRequest& r) {
    asked.push_back(r);
    ModalAnswer a;
    a.accepted = true;
    a.text = "42";
    a.color = RGB(1, 2, 3);
    return a;
  });
  EXPECT_EQ(Tk().InputRequester("Size", "Size of the brush", "20").text, "42");
  EXPECT_EQ(Tk().ColorRequester(-1), static_cast<std::int64_t>(RGB(1, 2, 3)));
  Tk().MessageRequester("Erreur", "texte", MessageIcon::kError);
  // The three requests arrive in call order: input at 0, colour at 1, message at 2.
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].kind, ModalRequest::Kind::kInput);
  EXPECT_EQ(asked[0].defaultText, "20");
  EXPECT_EQ(asked[2].icon, MessageIcon::kError);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  Tk().SetModalResponder(nullptr);
}

TEST_F(QtModalTest, AMessageBoxShowsTitleTextAndIconAndReturnsOnOk) {
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  ModalAnswerer answer([&](QWidget* box) {
    auto* message = qobject_cast<QMessageBox*>(box);
    // A failed assertion here leaves only the callback, not the test. The box is then still open,
    // and it takes the watchdog to end the wait.
    ASSERT_NE(message, nullptr);
    text = message->text();
    icon = message->icon();
    EXPECT_TRUE(PressButton(box, "OK"));
  });
  Tk().MessageRequester("Layer Error", "Impossible to draw\rsecond line", MessageIcon::kError);
  EXPECT_TRUE(answer.Answered());
  EXPECT_FALSE(answer.TimedOut());
  EXPECT_EQ(answer.Title(), "Layer Error");
  // The carriage return in the given text is shown as a line feed, which Qt breaks the line at.
  EXPECT_EQ(text, "Impossible to draw\nsecond line");
  EXPECT_EQ(icon, QMessageBox::Critical);
  // The main window is active again: its shortcuts work.
  Settle();
  EXPECT_EQ(Tk().ActiveWindow(), 0);
  // The shortcut needs the main window active again, hence the wait for events and the check
  // before this key.
  KeyClick(0, Qt::Key_D);
  bool command = false;
  for (const Event& e : TakeEvents()) command |= e.kind == EventKind::kMenu && e.source == 100;
  EXPECT_TRUE(command);
}

// D would come out as menu command 100 or as a key event, and the click as a left button event, if
// the box let them through to the main window's queue.
TEST_F(QtModalTest, InputOnTheBoxDoesNotReachTheQueue) {
  ModalAnswerer answer([](QWidget* box) {
    PressKeyIn(box, Qt::Key_D);
    MouseClick(box, QPoint(5, 5));
    PressButton(box, "OK");
  });
  Tk().MessageRequester("Infos", "Not Implemented");
  EXPECT_TRUE(answer.Answered());
  for (const Event& e : TakeEvents()) {
    EXPECT_NE(e.kind, EventKind::kMenu);
    EXPECT_NE(e.kind, EventKind::kKeyDown);
    EXPECT_NE(e.kind, EventKind::kLeftButtonDown);
  }
}

TEST_F(QtModalTest, YesAndNo) {
  {
    // Each answerer lives in its own block, so it is gone before the next one waits for a box.
    ModalAnswerer answer([](QWidget* box) { PressButton(box, "Yes"); });
    EXPECT_TRUE(Tk().YesNoRequester("Question", "Sure?"));
    EXPECT_TRUE(answer.Answered());
  }
  {
    ModalAnswerer answer([](QWidget* box) { PressButton(box, "No"); });
    EXPECT_FALSE(Tk().YesNoRequester("Question", "Sure?"));
    EXPECT_TRUE(answer.Answered());
  }
  {
    // The buttons can carry the captions of the question's language.
    ModalAnswerer answer([](QWidget* box) { PressButton(box, "Oui"); });
    // With captions given, the result still depends on which button was pressed, not on its text:
    // the first caption stands for yes, the second for no.
    EXPECT_TRUE(Tk().YesNoRequester("Colvaro", "Quitter ?", "Oui", "Non"));
    EXPECT_TRUE(answer.Answered());
  }
  {
    ModalAnswerer answer([](QWidget* box) { PressButton(box, "Non"); });
    EXPECT_FALSE(Tk().YesNoRequester("Colvaro", "Quitter ?", "Oui", "Non"));
    EXPECT_TRUE(answer.Answered());
  }
}

TEST_F(QtModalTest, TheInputBoxConfirmsWithEnterAndCancelsWithEscOrItsCloseBox) {
  {
    QString prompt;
    int caret = -1;
    bool mainBlocked = false;
    ModalAnswerer answer([&](QWidget* box) {
      QLineEdit* field = FirstField(box);
      ASSERT_NE(field, nullptr);
      // The caret is read before the text is changed. For "20" it must be 2, behind the last
      // digit.
      caret = field->cursorPosition();
      prompt = box->findChild<QLabel*>()->text();
      // Input to the window behind is blocked while the box is the active modal
      // widget (activation itself comes and goes offscreen, so it is not asked).
      mainBlocked = box->windowModality() != Qt::NonModal && QApplication::activeModalWidget() == box;
      // Makes "20" into "205", so the answer shows that the edited text is returned and not the
      // default.
      field->setText(field->text() + "5");
      PressKeyIn(box, Qt::Key_Return);
    });
    const ModalAnswer a = Tk().InputRequester("Size", "Size of the brush", "20");
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(answer.Title(), "Size");
    EXPECT_EQ(prompt, "Size of the brush");
    EXPECT_EQ(caret, 2);
    EXPECT_TRUE(mainBlocked);
    EXPECT_TRUE(a.accepted);
    EXPECT_EQ(a.text, "205");
  }
  {
    ModalAnswerer answer([](QWidget* box) { PressKeyIn(box, Qt::Key_Escape); });
    const ModalAnswer a = Tk().InputRequester("Mix", "Taux de mélange (max 100)", "50");
    EXPECT_TRUE(answer.Answered());
    EXPECT_FALSE(a.accepted);
    // A cancelled box gives back an empty text, not the default "50", so callers must look at
    // accepted before using it.
    EXPECT_EQ(a.text, "");
  }
  {
    // Closing the box without a button counts as cancelling.
    ModalAnswerer answer([](QWidget* box) { box->close(); });
    const ModalAnswer a = Tk().InputRequester("Mix", "prompt", "50");
    EXPECT_TRUE(answer.Answered());
    EXPECT_FALSE(a.accepted);
  }
  {
    ModalAnswerer answer([](QWidget* box) { PressButton(box, "OK"); });
    const ModalAnswer a = Tk().InputRequester("Mix", "prompt", "7");
    EXPECT_TRUE(a.accepted);
    EXPECT_EQ(a.text, "7");
  }
  {
    // Its Cancel button leaves the value alone, whatever was typed.
    bool pressed = false;
    ModalAnswerer answer([&pressed](QWidget* box) {
      FirstField(box)->setText("99");
      pressed = PressButton(box, "Cancel");
      // Without a Cancel button the box is closed so the requester can return. That also gives a
      // refused answer, so pressed is checked separately to tell the two apart.
      if (!pressed) box->close();
    });
    const ModalAnswer a = Tk().InputRequester("Mix", "prompt", "7");
    EXPECT_TRUE(answer.Answered());
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(a.accepted);
  }
  {
    // Typing goes after the default text: nothing is selected.
    ModalAnswerer answer([](QWidget* box) {
      // Were "20" selected, the key would replace it and the answer would be "4"; with the caret
      // at the end it is "204".
      PressKeyIn(box, Qt::Key_4);
      PressKeyIn(box, Qt::Key_Return);
    });
    const ModalAnswer a = Tk().InputRequester("Size", "prompt", "20");
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(a.text, "204");
  }
  Settle();
  EXPECT_EQ(Tk().ActiveWindow(), 0);
}

TEST_F(QtModalTest, TheColourChooserStartsOnTheColourAndGivesRedInTheLowByte) {
  QColor start;
  ModalAnswerer answer([&](QWidget* box) {
    auto* dialog = qobject_cast<QColorDialog*>(box);
    ASSERT_NE(dialog, nullptr);
    start = dialog->currentColor();
    // A colour different from the starting one shows that the chosen colour is returned, not the
    // one passed in.
    dialog->setCurrentColor(QColor(10, 20, 30));
    dialog->accept();
  });
  EXPECT_EQ(Tk().ColorRequester(RGB(200, 100, 50)), static_cast<std::int64_t>(RGB(10, 20, 30)));
  EXPECT_EQ(start, QColor(200, 100, 50));
  {
    ModalAnswerer cancel([&](QWidget* box) {
      start = qobject_cast<QColorDialog*>(box)->currentColor();
      qobject_cast<QDialog*>(box)->reject();
    });
    // Here -1 has two meanings: passed in, it is no colour and the chooser starts on black;
    // returned, it says the user cancelled. Black itself is 0, so the two can't be confused.
    EXPECT_EQ(Tk().ColorRequester(-1), -1);
    EXPECT_EQ(start, QColor(0, 0, 0));
  }
  {
    // -1 as a 32-bit colour field holds it (all bits set): black too, not white.
    ModalAnswerer cancel([&](QWidget* box) {
      start = qobject_cast<QColorDialog*>(box)->currentColor();
      qobject_cast<QDialog*>(box)->reject();
    });
    // Taken as an ordinary colour, its three low bytes would be 255, 255, 255, which is white. It
    // has to be treated like the -1 above.
    const Color minusOne = 0xFFFFFFFFu;
    EXPECT_EQ(Tk().ColorRequester(minusOne), -1);
    EXPECT_EQ(start, QColor(0, 0, 0));
  }
}

// Runs the choosers in a temporary working folder that holds one known file, so an empty initial
// name has a known place to start from. The working folder belongs to the whole process and must
// be put back afterwards.
class QtFileChooserTest : public QtModalTest {
 protected:
  void SetUp() override {
    QtModalTest::SetUp();
    // The process id keeps test programs running side by side in separate folders.
    folder = std::filesystem::temp_directory_path() / ("colvaro_qt_chooser_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Only the file's name and existence matter to the choosers; its content is no real picture.
    std::ofstream(folder / "picture.png") << "x";
    previous = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(folder.string()));
  }
  void TearDown() override {
    // The process leaves the folder before it is deleted, so the working folder never points to a
    // place that is gone.
    QDir::setCurrent(previous);
    std::filesystem::remove_all(folder);
    QtModalTest::TearDown();
  }
  std::filesystem::path folder;
  QString previous;
};

TEST_F(QtFileChooserTest, TheSaveChooserAddsNoExtensionAndKeepsTheWorkingFolder) {
  QStringList filters;
  QString shownName;
  ModalAnswerer answer([&](QWidget* box) {
    auto* dialog = qobject_cast<QFileDialog*>(box);
    ASSERT_NE(dialog, nullptr);
    filters = dialog->nameFilters();
    shownName = FirstField(box) ? FirstField(box)->text() : QString();
    // A bare name without an extension, typed while the PNG filter is the selected one.
    FirstField(box)->setText(QStringLiteral("drawing"));
    PressKeyIn(box, Qt::Key_Return);
  });
  // The pattern text alternates captions and patterns, split at "|". Four parts make two filters,
  // and a semicolon between patterns becomes a space: "Tout|*.png;*.jpg" is shown as "Tout (*.png
  // *.jpg)".
  const std::string path = Tk().SaveFileRequester("Enregistrer", "", "Images PNG|*.png|Tout|*.png;*.jpg", 0);
  EXPECT_TRUE(answer.Answered());
  EXPECT_EQ(answer.Title(), "Enregistrer");
  EXPECT_EQ(filters, (QStringList{"Images PNG (*.png)", "Tout (*.png *.jpg)"}));
  // The name is completed with the working folder, and no ".png" is added although the filter asks
  // for it.
  EXPECT_EQ(path, (folder / "drawing").string());
  // A file chooser may change the process's working folder while it is open, which would misdirect
  // later relative paths.
  EXPECT_EQ(QDir::currentPath().toStdString(), folder.string());
}

TEST_F(QtFileChooserTest, AnExistingFileIsReplacedWithoutAQuestion) {
  ModalAnswerer answer([&](QWidget* box) {
    auto* dialog = qobject_cast<QFileDialog*>(box);
    ASSERT_NE(dialog, nullptr);
    FirstField(box)->setText(QStringLiteral("picture.png"));
    PressKeyIn(box, Qt::Key_Return);
  });
  // SetUp made picture.png, so the name is taken. A question about replacing it would keep the
  // chooser open after Return, and the path would not come back.
  const std::string path = Tk().SaveFileRequester("Enregistrer", "", "Images PNG|*.png", 0);
  EXPECT_TRUE(answer.Answered());
  EXPECT_EQ(path, (folder / "picture.png").string());
}

TEST_F(QtFileChooserTest, TheOpenChooserShowsAPlainInitialNameOnly) {
  // The first two names are shown as given, spaces included. A name with "?", ":" or "/" is not a
  // plain file name, so the field stays empty.
  for (const auto& [initial, shown] :
       std::vector<std::pair<std::string, QString>>{{"picture.png", "picture.png"},
                                                    {"Ouvrir un fichier Colvaro", "Ouvrir un fichier Colvaro"},
                                                    {"what?", ""},
                                                    {"a:b", ""},
                                                    {"x/y", ""}}) {
    QString field;
    ModalAnswerer answer([&](QWidget* box) {
      // The "?" stands for a missing field. It equals none of the expected texts, so a chooser
      // without a field can't pass for one with an empty field.
      field = FirstField(box) ? FirstField(box)->text() : QString("?");
      qobject_cast<QDialog*>(box)->reject();
    });
    // A rejected chooser returns an empty path.
    EXPECT_EQ(Tk().OpenFileRequester("Ouvrir", initial, "Colvaro (.cvd)|*.cvd", 0), "");
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(field, shown) << initial;
  }
  // The other way out: an existing file is named and the full path comes back. It matches the
  // second pattern of the filter.
  ModalAnswerer pick([&](QWidget* box) {
    FirstField(box)->setText(QStringLiteral("picture.png"));
    PressKeyIn(box, Qt::Key_Return);
  });
  EXPECT_EQ(Tk().OpenFileRequester("Recherche", "", "Fichiers Images|*.jpg;*.png", 0),
            (folder / "picture.png").string());
}

}  // namespace
}  // namespace colvaro::testing

namespace colvaro::testing {
namespace {

// The boxes' buttons and the choosers' labels speak the interface's language,
// and the choosers' filters match extensions whatever their case.
TEST_F(QtFileChooserTest, StandardTextsAndFiltersWithoutRegardToCase) {
  ModalTexts texts;
  texts.ok = "Valider";
  texts.cancel = "Annuler";
  texts.open = "Ouvrir";
  texts.fileName = "Nom du fichier :";
  texts.fileType = "Type de fichier :";
  Tk().SetModalTexts(texts);
  QString okText;
  ModalAnswerer box([&](QWidget* w) {
    auto* message = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(message, nullptr);
    // The button is looked up by its standard role, since its caption is the very thing that
    // changes.
    okText = message->button(QMessageBox::Ok)->text();
    message->accept();
  });
  Tk().MessageRequester("Erreur", "x", MessageIcon::kError);
  EXPECT_EQ(okText, "Valider");

  QStringList labels;
  // Starts as true so that the check below fails if the callback never reads the filter.
  bool caseSensitive = true;
  ModalAnswerer chooser([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    labels = {dialog->labelText(QFileDialog::FileName), dialog->labelText(QFileDialog::FileType),
              dialog->labelText(QFileDialog::Accept), dialog->labelText(QFileDialog::Reject)};
    caseSensitive = (dialog->filter() & QDir::CaseSensitive) != 0;
    dialog->reject();
  });
  EXPECT_EQ(Tk().OpenFileRequester("Recherche", "", "Fichiers Images|*.png;*.tif", 0), "");
  EXPECT_EQ(labels, (QStringList{"Nom du fichier :", "Type de fichier :", "Ouvrir", "Annuler"}));
  EXPECT_FALSE(caseSensitive);  // "PICTURE.PNG" shows under "*.png"
  // The texts stay with the toolkit until they are set again, so empty ones are put back for
  // whatever runs next.
  Tk().SetModalTexts({});
}

// The colour chooser's own labels follow the interface's language where Qt's
// translations are installed, and are Qt's English ones otherwise.
TEST_F(QtFileChooserTest, TheColourChoosersOwnWordsFollowTheLanguage) {
  // Opens the chooser in the given language, collects the texts of its labels, cancels it and
  // resets the texts. The labels are joined with "|" so that one search covers them all.
  const auto labelsOf = [](const std::string& language) {
    ModalTexts texts;
    texts.language = language;
    Tk().SetModalTexts(texts);
    QStringList labels;
    ModalAnswerer chooser([&](QWidget* w) {
      auto* dialog = qobject_cast<QColorDialog*>(w);
      ASSERT_NE(dialog, nullptr);
      // The labels are Qt's own children of the dialog, so their words come from Qt's translation
      // and not from the texts set above.
      for (const QLabel* label : dialog->findChildren<QLabel*>()) labels << label->text();
      dialog->reject();
    });
    EXPECT_EQ(Tk().ColorRequester(0), -1);
    Tk().SetModalTexts({});
    return labels.join('|');
  };
  // The "&" marks the shortcut letter in Qt's label text, so it is part of what is searched for.
  // An empty language must give the English words.
  EXPECT_TRUE(labelsOf("").contains("Hu&e:")) << labelsOf("").toStdString();
  // The French check depends on a file of the Qt installation. The skip comes after the English
  // check, so that one runs everywhere.
  if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_fr.qm")) {
    GTEST_SKIP() << "Qt's French translations are not installed";
  }
  const QString french = labelsOf("fr");
  EXPECT_FALSE(french.contains("Hu&e:")) << french.toStdString();
  // "Teinte" is the French word for hue. Finding it shows that the label was translated and did
  // not merely vanish.
  EXPECT_TRUE(french.contains("Teinte")) << french.toStdString();
}

}  // namespace
}  // namespace colvaro::testing
