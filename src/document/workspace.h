// The documents the program has open, and the one the window shows and
// edits. Each open document has a serial of its own, never given twice in a
// run: the recovery copies, the save jobs and the window's per-document view
// name a document by it, since its place in the list changes as others close.
#pragma once

#include <cstddef>
#include <cstdint>

#include "document/document.h"

namespace colvaro {

using DocumentSerial = std::uint32_t;

Document& CurrentDocument();
// The current document becomes a new, empty one of the default size.
void ResetCurrentDocument();

std::size_t DocumentCount();  // at least 1
std::size_t CurrentDocumentIndex();
Document& DocumentAt(std::size_t index);     // index < DocumentCount()
DocumentSerial SerialOf(std::size_t index);  // index < DocumentCount()
DocumentSerial CurrentSerial();
// The open document of `serial`, or nullptr when it has been closed.
Document* FindDocument(DocumentSerial serial);
// Its place in the list, or DocumentCount() when it has been closed.
std::size_t IndexOf(DocumentSerial serial);

// A new, empty document of the default size after the others, made current;
// its place.
std::size_t AddDocument();
// Document `index` becomes the current one (the window shows it afterwards).
void MakeCurrent(std::size_t index);
// Document `index` goes (the one after it, else the one before, becomes
// current); closing the last leaves one new, empty document. Its history's
// memory goes with it; pixels a running save still reads are handed to it.
void CloseDocumentAt(std::size_t index);

}  // namespace colvaro
