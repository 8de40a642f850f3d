// The help window: the shipped help page shown inside the program, with its
// links and pictures, so that no desktop handler is needed.
#pragma once

#include <QString>
#include <memory>

class QTextBrowser;

namespace colvaro::qt {

class HelpWindow {
 public:
  HelpWindow();
  ~HelpWindow();
  HelpWindow(const HelpWindow&) = delete;
  HelpWindow& operator=(const HelpWindow&) = delete;

  // Shows the page (made the first time, brought to the front after); false,
  // and nothing shown, when the page is not a file that can be read.
  bool Show(const QString& path);
  // The browser, once the window has been made (nullptr before).
  QTextBrowser* Browser() const { return browser_.get(); }
  // Leaves the window to the end of the process (the application is gone).
  void Abandon();

 private:
  std::unique_ptr<QTextBrowser> browser_;
};

}  // namespace colvaro::qt
