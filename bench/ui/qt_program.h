// What the benches of the real Qt widgets share: one application for the
// run (offscreen unless told otherwise) and a copy of the shipped data folder
// to start the program in.
#pragma once

#include <QApplication>
#include <filesystem>

namespace colvaro::bench {

// Made on the first call and never torn down: Qt's objects must not be
// destroyed among the static destructors at exit (its input devices crash there).
QApplication& App();
// A copy of the shipped data folder (start-up rewrites options.ini), made once.
const std::filesystem::path& WorkFolder();
// The events waiting handled, the deferred deletions done.
void Pump();

}  // namespace colvaro::bench
