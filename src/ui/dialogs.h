// The program's dialogs and boxes.
#pragma once

#include <string>

namespace colvaro {

void ShowNewDocumentDialog();  // command 20
void ShowBrushAnimDialog();    // command 118
void ShowAboutBox();           // command 160
void ShowVersionBox();         // command 161

// The New Document dialog's size text: width x height x 3 bytes in kilo-octets, rounded up ("922 Ko").
std::string NewDocumentSizeText(int width, int height);
std::string AboutText();  // the About box's text

}  // namespace colvaro
