// The program's entry: installs the Qt-backed toolkit and runs Main.
#include "app/startup.h"
#include "platform/qt/qt_toolkit.h"

int main(int argc, char** argv) {
  colvaro::InstallQtToolkit(argc, argv);
  return colvaro::Main();
}
