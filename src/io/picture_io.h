// Picture export and import.
#pragma once

namespace colvaro {

void FlattenForExport();  // image 2001 from the visible layers
void ExportJpeg();
void ExportPng();
void ExportLayerPng();
void ImportImage();

}  // namespace colvaro
