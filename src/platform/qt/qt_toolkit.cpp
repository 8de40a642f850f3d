// The toolkit object: the input filter it installs, the desktop facilities.
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QUrl>
#include <algorithm>

#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_toolkit_impl.h"
#include "platform/qt/qt_widgets.h"

namespace colvaro::qt {

namespace {

class InputFilter : public QObject {
 public:
  explicit InputFilter(QtToolkit& toolkit) : toolkit_(toolkit) {}

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    toolkit_.TranslateInput(target, event);
    return false;
  }

 private:
  QtToolkit& toolkit_;
};

bool processEnding = false;

}  // namespace

void MarkProcessEnding() { processEnding = true; }
bool ProcessEnding() { return processEnding; }

QtToolkit::QtToolkit() {
  liveCursor_ = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
                QGuiApplication::platformName() != QLatin1String("offscreen");
  if (QCoreApplication* app = QCoreApplication::instance()) {
    inputFilter_ = std::make_unique<InputFilter>(*this);
    app->installEventFilter(inputFilter_.get());
  }
}

QtToolkit::~QtToolkit() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || ProcessEnding()) {
    // The application is gone and took the window system with it: the
    // widgets cannot be taken down any more.
    for (auto& [n, w] : windows_) static_cast<void>(w.top.release());
    for (auto& [n, m] : popups_) static_cast<void>(m.release());
    static_cast<void>(inputFilter_.release());
    return;
  }
  if (inputFilter_) app->removeEventFilter(inputFilter_.get());
  // Owned windows before their owners, the latest first.
  std::vector<std::pair<std::uint64_t, WindowNumber>> order;
  for (const auto& [n, w] : windows_) order.emplace_back(w.order, n);
  std::sort(order.rbegin(), order.rend());
  for (const auto& [o, n] : order) {
    auto it = windows_.find(n);
    if (it == windows_.end()) continue;
    if (it->second.top) it->second.top->onCloseRequest = nullptr;
    it->second.top.reset();
    windows_.erase(it);
  }
  popups_.clear();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool QtToolkit::InitKeyboard() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

int QtToolkit::DesktopWidth() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->size().width() : 0;
}

int QtToolkit::DesktopHeight() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->size().height() : 0;
}

bool QtToolkit::OpenWithDesktop(const std::string& path) {
  if (path.empty()) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(ToQ(path)).absoluteFilePath()));
}

}  // namespace colvaro::qt
