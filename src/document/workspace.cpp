/*
 * Holds the open documents, the current one's index and the next serial in one static made at
 * first use. The list is never left empty and the index stays inside it: the first document is
 * made with the list, MakeCurrent ignores an index past the end, and CloseDocumentAt repairs both.
 */
#include "document/workspace.h"

#include <memory>
#include <vector>

#include "document/history.h"
#include "document/tile_pool.h"
#include "platform/image.h"

namespace colvaro {

namespace {

struct OpenDocument {
  // Held by pointer, so a reference to a document survives the list growing or another document
  // closing.
  std::unique_ptr<Document> document;
  DocumentSerial serial = 0;
};

struct Workspace {
  std::vector<OpenDocument> open;
  std::size_t current = 0;
  DocumentSerial nextSerial = 1;

  void Add() { open.push_back({std::make_unique<Document>(), nextSerial++}); }
};

Workspace MakeWorkspace() {
  KeepTilePool();  // made first, so gone last: the documents' histories hand their tiles back to it
  Workspace w;
  w.Add();
  return w;
}

Workspace& Open() {
  static Workspace workspace = MakeWorkspace();
  return workspace;
}

}  // namespace

Document& CurrentDocument() {
  Workspace& w = Open();
  return *w.open[w.current].document;
}

// Assigned in place: the document keeps its serial and its address.
void ResetCurrentDocument() { CurrentDocument() = Document{}; }

std::size_t DocumentCount() { return Open().open.size(); }

std::size_t CurrentDocumentIndex() { return Open().current; }

// An index past the end throws std::out_of_range.
Document& DocumentAt(std::size_t index) { return *Open().open.at(index).document; }

DocumentSerial SerialOf(std::size_t index) { return Open().open.at(index).serial; }

DocumentSerial CurrentSerial() { return SerialOf(CurrentDocumentIndex()); }

Document* FindDocument(DocumentSerial serial) {
  const std::size_t i = IndexOf(serial);
  return i < DocumentCount() ? &DocumentAt(i) : nullptr;
}

std::size_t IndexOf(DocumentSerial serial) {
  const Workspace& w = Open();
  for (std::size_t i = 0; i < w.open.size(); ++i) {
    if (w.open[i].serial == serial) return i;
  }
  return w.open.size();
}

std::size_t AddDocument() {
  Workspace& w = Open();
  w.Add();
  w.current = w.open.size() - 1;
  return w.current;
}

void MakeCurrent(std::size_t index) {
  Workspace& w = Open();
  if (index < w.open.size()) w.current = index;
}

void CloseDocumentAt(std::size_t index) {
  Workspace& w = Open();
  if (index >= w.open.size()) return;
  // A save or a copy being written from it reads its pixels still: they are
  // handed to the snapshot rather than freed under it.
  Document& leaving = *w.open[index].document;
  ClearHistory(leaving);
  for (Layer& layer : leaving.layers) PixelsLeaving(layer.pixels);
  // This frees the document, so the history and pixels had to be dealt with before.
  w.open.erase(w.open.begin() + static_cast<std::ptrdiff_t>(index));
  if (w.open.empty()) w.Add();
  // Closing 1 while 2 is current moves the index to 1, the same document. Closing the current one
  // keeps the index, which now names the next document, unless it was the last in the list: then
  // it steps back.
  if (w.current > index || w.current >= w.open.size()) w.current = w.current > 0 ? w.current - 1 : 0;
}

}  // namespace colvaro
