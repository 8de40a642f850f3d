// Installing the Qt-backed toolkit.
#pragma once

namespace colvaro {

// Creates the Qt application (once) and installs the Qt toolkit as Tk().
void InstallQtToolkit(int& argc, char** argv);

}  // namespace colvaro
