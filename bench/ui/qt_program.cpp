/*
 * Gives the benches one QApplication, a working copy of the data folder and a way to run waiting
 * Qt events. Application and folder are each made on the first call and reused after it.
 */
#include "qt_program.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

namespace colvaro::bench {

namespace fs = std::filesystem;

namespace {

// The offscreen platform complains about every raise() and size hint: noise.
void Quiet(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (!message.startsWith(QStringLiteral("This plugin does not support")))
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

QApplication& App() {
  // QApplication keeps references to argc and argv, so they must live as long as it does.
  static int argc = 1;
  static char name[] = "colvaro_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* const app = [] {
    // Set before the constructor reads it; a platform already chosen in the environment wins.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    qInstallMessageHandler(Quiet);
    return std::make_unique<QApplication>(argc, argv).release();
  }();
  return *app;
}

const fs::path& WorkFolder() {
  static const fs::path folder = [] {
    const fs::path f = fs::temp_directory_path() / ("colvaro_bench_" + std::to_string(std::random_device{}()));
    fs::create_directories(f);
    fs::copy(fs::path(COLVARO_SOURCE_DIR) / "data", f, fs::copy_options::recursive);
    return f;
  }();
  return folder;
}

void Pump() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // processEvents() leaves deleteLater() objects waiting, so their deletion is forced here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace colvaro::bench
