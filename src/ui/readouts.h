// The status bar and the live readouts.
#pragma once

#include <string>

namespace colvaro {

void UpdateReadouts();         // labels 64, 65, 66
void UpdateCoordinateField();  // status field 0, from mouseX / mouseY
std::string CoordinateText();  // the text of status field 0 now

// The texts of the readout labels as UpdateReadouts writes them.
std::string CanvasPointerText();  // label 64
std::string SampledColorText();   // label 65
std::string PickedColorText();    // label 66

}  // namespace colvaro
