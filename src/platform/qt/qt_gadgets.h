// Gadgets: making each kind, the gadget lists they go into, freeing them.
#pragma once

#include <string>

#include "platform/qt/qt_toolkit_state.h"

// Pointers are the only use made of it here, so this declaration is enough; a source that calls
// the widget's methods has to include the Qt header itself.
class QWidget;

namespace colvaro::qt {

// The inline constructor only binds a reference to it, which an incomplete type allows.
class EventQueue;

// Its only data members are two references, so it keeps no gadget records of its own. Callers name
// a gadget by its number throughout; raw pointers come out only through Canvas, CanvasMirror and
// GadgetWidget.
class Gadgets {
 public:
  // Both arguments are kept by reference, not copied, so they must outlive this object.
  Gadgets(ToolkitState& state, EventQueue& events) : s_(state), events_(events) {}

  bool ContainerGadget(ControlNumber n, int x, int y, int w, int h, unsigned flags);
  bool PanelGadget(ControlNumber n, int x, int y, int w, int h);
  void AddPanelTab(ControlNumber panel, const std::string& text);
  bool ScrollAreaGadget(ControlNumber n, int x, int y, int w, int h, int innerW, int innerH, int step, unsigned flags);
  bool SplitterGadget(ControlNumber n, int x, int y, int w, int h, ControlNumber first, ControlNumber second,
                      unsigned flags);
  bool TrackBarGadget(ControlNumber n, int x, int y, int w, int h, int minimum, int maximum);
  bool CheckBoxGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text);
  bool OptionGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text);
  bool StringGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text, unsigned flags);
  bool EditFieldGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text, int maxLength);
  // The last parameter is unnamed but has no default, so callers must still pass it.
  bool SpinGadget(ControlNumber n, int x, int y, int w, int h, int minimum, int maximum, unsigned);
  bool ComboBoxGadget(ControlNumber n, int x, int y, int w, int h);
  void AddComboItem(ControlNumber n, const std::string& text);
  bool TextGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text, unsigned flags);
  bool FrameGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text);
  bool ButtonGadget(ControlNumber n, int x, int y, int w, int h, const std::string& text);
  bool ImageGadget(ControlNumber n, int x, int y, int w, int h, const Image* image, unsigned flags);
  bool ButtonImageGadget(ControlNumber n, int x, int y, int w, int h, const Image* image);
  void SetGadgetImage(ControlNumber n, const Image* image);
  // The surface is taken as a pointer to a non-const Image, unlike the pictures of ImageGadget and
  // ButtonImageGadget.
  bool CanvasGadget(ControlNumber n, int x, int y, int w, int h, Image* surface, unsigned flags);
  void CanvasChanged(ControlNumber n, const Rect& changed);
  void SetCanvasZoom(ControlNumber n, int zoomNum, int zoomDen, bool grid);
  void SetCanvasTurn(ControlNumber n, const Affine& canvasToSurface, bool turned);
  void SetCanvasOverlay(ControlNumber n, const CanvasOverlay& overlay);
  void ResizeGadget(ControlNumber n, int x, int y, int w, int h);
  CanvasWidget* Canvas(ControlNumber n) const;
  const QImage* CanvasMirror(ControlNumber n) const;
  void OpenGadgetList(ControlNumber n, int tab);
  void CloseGadgetList();
  // Not const, unlike the three pointer lookups, so it cannot be called through a const Gadgets.
  bool IsGadget(ControlNumber n);
  void FreeGadget(ControlNumber n);
  QWidget* GadgetWidget(ControlNumber n) const;

 private:
  using Window = ToolkitState::Window;
  using Gadget = ToolkitState::Gadget;
  using ListLevel = ToolkitState::ListLevel;

  bool Alive(ControlNumber n, const QWidget* w) const;
  QWidget* CurrentParent();
  void Place(ControlNumber n, GadgetKind kind, QWidget* w, int x, int y, int width, int height);
  void PushGadget(ControlNumber n, const QWidget* w, int type);
  void ForgetWidgetTree(QWidget* w);

  // Const stops at a reference: a const method can still change the state behind it, so const on a
  // lookup does not prove that the state stays untouched.
  ToolkitState& s_;
  EventQueue& events_;
};

}  // namespace colvaro::qt
