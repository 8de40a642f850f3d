// The document as OpenRaster: what a save writes and what an open puts in place.
#pragma once

#include <string>

#include "io/ora_format.h"

namespace colvaro {

// The present layers (bottom first, the active one selected) and the canvas
// picture, by reference: valid until the document changes.
OraWriteInput CurrentDocumentForOra();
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
