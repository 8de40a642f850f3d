// Loading a picture file into the numbered store. Kept apart from the store so
// that code which never loads a file does not need the decoders to link.
#include "platform/image_load.h"

#include "platform/codecs/picture.h"

namespace colvaro {

bool LoadImageFile(ImageNumber n, const std::string& path, DecodeResult* outcome) {
  Image image;
  DecodeResult result = LoadPicture(path, image);
  if (result.ok && !PutImage(n, std::move(image))) result = {false, "the picture is too large", 0};
  if (!result.ok) FreeImage(n);
  if (outcome) *outcome = result;
  return result.ok;
}

}  // namespace colvaro
