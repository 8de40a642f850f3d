// Creating the application and installing the Qt toolkit.
#include "platform/qt/qt_install.h"

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "platform/drawing.h"
#include "platform/image.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_toolkit.h"

namespace colvaro {

namespace {
std::unique_ptr<QApplication> app;
}

void InstallQtToolkit(int& argc, char** argv) {
  if (!QCoreApplication::instance()) {
    // Every pointer move must reach the program: no merging of moves.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    app = std::make_unique<QApplication>(argc, argv);
  }
  InstallToolkit(std::make_unique<qt::QtToolkit>());
  SetTextRasterizer(qt::RasterizeText);
  // At exit, Qt's own statics go before ours: the widgets and the application
  // are left to the end of the process rather than taken down half-way.
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit([] {
      qt::MarkProcessEnding();
      static_cast<void>(app.release());
    });
  }
}

}  // namespace colvaro
