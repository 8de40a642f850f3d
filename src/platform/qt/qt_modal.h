// The modal boxes: message, yes/no, the numeric input box, the colour chooser
// and the file choosers.
#pragma once

#include "platform/qt/qt_toolkit_state.h"

class QWidget;

namespace colvaro::qt {

class Windows;

class Modal {
 public:
  Modal(ToolkitState& state, Windows& windows) : s_(state), windows_(windows) {}

  ModalAnswer RunModal(const ModalRequest& request);

 private:
  QWidget* ModalParent();

  ToolkitState& s_;
  Windows& windows_;
};

}  // namespace colvaro::qt
