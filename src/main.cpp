// The program's entry: installs the Qt-backed toolkit and runs Main.
#include <filesystem>
#include <string>
#include <vector>

#include "app/folders.h"
#include "platform/qt/qt_install.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  colvaro::InstallQtToolkit(argc, argv);  // takes Qt's own options out of argv
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  std::vector<std::string> documents;
  for (int i = 1; i < argc; ++i) documents.push_back((ec ? std::filesystem::path(argv[i]) : here / argv[i]).string());
  colvaro::ChooseFolders(colvaro::ExecutablePath(), ec ? "." : here.string());
  colvaro::RemoveStaleTemporariesOfOwnFolders();
  return colvaro::Main(documents);
}
