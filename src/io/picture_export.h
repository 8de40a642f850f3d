// Exporting the document as a PNG or JPEG picture.
#pragma once

#include <string>

#include "platform/image.h"

namespace colvaro {

void FlattenForExport();           // image 2001 from the visible layers, each with its opacity
void FlattenOverWhiteForExport();  // image 2001 as the canvas composite: white with the visible layers over it

// What an export writes: the canvas as JPEG (over white), the visible layers
// as PNG, or the active layer alone as PNG.
enum class PictureKind { kCanvasJpeg, kFlatPng, kLayerPng };
// Hands the export to a worker (io/export_job.h), which makes the picture
// from the document as it is now and writes it at `path` (the chooser's
// answer with its extension); `quality` 0 to 10 for JPEG.
void StartPictureExport(PictureKind kind, const std::string& path, int quality = 10);

// A picture laid over white: each colour channel c of a pixel with alpha a
// becomes floor((a * (c - 255) + 65025) / 255), the alpha 255.
void LayOverWhite(Image& image);

}  // namespace colvaro
