// The File menu's picture commands: Import and the exports, with their
// choosers, questions and boxes (the pictures are made and written by io/).
#pragma once

namespace colvaro {

void ImportImage();     // a picture onto the active layer
void ExportJpeg();      // the canvas as JPEG, after the quality box
void ExportPng();       // the visible layers as PNG
void ExportLayerPng();  // the active layer alone as PNG

}  // namespace colvaro
