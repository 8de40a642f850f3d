// The recovery copies: while a document has unsaved changes, the whole of it
// is written now and then as OpenRaster to the user's state folder, so that a
// crash or a kill loses at most a few minutes of painting; a document left
// alone is not written again (history.h's change count tells). Every open
// document has a copy of its own, named after its serial; one is written at a time. The copy is a
// snapshot taken on the main thread at no cost (document/layer_snapshot.h);
// composing, compressing and writing happen on a worker, whose result the main thread collects and hands
// to the window's side (ui/recovery_notice.h) to show. A clean quit removes
// the file; the next start offers what a run that did not end cleanly left.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "io/recovery_files.h"

namespace colvaro {

// This program's copy of the document `documentSerial` in StateFolder()
// (io/recovery_files.h names it; "" without a home folder).
std::string RecoveryPath(std::uint64_t documentSerial = 1);

// How one copy went: written, or not and why (the system's reason).
struct RecoveryCopyResult {
  bool written = false;
  std::string path;
  std::string reason;   // the writer's own words
  int errorNumber = 0;  // what stopped it, as the file functions report it (0: see `reason`)
};

// The main loop's tick, with the present time in milliseconds: collects a
// finished write, and starts one when the document has had unsaved changes
// for the interval (AppSet().recoverySeconds; 0 writes none) and has changed
// since its last copy written, for each open document (a failed copy leaves it due, and it is tried
// again an interval later). Returns how a copy went when one finished, or
// failed to start, at this tick; the caller tells the painter.
std::optional<RecoveryCopyResult> TickRecovery(std::uint32_t nowMilliseconds);
// True while copies are on and a document has unsaved changes that no
// copy holds yet, or a copy is being written: the main loop must come round
// without input to keep time.
bool RecoveryWaiting();
// Milliseconds until TickRecovery has something to do (0: now), with the
// present time: the interval's end while a copy is due, 0 when a finished
// write waits to be collected; -1 when nothing waits (a write in progress
// wakes the main loop itself when it ends). Valid after a tick.
int MillisecondsToRecoveryTick(std::uint32_t nowMilliseconds);
// What the window lays over a document's pixels without its being part of
// the document (a floating paste's preview): `takeOut` takes it out of the
// document `serial`'s pixels just before a copy's snapshot is taken, and
// `putBack` lays it back just after (its writes announced, so the snapshot
// keeps the pixels without it). Either may be empty.
struct RecoveryAside {
  std::function<void(std::uint32_t serial)> takeOut, putBack;
};
void SetRecoveryAside(RecoveryAside aside);

// Waits for a write in progress (its result is handed out by the next tick).
void WaitForRecovery();
// A save of document `serial` as it is (the next change starts the interval
// again), or its closing: waits for a write in progress and removes its copy.
// An export keeps it: a flat picture holds no layers.
void EndRecovery(std::uint32_t serial);
// The same for every copy of this program.
void EndRecovery();
// A clean quit: EndRecovery, and the copies of programs that ended without
// one, offered at start, go too; every other program's stay.
void EndRecoveryAtQuit();

// At start: takes this program's lock and returns the copies that programs no
// longer running left, newest first (the ones offered: a clean quit removes
// them with this program's own).
std::vector<OrphanedCopy> StartRecovery();
// When `copy` was written, as the question names it.
std::string RecoveryCopyTime(const OrphanedCopy& copy);
// Opens `copy` as a document of its own under its name, its changes unsaved
// (the first one restored takes the place of the untouched document the
// program starts with), made current; false, `error` saying why, when it
// cannot be read.
bool RestoreRecoveryCopy(const OrphanedCopy& copy, std::string& error);

}  // namespace colvaro
