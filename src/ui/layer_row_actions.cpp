#include "ui/layer_row_actions.h"

namespace colvaro {

void ClickLayerMask(std::size_t, bool) {}

bool OpenAdjustmentLayer(std::size_t) { return false; }

}  // namespace colvaro
