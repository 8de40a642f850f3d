// Picture export and import.
#pragma once

#include "platform/image.h"

namespace colvaro {

void FlattenForExport();  // image 2001 from the visible layers
void ExportJpeg();
void ExportPng();
void ExportLayerPng();
void ImportImage();

// The JPEG export's ground: each colour channel c of a pixel with alpha a
// becomes floor((a * (c - 255) + 65025) / 255), the alpha 255.
void LayOverWhite(Image& image);

}  // namespace colvaro
