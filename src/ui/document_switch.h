// The open documents as the window shows them: which one the canvas, the
// layer panel, the title and the size readout show, each document's own view
// (zoom, scroll, turn, mirror) kept while another is shown, and the Window
// menu's list of the open documents.
#pragma once

#include <cstddef>

#include "document/workspace.h"
#include "platform/toolkit.h"

namespace colvaro {

// The commands: the next and the previous open document (Ctrl+Tab,
// Ctrl+Shift+Tab), and the Window menu's entries, one per open document.
constexpr MenuItemNumber kCommandNextDocument = 296;
constexpr MenuItemNumber kCommandPreviousDocument = 297;
constexpr MenuItemNumber kFirstDocumentEntry = 300;
constexpr std::size_t kListedDocuments = 32;  // entries 300-331

// The window shows the current document: the canvas shows its surface
// (recomposed only where it is out of date), the layer panel its layers, the
// title its name, the status bar its size, the reference window its picture,
// and the view is the one it had when it was last shown (a document shown
// for the first time: the default view, 100 %, unturned, at its top-left
// corner). A stroke or tool drag in progress ends first.
void ShowCurrentDocument();

// Document `index` becomes the current one and is shown; the view of the one
// shown until now is kept for its return. Nothing when it is current already
// or there is no such document.
void SwitchToDocument(std::size_t index);
// The next (`step` 1) or previous (-1) open document, round the list.
void CycleDocuments(int step);

// Before New or Open make a document of their own: the drag in progress ends
// and the view of the document shown is kept; then a new, empty document after
// the others becomes current (for the caller to fill and show).
void AddShownDocument();

// The view kept for the document of `serial` is let go (it was closed).
void ForgetDocumentView(DocumentSerial serial);

// The Window menu's entries for the open documents (added to the open menu);
// then kept up to date: each open document's name, "*" after it when it has
// unsaved changes, the current one checked, the entries past the list hidden.
// The toolkit is told only of what changed since it was last told, unless `force`.
void AddDocumentMenuItems();
void RefreshDocumentMenu(bool force = false);
// The Window menu's document entry `command`: its document's place, or -1.
int DocumentEntryIndex(MenuItemNumber command);

}  // namespace colvaro
