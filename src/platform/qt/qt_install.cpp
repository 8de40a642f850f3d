// Creating the application and installing the Qt toolkit.
#include <QApplication>
#include <memory>

#include "platform/image.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/qt_toolkit_impl.h"

namespace colvaro {

void InstallQtToolkit(int& argc, char** argv) {
  static std::unique_ptr<QApplication> app;
  if (!QCoreApplication::instance()) {
    // Every pointer move must reach the program: no merging of moves.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    app = std::make_unique<QApplication>(argc, argv);
  }
  InstallToolkit(std::make_unique<qt::QtToolkit>());
  SetTextRasterizer(qt::RasterizeText);
}

}  // namespace colvaro
