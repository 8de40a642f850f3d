// Loading a picture file into the numbered store. Kept apart from the store so
// that code which never loads a file does not need the decoders to link.
#include "platform/image_load.h"

#include "platform/codecs/picture.h"

namespace colvaro {

bool LoadImageFile(ImageNumber n, const std::string& path) {
  Image image;
  if (!LoadPicture(path, image).ok || !PutImage(n, std::move(image))) {
    FreeImage(n);
    return false;
  }
  return true;
}

}  // namespace colvaro
