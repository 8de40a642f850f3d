// Where the program finds its shipped data and keeps the user's settings.
//
// Started in a data folder (one holding txt/lang/, as scripts/run and the
// tests do), everything stays in that folder, as it always has, options.ini
// included: when it is missing there, it stays missing.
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

// Removes what writes of killed processes left in the folders the program
// keeps its own files in (the settings files' folders and the state folder),
// as each write does for its own file; a running writer's stays. Called at
// start, once ChooseFolders has chosen them.
void RemoveStaleTemporariesOfOwnFolders();

// The running binary's path ("" when the system does not say).
std::string ExecutablePath();

}  // namespace colvaro
