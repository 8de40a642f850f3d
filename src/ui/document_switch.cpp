/*
 * Swaps which open document the window shows while each one keeps its own view. A switch has a
 * fixed order: the drag ends, the outgoing view is stored under the current serial, another
 * document becomes current, and then canvas, view, layer panel, reference window, title and menu
 * are brought up to date from it. The views live in one map keyed by serial, and a document
 * without a record gets the defaults.
 */
#include "ui/document_switch.h"

#include <array>
#include <map>
#include <string>

#include "app/global_state.h"
#include "document/canvas.h"
#include "ui/canvas_view.h"
#include "ui/file_commands.h"
#include "ui/layer_panel_view.h"
#include "ui/layout.h"
#include "ui/reference_window.h"
#include "ui/tools/tool_controller.h"
#include "ui/view_control.h"
#include "ui/view_zoom.h"

namespace colvaro {

namespace {

// What a document's view was when another took its place.
struct DocumentViewRecord {
  int zoomStep = kZoom100;
  FreeZoom freeZoom{};
  ViewTurn turn{};
  int scrollX = 0;
  int scrollY = 0;
};

std::map<DocumentSerial, DocumentViewRecord>& KeptViews() {
  static std::map<DocumentSerial, DocumentViewRecord> views;
  return views;
}

// Must run before another document becomes current: the key and the values are both read from
// whatever is current at this moment.
void KeepShownView() {
  const CanvasView view = ProgramView();
  KeptViews()[CurrentSerial()] = {G().zoomStep, ProgramFreeZoom(), ProgramTurn(), view.ScrollX(), view.ScrollY()};
}

// The view the current document had, or the default one.
void RestoreView() {
  const auto it = KeptViews().find(CurrentSerial());
  const DocumentViewRecord record = it == KeptViews().end() ? DocumentViewRecord{} : it->second;
  G().zoomStep = static_cast<std::int8_t>(record.zoomStep);
  ProgramFreeZoom() = record.freeZoom;
  ProgramTurn() = record.turn;
  FitCanvasToDocument();  // the canvas shows this document's surface, at its size
  ApplyZoom();
  // The scroll is set last, so that neither the fit nor the zoom above has the final say on the
  // position.
  Tk().SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollX, record.scrollX);
  Tk().SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollY, record.scrollY);
}

std::string EntryText(std::size_t index) {
  const Document& d = DocumentAt(index);
  return d.modified ? d.name + "*" : d.name;
}

}  // namespace

void ShowCurrentDocument() {
  tools::CancelTool();
  RedrawCanvas();  // only what changed while it was not shown, if anything
  RestoreView();
  RefreshLayerPanel();
  ShowDocumentReference();
  SetDocumentTitle();
  RefreshDocumentMenu();
}

void SwitchToDocument(std::size_t index) {
  if (index >= DocumentCount() || index == CurrentDocumentIndex()) return;
  tools::CancelTool();  // the drag belongs to the document it started on
  KeepShownView();
  MakeCurrent(index);
  ShowCurrentDocument();
}

void CycleDocuments(int step) {
  const std::size_t count = DocumentCount();
  // Stepping back adds count - 1 rather than subtracting, as the index is unsigned: with 3
  // documents, from 0, (0 + 2) % 3 gives 2. A lone document yields its own index, which
  // SwitchToDocument ignores.
  const std::size_t by = step >= 0 ? 1 : count - 1;
  SwitchToDocument((CurrentDocumentIndex() + by) % count);
}

void AddShownDocument() {
  tools::CancelTool();
  KeepShownView();
  AddDocument();
}

void ForgetDocumentView(DocumentSerial serial) { KeptViews().erase(serial); }

void AddDocumentMenuItems() {
  for (std::size_t i = 0; i < kListedDocuments; ++i) {
    Tk().MenuItem(kFirstDocumentEntry + static_cast<MenuItemNumber>(i), "");
  }
  RefreshDocumentMenu(true);
}

void RefreshDocumentMenu(bool force) {
  // What the toolkit was told last: each entry's text and check mark.
  static std::array<std::string, kListedDocuments> shownText;
  static std::array<bool, kListedDocuments> shownChecked{};
  // The remembered values start out empty and unchecked, which could pass for already told; this
  // makes the first call send everything.
  static bool told = false;
  for (std::size_t i = 0; i < kListedDocuments; ++i) {
    const MenuItemNumber n = kFirstDocumentEntry + static_cast<MenuItemNumber>(i);
    const std::string text = i < DocumentCount() ? EntryText(i) : "";
    const bool checked = i < DocumentCount() && i == CurrentDocumentIndex();
    if (force || !told || text != shownText[i]) Tk().SetMenuItemText(n, text);
    if (force || !told || checked != shownChecked[i]) Tk().SetMenuItemChecked(n, checked);
    shownText[i] = text;
    shownChecked[i] = checked;
  }
  told = true;
}

// Command 305 gives 5, 332 gives -1. A place past the open documents can come back too;
// SwitchToDocument turns it down.
int DocumentEntryIndex(MenuItemNumber command) {
  const int index = command - kFirstDocumentEntry;
  return index >= 0 && index < static_cast<int>(kListedDocuments) ? index : -1;
}

}  // namespace colvaro
