// Reading and setting a gadget's state, text, attributes, colour and geometry.
#pragma once

#include <string>

#include "platform/qt/qt_toolkit_state.h"

namespace colvaro::qt {

// Reads and changes existing gadgets by number, holding no data of its own beyond a reference to
// the toolkit state. Each call looks its gadget up afresh, so no widget pointer is kept between
// calls.
class GadgetAccess {
 public:
  // Keeps a reference, not a copy, so the state has to outlive this object.
  explicit GadgetAccess(ToolkitState& state) : s_(state) {}

  int GetGadgetState(ControlNumber n);
  void SetGadgetState(ControlNumber n, int state);
  std::string GetGadgetText(ControlNumber n);
  void SetGadgetText(ControlNumber n, const std::string& text);
  int GetGadgetAttribute(ControlNumber n, Attribute a);
  void SetGadgetAttribute(ControlNumber n, Attribute a, int value);
  void SetGadgetBackColor(ControlNumber n, Color c);
  void GadgetToolTip(ControlNumber n, const std::string& text);
  void SetActiveGadget(ControlNumber n);
  ControlNumber ActiveGadget();
  int GadgetX(ControlNumber n);
  int GadgetY(ControlNumber n);
  int GadgetWidth(ControlNumber n);
  int GadgetHeight(ControlNumber n);
  int GadgetInnerWindowX(ControlNumber n);
  int GadgetInnerWindowY(ControlNumber n);
  double GadgetPixelRatio(ControlNumber n);

 private:
  using Gadget = ToolkitState::Gadget;

  // Not owned; EventQueue works on a ToolkitState in the same way.
  ToolkitState& s_;
};

}  // namespace colvaro::qt
