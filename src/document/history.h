// Undo and redo: every change of the document is one step of the history.
//
// How an operation becomes one step (the painting code needs no other help):
//
//   HistoryStep step;                      // or BeginStep() ... CommitStep()
//   BeforeLayerChange(layer, rect);        // before writing any pixel of `rect` of layer `layer`
//   ... change pixels, the layer list, attributes, the active layer ...
//                                          // the step commits when it goes out of scope
//
// A step keeps only what it changed: the 64 x 64 tiles of layer pixels it
// touched (copied the first time, let go at the commit when they came out
// unchanged), the layer stack (LayerStackState) as it was and as it became,
// and the whole images of the layers it removed or added. Each layer keeps
// its own buffer wherever it moves in the stack, so a move costs no copy. A
// layer taken out of the list hands its pixels to the step (LayerRemoved),
// which keeps them. An image about to be replaced as a whole (a resize) is
// announced with BeforeLayerReplaced, which copies it.
//
// Steps nest: only the outermost commit closes a step, so an operation made
// of others is still one step. A change that changed nothing leaves no step.
// A new step drops the steps undone before it. The history keeps at most
// HistoryLimit() bytes and drops the oldest steps first to stay within it.
//
// Every document has a history of its own (Document::history): the
// functions taking a Document act on its history, their shorthands without
// one on the current document's.
//
// Undo and redo put back every byte of every layer, the layer list with every
// attribute, the active layer and the document size exactly as they were,
// mark what the canvas has to recompose and count as a change of the
// document. They call no toolkit: the caller redraws the canvas and the panel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "document/layer.h"
#include "platform/image.h"

namespace colvaro {

class Document;

// The steps of one document. A copy starts empty, with the same cap: undo
// steps belong to the document they were made in.
class History {
 public:
  struct State;
  History();
  ~History();
  History(const History& other);
  History& operator=(const History& other);
  History(History&& other) noexcept;
  History& operator=(History&& other) noexcept;
  State& Get() const { return *state_; }

 private:
  std::unique_ptr<State> state_;
};

void BeginStep(Document& doc, std::uint32_t mergeKey = 0);
void BeforeLayerChange(Document& doc, LayerId layer, const Rect& rect);
void BeforeLayerReplaced(Document& doc, LayerId layer);
void LayerRemoved(Document& doc, LayerId layer, Image&& pixels);
void CommitStep(Document& doc);
bool StepOpen(const Document& doc);
// The open step's serial, by which the recording names it (0: none open).
std::uint64_t OpenStepSerial(const Document& doc);
void EndStepMerging(Document& doc);
bool UndoStep(Document& doc);
bool RedoStep(Document& doc);
bool CanUndo(const Document& doc);
bool CanRedo(const Document& doc);
void ClearHistory(Document& doc);
void SetHistoryLimit(Document& doc, std::uint64_t bytes);
std::uint64_t HistoryLimit(const Document& doc);
std::uint64_t HistoryBytes(const Document& doc);
std::size_t UndoCount(const Document& doc);
std::size_t RedoCount(const Document& doc);

// A step of `doc` (the current document's without one) open for the scope.
class HistoryStep {
 public:
  explicit HistoryStep(std::uint32_t mergeKey = 0);
  explicit HistoryStep(Document& doc, std::uint32_t mergeKey = 0) : doc_(doc) { BeginStep(doc_, mergeKey); }
  ~HistoryStep() { CommitStep(doc_); }
  HistoryStep(const HistoryStep&) = delete;
  HistoryStep& operator=(const HistoryStep&) = delete;

 private:
  Document& doc_;
};

// The current document's, as above.
// A merge key other than 0 lets consecutive steps with the same key be one:
// a step begun with it joins the previous one when that is the newest step,
// changed only the layer stack, had the same key and no EndStepMerging came in
// between (the ticks of one slider drag).
void BeginStep(std::uint32_t mergeKey = 0);
// Outside a step both only return.
void BeforeLayerChange(LayerId layer, const Rect& rect);
void BeforeLayerReplaced(LayerId layer);
// The pixels of a layer just taken out of the stack: the open step keeps
// them; outside a step they leave the document for good.
void LayerRemoved(LayerId layer, Image&& pixels);
void CommitStep();
bool StepOpen();
void EndStepMerging();

// False (and nothing changes) when there is nothing to undo or redo, or while
// a step is open.
bool UndoStep();
bool RedoStep();
bool CanUndo();
bool CanRedo();
// Forgets every step (a new or opened document); an open step is dropped.
void ClearHistory();

// Also the cap of the histories made from now on.
void SetHistoryLimit(std::uint64_t bytes);
std::uint64_t HistoryLimit();
std::uint64_t HistoryBytes();  // what the steps keep, in bytes
std::size_t UndoCount();
std::size_t RedoCount();

// How many times a document has changed in this run: every step kept (a
// merged one too), every undo and every redo, of any document. It only grows (ClearHistory
// keeps it), so what follows the document compares it with the count it last
// saw to know whether anything changed since.
std::uint64_t DocumentChanges();
// How many times ClearHistory began another document in this run.
std::uint64_t DocumentsBegun();
// The same counts for one document: DocumentChanges() just after its last
// change (0: none yet), DocumentsBegun() when its history was last cleared.
// A document has not changed since a moment whose DocumentChanges() was c
// when LastChangeOf(doc) <= c.
std::uint64_t LastChangeOf(const Document& doc);
std::uint64_t BegunOf(const Document& doc);

// Merge keys of this program's own steps.
constexpr std::uint32_t kMergeLayerOpacity = 0x10000;  // + the layer's id

}  // namespace colvaro
