// Texts that keep to their gadget's width. The gadgets are placed at fixed
// sizes, and a text wider than its room would be cut off: a label, check box or
// option button whose text does not fit gets a smaller font instead, down to a
// size that stays readable.
#pragma once

class QTabWidget;
class QWidget;

namespace colvaro::qt {

// The smallest font the fitting goes down to, in points.
inline constexpr double kSmallestFitPoints = 6.5;

// Makes the widget's text fit its present width: first the condensed face of
// the default font, then that face in half points smaller. The font never
// grows back: a label whose number gains and loses a digit keeps one size while
// its slider moves. Labels (or check or option buttons) at the same x and width
// in one parent form a column and share one size. A text that fits, or a
// widget that is not a label or a check or option button, is left alone.
void FitTextToWidth(QWidget* widget);

// Fits again the texts of the gadgets below the widget (in the same parent)
// whose right part it covers: a gadget placed over a label's text takes room
// from it. Called whenever a gadget is placed.
void FitTextsCoveredBy(QWidget* widget);

// Keeps the tab headers of a panel within the part of the panel its parent
// shows (a panel wider than its container is cut at the container's edge, and
// so would be its last tabs): the headers get the condensed, smaller fonts of
// FitTextToWidth until they fit, and are fitted again whenever the parent or
// the panel changes size or a tab is added. Here the font may grow back.
void KeepTabsInView(QTabWidget* tabs);
void FitTabsToView(QTabWidget* tabs);

// The width the tab headers take and the width the panel shows (for tests).
int TabsWidthOf(const QTabWidget* tabs);
int TabsRoomOf(const QTabWidget* tabs);

// The width the widget's text takes and the width it has, in pixels (for tests).
double TextWidthOf(const QWidget* widget);
double TextRoomOf(const QWidget* widget);

}  // namespace colvaro::qt
