// Writing an OpenRaster archive.
#pragma once

#include <string>

#include "io/ora_format.h"

namespace colvaro {

// The largest side of Thumbnails/thumbnail.png.
constexpr int kOraThumbnailSide = 256;

// The archive's bytes: "mimetype" first and stored, stack.xml, one PNG a
// layer under data/, the thumbnail and mergedimage.png. The PNGs are made in
// parallel. False, with a reason, when a layer has no pixels of the
// document's size or an encoder fails.
bool EncodeOra(const OraWriteInput& input, std::string& out, std::string& error);

// The thumbnail's size for a width x height picture: the longer side at most
// kOraThumbnailSide, the shape kept, no side below 1.
void OraThumbnailSize(int width, int height, int& thumbWidth, int& thumbHeight);

}  // namespace colvaro
