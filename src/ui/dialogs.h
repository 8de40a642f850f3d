// The program's dialogs and boxes.
#pragma once

namespace colvaro {

void ShowNewDocumentDialog();  // command 20
void ShowBrushAnimDialog();    // command 118
void ShowAboutBox();           // command 160
void ShowVersionBox();         // command 161

}  // namespace colvaro
