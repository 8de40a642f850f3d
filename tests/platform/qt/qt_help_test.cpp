// The help window on the real Qt widgets (offscreen): the shipped page opens
// with its title, a link inside a page is followed and a picture beside the
// page is found, and a page that is not there shows nothing.
#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <random>

#include "support/qt_driver.h"

namespace colvaro::testing {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder of its own for the pages it writes. The base class is set up first and
// torn down first, so the toolkit's teardown has run before the page files are deleted.
class QtHelpTest : public QtToolkitTest {
 protected:
  void SetUp() override {
    QtToolkitTest::SetUp();
    std::random_device rd;
    // Two random numbers in the name keep test processes running at the same time out of each
    // other's folder.
    folder_ = fs::temp_directory_path() / ("colvaro_help_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    QtToolkitTest::TearDown();
    // With an error code remove_all reports a failure instead of throwing, so a file that can't be
    // deleted does not fail the test.
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = folder_ / name;
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // page is complete on disk before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  fs::path folder_;
};

TEST_F(QtHelpTest, TheShippedPageOpensWithItsTitle) {
  const std::string page = std::string(COLVARO_SOURCE_DIR) + "/data/help/colvaro.html";
  ASSERT_TRUE(tk->ShowHelpWindow(page));
  Settle();
  QTextBrowser* browser = tk->HelpBrowser();
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->isVisible());
  EXPECT_TRUE(browser->isWindow());
  EXPECT_TRUE(browser->windowTitle().startsWith(QStringLiteral("Colvaro"))) << browser->windowTitle().toStdString();
  // The window's title must be the one the page itself gives in its title element.
  EXPECT_EQ(browser->windowTitle(), browser->documentTitle());
  EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("help for painters")));
  // Shown again: the same window.
  ASSERT_TRUE(tk->ShowHelpWindow(page));
  EXPECT_EQ(tk->HelpBrowser(), browser);
}

TEST_F(QtHelpTest, ALinkInsideThePageIsFollowedAndItsPictureFound) {
  QImage dot(3, 3, QImage::Format_RGB32);
  dot.fill(qRgb(250, 0, 0));
  // The page names the picture by a relative path, so it has to lie in the same folder as
  // first.html.
  ASSERT_TRUE(dot.save(QString::fromStdString((folder_ / "dot.png").string())));
  const std::string first = Write("first.html",
                                  "<html><head><title>First page</title></head><body><p>The first page "
                                  "<img src=\"dot.png\"> <a href=\"second.html\">next</a></p></body></html>");
  // The 3000 pixel margin pushes the anchor far below the visible part, so following "#end" must
  // move the scroll bar away from 0.
  Write("second.html",
        "<html><head><title>Second page</title></head><body><p>Here <a href=\"#end\">to the end</a></p>"
        "<p style=\"margin-top: 3000px\" id=\"end\"><a name=\"end\"></a>The end</p></body></html>");
  ASSERT_TRUE(tk->ShowHelpWindow(first));
  Settle();
  QTextBrowser* browser = tk->HelpBrowser();
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->windowTitle(), QStringLiteral("First page"));
  // The browser resolves the relative name against the page it shows; a picture it can't find
  // converts to a null image.
  const QVariant picture = browser->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("dot.png")));
  EXPECT_FALSE(qvariant_cast<QImage>(picture).isNull()) << "the picture beside the page was not found";
  // The keyboard follows the link: Tab to it, Return.
  QTest::keyClick(browser, Qt::Key_Tab);
  QTest::keyClick(browser, Qt::Key_Return);
  Settle();
  EXPECT_TRUE(browser->source().path().endsWith(QStringLiteral("second.html")))
      << browser->source().toString().toStdString();
  EXPECT_EQ(browser->windowTitle(), QStringLiteral("Second page"));
  // An anchor of the page scrolls to it.
  EXPECT_EQ(browser->verticalScrollBar()->value(), 0);
  QTest::keyClick(browser, Qt::Key_Tab);
  QTest::keyClick(browser, Qt::Key_Return);
  Settle();
  EXPECT_GT(browser->verticalScrollBar()->value(), 0);
}

TEST_F(QtHelpTest, APageThatIsNotThereShowsNothing) {
  EXPECT_FALSE(tk->ShowHelpWindow((folder_ / "missing.html").string()));
  EXPECT_FALSE(tk->ShowHelpWindow(folder_.string()));  // a folder
  EXPECT_FALSE(tk->ShowHelpWindow(""));
  // No browser may exist after three refused pages: a failed call must not leave an empty window
  // behind.
  EXPECT_EQ(tk->HelpBrowser(), nullptr);
}

}  // namespace
}  // namespace colvaro::testing
