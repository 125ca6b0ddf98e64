#pragma once
// Screen scaling and the standard start of the data and document windows,
// which were laid out for an 800 × 600 screen.
#include <QPointF>
#include <QSize>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace jxc {

// The size a window is scaled to: the MDI area it is a child of (where it is
// shown maximised), else the screen it is on (the primary screen before it
// is shown). On the 800 × 600 design screen, the screen.
QSize scalingArea(const QWidget* window);
// The horizontal and vertical factors of that area against 800 × 600.
QPointF scaleFactors(const QWidget* window);

// Stretches a window and its controls from 800 × 600 to its scaling area
// (above): the window's size and, for every control inside it, its position,
// size and font size (horizontal factor also for the font). On an 800 × 600
// screen nothing changes. Menus and separate windows owned by it are left
// alone.
void ResizeForm(QWidget* window);
// The same for a given screen size in pixels.
void ResizeForm(QWidget* window, QSize screenPixels);

// The horizontal factor ResizeForm applied to the window that holds
// `widget` (the widget itself or its nearest scaled container); 1 where
// nothing was scaled. Stored column widths are kept in the window's design
// size through it.
double formScaleX(const QWidget* widget);

// A wrapped text that its font would cut off takes a smaller font (down to
// 60 % of it, never below 6 points). ResizeForm does this for every wrapped
// label of the window it scales.
void fitWrappedText(QLabel* label);

// The standard start of a data or document window: ResizeForm, then the
// window (its MDI frame when it sits in one) moves to 100, 100 twips with its
// restored size (below).
void InitForm(QWidget* window);

// ---- The restored size of a window
//
// A window that is not maximised shows at its restored size: the size it had
// before InitForm, scaled by the screen against 800 × 600 (not by the MDI
// area: that one only sizes its controls), or, for a window InitForm does not
// scale, the size it was given. A window larger than the space it lives in
// (the main window's MDI area, else the screen) is fitted into it.
//
// Qt's frame around an MDI child keeps, as the size 还原 gives back, the size
// the frame has when it is first maximised, and 重叠 gives every frame the
// size its window asks for (sizeHint), which a window placed by hand does not
// have: such a frame comes back as a bare title bar. Every window inside the
// main window therefore sits in a frame that asks for the window's restored
// size (addChildWindow) and takes it before it is first maximised
// (placeChildWindow, which InitForm runs).

// The window's restored size (its contents, without a frame).
QSize restoredSize(const QWidget* window);
// Sets it, for a window whose size is not its designed size scaled by InitForm.
void setRestoredSize(QWidget* window, QSize size);
// A designed size in pixels of the 800 × 600 screen, scaled by the screen the
// window is on (the primary screen before it is shown).
QSize scaledByScreen(const QWidget* window, QSize designPixels);

// Keeps a top-level window that is not maximised inside its screen's free
// area, frame and title included, whenever it is shown or restored (InitForm
// does this for the windows it starts).
void keepOnScreen(QWidget* window);

// Puts the window into the area, inside a frame that asks for the window's
// restored size and goes when it is closed.
QMdiSubWindow* addChildWindow(QMdiArea* area, QWidget* window);
// Gives the frame around the window, when it is not maximised or minimised,
// the window's restored size and the frame's border and title, fitted into
// the area, at 100, 100 twips (moved up and left as far as it must to stay
// inside). Nothing for a window outside an MDI area.
void placeChildWindow(QWidget* window);
// Moves a frame that reaches past the area's edges up and left into it, made
// smaller only where it is larger than the area: the window stays whole (after
// 重叠, which sets the frames one below another at the size they ask for).
void keepInsideArea(QMdiSubWindow* frame);

// True on the Windows NT family. Every Windows this program runs on is of
// that family; on other systems it is false, so that callers show the
// platform's own printer setup dialog rather than the Windows control panel.
bool IsWinNT();

}  // namespace jxc
