// Importing a picture onto the active layer.
#pragma once

namespace colvaro {

void ImportImage();

}  // namespace colvaro
