// The Qt toolkit's records: its windows, gadgets, menus, the event queue and
// the pointer, shared by the parts that make and run them (windows, menus,
// gadgets, events, pens, modal boxes).
#pragma once

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit.h"

class QAction;
class QMenu;
class QMenuBar;
class QShortcut;
class QToolBar;
class QWidget;
class QWindow;

namespace colvaro::qt {

class CanvasWidget;
class ClientArea;
class StatusBarWidget;
class TopWindow;

enum class GadgetKind {
  kContainer,
  kPanel,
  kScrollArea,
  kSplitter,
  kTrackBar,
  kCheckBox,
  kOption,
  kString,
  kSpin,
  kComboBox,
  kText,
  kFrame,
  kButton,
  kImage,
  kButtonImage,
  kCanvas,
};

struct ToolkitState {
  struct Window {
    std::unique_ptr<TopWindow> top;
    ClientArea* client = nullptr;
    QToolBar* toolBar = nullptr;
    StatusBarWidget* statusBar = nullptr;
    std::map<std::string, QShortcut*> shortcuts;
    WindowNumber parent = -1;
    std::uint64_t order = 0;  // opening order
    bool shown = false;       // OpenWindow is done with it: resizes are reported
  };
  struct Gadget {
    GadgetKind kind = GadgetKind::kContainer;
    WindowNumber window = -1;
    QPointer<QWidget> widget;
  };
  struct ListLevel {
    ControlNumber gadget = -1;
    int tab = -1;
  };
  struct Pointer {
    bool known = false;
    QPointF global;
  };
  struct Queued {
    Event event;
    Pointer pointer;
    int control = -1;  // the Ctrl key's state as the event reported it, -1 unknown
  };
  // The latest sample of a pen (tablet event), waiting for the mouse event
  // that the platform or Qt makes of it.
  struct PenSample {
    bool valid = false;
    QPointF global;
    float pressure = 1.0f;
  };

  struct MenuEntry {
    QPointer<QAction> action;
    WindowNumber window = -1;
  };

  // Lookups: nullptr or -1 for a number or widget that is none of ours.
  Window* FindWindow(WindowNumber n);
  const Window* FindWindow(WindowNumber n) const;
  WindowNumber WindowOfWidget(const QWidget* w) const;
  // Window of a Qt window handle.
  WindowNumber WindowOfHandle(const QWindow* handle) const;
  // Window 0 when it is open, else the one opened first.
  WindowNumber MainWindowNumber() const;
  QWidget* WindowWidget(WindowNumber n) const;  // the top-level widget
  QWidget* ClientWidget(WindowNumber n) const;  // the client area
  const Gadget* FindGadget(ControlNumber n) const;

  std::map<WindowNumber, Window> windows;
  std::uint64_t windowOrder = 0;
  std::map<ControlNumber, Gadget> gadgets;
  WindowNumber listWindow = -1;
  std::vector<ListLevel> lists;

  QMenuBar* menuBar = nullptr;  // the one menus are being added to
  std::vector<QMenu*> menuStack;
  bool inPopup = false;
  std::multimap<MenuItemNumber, MenuEntry> menuActions;
  std::map<int, std::unique_ptr<QMenu>> popups;
  WindowNumber toolBarWindow = -1;
  WindowNumber statusWindow = -1;

  std::deque<Queued> queue;
  Pointer pointer;        // the latest pointer position seen
  Pointer eventPointer;   // the pointer position when the current event was queued
  int eventControl = -1;  // the Ctrl key's state that came with the current event
  PenSample penSample;    // the latest tablet event not yet matched
  PenSample pen;          // the pen of the mouse event being delivered (valid false: the mouse)
  int modalDepth = 0;
  bool liveCursor = false;  // the platform can tell where the pointer is
};

}  // namespace colvaro::qt
