// Image > Image Size (81), Canvas Size (82) and Resize the Image (83).
#pragma once

namespace colvaro {

// 81 and 83: width, height and the keep-ratio box; every layer is scaled.
void ShowImageSizeDialog(int command);
// 82: width, height and the anchor among nine; the pixels stay where they fall.
void ShowCanvasSizeDialog();

// After the document's size changed (or an undo changed it back): the canvas,
// its scroll area and the status text follow, and the canvas is recomposed.
void ShowNewDocumentSize();

}  // namespace colvaro
