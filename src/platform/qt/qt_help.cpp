/*
 * Shows a local help page in one browser window that is made on first use and reused after. A page
 * that cannot be opened is refused before the window is touched.
 */
#include "platform/qt/qt_help.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

namespace colvaro::qt {

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 700;

}  // namespace

// Defined here, where QTextBrowser is a complete type, as the unique_ptr needs to delete it.
HelpWindow::HelpWindow() = default;
HelpWindow::~HelpWindow() = default;

void HelpWindow::Abandon() { static_cast<void>(browser_.release()); }

bool HelpWindow::Show(const QString& path) {
  const QFileInfo info(path);
  // Opened only as a test: a file can exist and still be unreadable.
  QFile page(info.absoluteFilePath());
  if (!info.isFile() || !page.open(QIODevice::ReadOnly)) return false;
  page.close();
  if (!browser_) {
    browser_ = std::make_unique<QTextBrowser>();
    browser_->setObjectName(QStringLiteral("colvaroHelp"));
    // Links inside the shipped pages are followed here; a link to the web
    // goes to the desktop's browser.
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);
    browser_->resize(kWidth, kHeight);
    QTextBrowser* browser = browser_.get();
    QObject::connect(browser, &QTextBrowser::sourceChanged, browser, [browser] {
      const QString title = browser->documentTitle();
      browser->setWindowTitle(title.isEmpty() ? QStringLiteral("Colvaro") : title);
    });
  }
  const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
  // The same page is read again, so changes on disk appear.
  if (browser_->source() == url) {
    browser_->reload();
  } else {
    browser_->setSource(url);
  }
  browser_->show();
  browser_->raise();
  browser_->activateWindow();
  return true;
}

}  // namespace colvaro::qt
