// Exporting the document as a PNG or JPEG picture.
#pragma once

#include "platform/image.h"

namespace colvaro {

void FlattenForExport();           // image 2001 from the visible layers, each with its opacity
void FlattenOverWhiteForExport();  // image 2001 as the canvas composite: white with the visible layers over it
void ExportJpeg();
void ExportPng();
void ExportLayerPng();

// A picture laid over white: each colour channel c of a pixel with alpha a
// becomes floor((a * (c - 255) + 65025) / 255), the alpha 255.
void LayOverWhite(Image& image);

}  // namespace colvaro
