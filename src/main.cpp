// The program's entry: installs the Qt-backed toolkit and runs Main.
#include <algorithm>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/qt/qt_toolkit.h"

int main(int argc, char** argv) {
  colvaro::InstallQtToolkit(argc, argv);  // takes Qt's own options out of argv
  std::vector<std::string> documents(argv + std::min(argc, 1), argv + argc);
  return colvaro::Main(documents);
}
