// The document as OpenRaster: what a save writes and what an open puts in place.
#pragma once

#include <memory>
#include <string>

#include "document/layer_snapshot.h"
#include "io/ora_format.h"

namespace colvaro {

// The present layers (bottom first, the active one selected) and the canvas
// picture, by reference: valid until the document changes.
OraWriteInput CurrentDocumentForOra();
// The document as `snapshot` holds it, its pixels read when the writer needs
// them (on any thread; the input keeps the snapshot alive). The attributes the
// program does not read are copied from the present document (main thread).
OraWriteInput SnapshotForOra(std::shared_ptr<DocumentSnapshot> snapshot);
// The same with those attributes from `doc`, the document the snapshot was taken of.
OraWriteInput SnapshotForOra(std::shared_ptr<DocumentSnapshot> snapshot, const Document& doc);
// Writes the present document as an OpenRaster archive at `path`, atomically;
// a file that could not be written sets `errorNumber` (as WriteFileAtomically).
bool WriteDocumentOra(const std::string& path, std::string& error, int* errorNumber = nullptr);

// The .ora that goes with a .cvd: the same path with ".ora" for its extension.
std::string OraBesideCvd(const std::string& cvdPath);
// True when the path's extension is `extension` (".ora"), in any case.
bool HasExtension(const std::string& path, const std::string& extension);

// Puts `doc` in place of the present document, without asking: its size and
// layers, the selected layer active (the top one when none is), a new canvas,
// no unsaved changes and no undo history. An empty stack gets one transparent layer.
void ReplaceDocument(OraDocument&& doc);

}  // namespace colvaro
