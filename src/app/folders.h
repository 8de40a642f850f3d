// Where the program finds its shipped data and keeps the user's settings.
//
// Started in a data folder (one holding options.ini and txt/, as scripts/run
// and the tests do), everything stays in that folder, as it always has.
// Anywhere else, the shipped data is found beside the binary (the installed
// ../share/colvaro, or the build tree's run/), and options.ini, colvaro.ini
// and the recent list live in the user's settings folder
// ($XDG_CONFIG_HOME/colvaro), whose options.ini is first copied from the
// shipped one.
#pragma once

#include <string>

namespace colvaro {

// The folder of the shipped data for a binary at `executable`: the first of
// its ../share/colvaro and its run/ that holds txt/lang; "" when neither does.
std::string ShippedDataFolderFor(const std::string& executable);

// Sets the data folder and the settings files' paths as above. `executable`
// is the binary's own path; `workingFolder` the folder it was started in.
void ChooseFolders(const std::string& executable, const std::string& workingFolder);

// The running binary's path ("" when the system does not say).
std::string ExecutablePath();

}  // namespace colvaro
